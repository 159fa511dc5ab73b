#include "record/recorders.h"

#include <stdexcept>

namespace record {

std::vector<std::unique_ptr<pc::FrameSink>> makeRecorders(const front::RecordSettings& settings)
{
    if (!settings.recordFile.empty() || !settings.screenshots.empty()) {
        throw std::runtime_error("recording is not built in this version");
    }
    return {};
}

}  // namespace record
