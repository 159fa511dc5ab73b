#include "page_settings.h"

#include "host/pace.h"
#include "options/option_table.h"

namespace web {

std::optional<std::string> applySetting(PageSettings& settings, std::string_view name, std::string_view value)
{
    if (value.size() > MAX_SETTING_LENGTH) return "is longer than any setting: 4096 characters at most";
    const options::Option* option = options::findPageSetting(name);
    if (option && option->id == options::OptionId::FrameLog) {
        if (value != "0" && value != "1") return "is not 0 or 1";
        settings.frameLog = value == "1";
        return std::nullopt;
    }
    if (!option || option->page.use != options::PageUse::Run) return "is not a setting of the page";
    const settings::Parsed parsed = options::parseValue(*option, value);
    if (!parsed.taken()) return parsed.refusal();
    settings::takeRunSetting(settings.run, option->run, parsed.value());
    return std::nullopt;
}

double pagePace(const PageSettings& settings) { return host::runPace(settings.run.framesPerSecond, false).framesPerSecond; }

long pageFrameBound(const PageSettings& settings)
{
    if (settings.run.maxFrames > 0 || !settings.frameLog) return settings.run.maxFrames;
    return host::HEADLESS_FRAME_BOUND;
}

}  // namespace web
