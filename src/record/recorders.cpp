/*
 * Builds the list of frame sinks from the settings: screenshots first, then at most one recording
 * of the kind already read from its name. Screenshots and a recording can run together, and with
 * neither the list is empty.
 */
#include "record/recorders.h"

#include "record/gif_recorder.h"
#include "record/png_sequence.h"
#include "record/screenshots.h"
#include "record/video_recorder.h"

namespace record {

std::vector<std::unique_ptr<pc::FrameSink>> makeRecorders(const RecordSettings& settings)
{
    std::vector<std::unique_ptr<pc::FrameSink>> recorders;
    if (!settings.screenshots.empty()) {
        recorders.push_back(std::make_unique<ScreenshotRecorder>(settings.screenshots, settings.pngScale));
    }
    // Must come before the switch: a default target has the kind Gif, which would open a recording
    // with an empty name.
    if (settings.recordFile.empty()) return recorders;

    const RecordTarget& target = settings.recordTarget;
    switch (target.kind) {
    case RecordKind::Gif:
        recorders.push_back(std::make_unique<GifRecorder>(settings.recordFile, settings.pace.recordingFramesPerSecond));
        break;
    case RecordKind::PngSequence:
        recorders.push_back(std::make_unique<PngSequenceRecorder>(settings.recordFile, target.pattern, settings.pngScale));
        break;
    case RecordKind::Video:
        recorders.push_back(std::make_unique<VideoRecorder>(settings.recordFile, target.video, settings.pace.recordingFramesPerSecond,
                                                            settings.stallSeconds));
        break;
    }
    return recorders;
}

}  // namespace record
