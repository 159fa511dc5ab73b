// The Windows README.txt: its plain-text source with the options written
// in from the option table, as --help lists them, and every line ended as
// Windows ends lines.
#include <stdexcept>

#include "option_docs.h"
#include "options/option_help.h"
#include "options/option_table.h"
#include "pc/key_script.h"

namespace option_docs {

namespace {

// The column the one-line help starts in, as in --help.
constexpr std::size_t HELP_COLUMN = 24;

constexpr options::OptionGroup groups[] = {options::OptionGroup::Frontends, options::OptionGroup::PaceAndKeys,
                                           options::OptionGroup::Recording, options::OptionGroup::WindowAndScreensaver,
                                           options::OptionGroup::HelpAndVersion};

std::string plainOptions()
{
    std::string text;
    for (const options::OptionGroup group : groups) {
        text += (text.empty() ? "" : "\n") + std::string(options::groupTitle(group)) + ":\n";
        for (const options::Option& option : options::optionTable()) {
            if (option.group != group) continue;
            std::string line = "  " + options::optionSynopsis(option);
            line += line.size() + 2 <= HELP_COLUMN ? std::string(HELP_COLUMN - line.size(), ' ') : "  ";
            text += line + std::string(options::optionHelp(option, options::HelpSystem::Windows)) + "\n";
        }
    }
    const std::vector<std::string_view> names = pc::keyNames();
    std::string keys;
    for (std::size_t i = 0; i < names.size(); ++i) keys += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return text + "\nKEY is a character code 1-255, ext:S for an extended key with scan code S,\nor " + keys + ".\n";
}

}  // namespace

std::string spliceReadme(std::string_view source)
{
    const std::string_view marker = "\n; OPTIONS\n";
    const std::size_t at = source.find(marker);
    if (at == std::string_view::npos) throw std::runtime_error("the README has no line '; OPTIONS' to put the options at");
    const std::string text = std::string(source.substr(0, at + 1)) + plainOptions() + std::string(source.substr(at + marker.size()));
    // UTF-8 with its mark, which Notepad of every Windows reads as UTF-8, and CRLF line ends.
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : text) {
        if (c == '\n') windows += '\r';
        if (c != '\r') windows += c;
    }
    return windows;
}

}  // namespace option_docs
