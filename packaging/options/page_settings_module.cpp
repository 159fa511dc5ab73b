// The page's settings as a JavaScript module, for the page's scripts to
// import: which of the program's options its address takes, by the names it
// gives them.
#include <optional>
#include <string>

#include "option_docs.h"
#include "options/option_table.h"

namespace option_docs {

namespace {

// The page's names of the options of the table with `use` (any use, when
// none is given; only the repeatable ones, when asked), as a JavaScript array.
std::string pageNames(std::optional<options::PageUse> use, bool onlyRepeatable = false)
{
    std::string list = "[";
    for (const options::Option& option : options::optionTable()) {
        if (option.page.use == options::PageUse::None || (use && option.page.use != *use)) continue;
        if (onlyRepeatable && !option.repeatable) continue;
        if (list.size() > 1) list += ", ";
        list += "'" + std::string(options::pageSettingName(option)) + "'";
    }
    return list + "]";
}

}  // namespace

std::string pageSettingsModule()
{
    return "// The page's settings (?NAME=VALUE) that are the program's options, written\n"
           "// by the build from the program's option table (option_docs page).\n"
           "export const SETTINGS = " +
           pageNames(std::nullopt) +
           ";\n"
           "// The settings of the run, read by the command line's rules: a replay link carries them.\n"
           "export const RUN_SETTINGS = " +
           pageNames(options::PageUse::Run) +
           ";\n"
           "// The switches, 0 or 1: they change no frame, and a replay link leaves them out.\n"
           "export const SWITCHES = " +
           pageNames(options::PageUse::Switch) +
           ";\n"
           "// The settings that may be given more than once, as their options may: any other given twice is refused.\n"
           "export const REPEATABLE = " +
           pageNames(std::nullopt, true) + ";\n";
}

}  // namespace option_docs
