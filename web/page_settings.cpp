/*
 * Checks and stores the page's settings, and derives a run's pace and frame limit from them.
 */
#include "page_settings.h"

#include "host/pace.h"

namespace web {

std::optional<std::string_view> applySetting(PageSettings& settings, std::string_view name, std::string_view value)
{
    if (value.size() > MAX_SETTING_LENGTH) return "is longer than any setting: 4096 characters at most";
    if (name == "log") {
        if (value != "0" && value != "1") return "is not 0 or 1";
        settings.frameLog = value == "1";
        return std::nullopt;
    }
    const auto setting = settings::runSettingNamed(name);
    // Flicker is a known run setting, yet is refused here just like an unknown name.
    if (!setting || *setting == settings::RunSetting::Flicker) return "is not a setting of the page";
    return settings::takeRunSetting(settings.run, *setting, value);
}

double pagePace(const PageSettings& settings) { return host::runPace(settings.run.framesPerSecond, false).framesPerSecond; }

long pageFrameBound(const PageSettings& settings)
{
    // A positive limit wins even with the log on; the headless bound applies only when logging
    // without one.
    if (settings.run.maxFrames > 0 || !settings.frameLog) return settings.run.maxFrames;
    return host::HEADLESS_FRAME_BOUND;
}

}  // namespace web
