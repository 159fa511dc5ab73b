#include "record/png_sequence.h"

#include "pc/machine.h"
#include "record/output_file.h"
#include "record/png_writer.h"

namespace record {

PngSequenceRecorder::PngSequenceRecorder(const std::string& file, SequencePattern pattern, int scale)
    : pattern_(std::move(pattern)), scale_(scale)
{
    checkWritable(sequenceFileName(pattern_, 1), "PNG", file);
}

void PngSequenceRecorder::frameShown(const pc::Pc& pc)
{
    // Each file is complete when written, so every way out leaves whole files.
    writePng(sequenceFileName(pattern_, pc.frameNumber), pc.vga, scale_);
}

}  // namespace record
