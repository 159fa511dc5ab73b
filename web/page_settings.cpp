#include "page_settings.h"

#include <array>
#include <cstddef>
#include <utility>
#include "host/pace.h"

#include "options/option_rows.h"

namespace web {

namespace {

// What the page reads of the registry's rows that it takes, picked out when
// the page is compiled: its help and manual text stay out of the page.
struct PageRow {
    std::string_view name;  // the page's name of it
    options::OptionId id;
    options::PageUse use;
    settings::Parser parse;
    settings::Limits limits;
    settings::RunSetting run;
};

constexpr std::size_t PAGE_ROW_COUNT = [] {
    std::size_t count = 0;
    for (const options::Option& option : options::rows::OPTION_ROWS) count += option.page.use != options::PageUse::None;
    return count;
}();

constexpr std::array<PageRow, PAGE_ROW_COUNT> PAGE_ROWS = [] {
    std::array<PageRow, PAGE_ROW_COUNT> rows{};
    std::size_t next = 0;
    for (const options::Option& option : options::rows::OPTION_ROWS) {
        if (option.page.use == options::PageUse::None) continue;
        // Only a setting of the run is read by its parser here.
        const bool run = option.page.use == options::PageUse::Run;
        rows[next++] = {options::pageSettingName(option), option.id,     option.page.use,
                        run ? option.parse : nullptr,     option.limits, option.run};
    }
    return rows;
}();

}  // namespace

std::optional<std::string> applySetting(PageSettings& settings, std::string_view name, std::string_view value)
{
    if (value.size() > MAX_SETTING_LENGTH) return "is longer than any setting: 4096 characters at most";
    const PageRow* row = nullptr;
    for (const PageRow& candidate : PAGE_ROWS) {
        if (candidate.name == name) row = &candidate;
    }
    if (row && row->id == options::OptionId::FrameLog) {
        if (value != "0" && value != "1") return "is not 0 or 1";
        settings.frameLog = value == "1";
        return std::nullopt;
    }
    if (!row || row->use != options::PageUse::Run) return "is not a setting of the page";
    settings::Parsed parsed = row->parse(value, row->limits);
    if (!parsed.taken()) return std::move(parsed.why);
    settings::takeRunSetting(settings.run, row->run, parsed.value());
    return std::nullopt;
}

double pagePace(const PageSettings& settings) { return host::runPace(settings.run.askedPace, false).framesPerSecond; }

long pageFrameBound(const PageSettings& settings)
{
    // A positive limit wins even with the log on; the headless bound applies only when logging
    // without one.
    if (settings.run.maxFrames > 0 || !settings.frameLog) return settings.run.maxFrames;
    return host::HEADLESS_FRAME_BOUND;
}

}  // namespace web
