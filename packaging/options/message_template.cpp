// The option table's messages for the catalog's template (po/): the groups'
// titles, every option's line of --help, and what each option's parser says
// of a value it refuses (a parser's words depend on its limits only, so one
// value it cannot take shows them). The messages of the code itself are
// found in it by xgettext; po/CMakeLists.txt joins the two.
#include <set>

#include "option_docs.h"
#include "options/option_help.h"
#include "options/option_table.h"

namespace option_docs {

namespace {

// A message as a .po file writes it: in quotes, escaped, a line each after its line ends.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += i + 1 < text.size() ? "\\n\"\n\"" : "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

std::string messageTemplate()
{
    std::string text;
    std::set<std::string, std::less<>> written;
    const auto entry = [&](std::string_view comment, std::string_view message) {
        if (message.empty() || !written.emplace(message).second) return;
        text += "#. " + std::string(comment) + "\n";
        // Said as written: none of its percent signs is a value put in.
        if (message.find('%') != std::string_view::npos) text += "#, no-c-format\n";
        text += "msgid " + quoted(message) + "\nmsgstr \"\"\n\n";
    };
    for (const options::OptionGroup group : options::HELP_GROUPS)
        entry("the title of a group of options in --help", options::groupTitle(group));
    for (const options::Option& option : options::optionTable()) {
        entry("the line of " + std::string(options::optionSynopsis(option)) + " in --help",
              options::optionHelp(option, options::HelpSystem::Posix));
    }
    for (const options::Option& option : options::optionTable()) {
        for (const std::string_view refused : {"?", ""}) {
            const settings::Parsed parsed = options::parseValue(option, refused);
            if (!parsed.taken()) {
                entry("what " + std::string(option.name) + " says of a value it cannot take, after \"'VALUE' \"", parsed.refusal());
                break;
            }
        }
    }
    return text;
}

}  // namespace option_docs
