// The manual's OPTIONS section: each option in bold with its value
// underlined, and its text indented under it, in the groups of --help.
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "completion_words.h"
#include "option_docs.h"
#include "options/option_help.h"
#include "options/option_table.h"
#include "pc/key_script.h"

namespace option_docs {

namespace {

// The width of a line of the manual's source, after its tab.
constexpr std::size_t LINE_WIDTH = 72;

// "N[:KEY]" as the manual writes it: every name of a value underlined.
std::string markedValue(std::string_view value)
{
    std::string text;
    bool inName = false;
    for (const char c : value) {
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (upper != inName) text += '_';
        inName = upper;
        text += c;
    }
    if (inName) text += '_';
    return text;
}

// The text cut into lines of at most LINE_WIDTH, each starting with `indent`.
std::string wrapped(std::string_view text, std::string_view indent)
{
    std::istringstream words{std::string(text)};
    std::string word, line, lines;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > LINE_WIDTH) {
            lines += std::string(indent) + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines += std::string(indent) + line + "\n";
    return lines;
}

std::string heading(const options::Option& option)
{
    std::string text;
    if (!option.shortName.empty()) text += "*" + std::string(option.shortName) + "*, ";
    text += "*" + std::string(option.name) + "*";
    if (!option.valueName.empty()) text += " " + markedValue(option.valueName);
    return text;
}

}  // namespace

std::string manualOptions()
{
    std::string keys;
    const std::vector<std::string_view> names = pc::keyNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        keys += "*" + std::string(names[i]) + "*";
    }
    std::string text = wrapped(
        "_KEY_ is a decimal character code 1–255, *ext:*_S_ for an extended key with scan code _S_ (the PC "
        "delivers it as two codes, 0 and then _S_), or one of " +
            keys +
            ". Frames are counted from 1 over the whole run; with *--press 477* the flicker ends after "
            "frame 477 and the whole show is 507 frames.",
        "");
    for (const options::OptionGroup group : options::HELP_GROUPS) {
        text += "\n## " + std::string(options::groupTitle(group)) + "\n";
        for (const options::Option& option : options::optionTable()) {
            if (option.group != group) continue;
            text += "\n" + heading(option) + "\n" + wrapped(option.manual, "\t");
        }
    }
    return text;
}

std::string spliceManual(std::string_view source)
{
    const std::string_view marker = "\n; OPTIONS\n";
    const std::size_t at = source.find(marker);
    if (at == std::string_view::npos) throw std::runtime_error("the manual has no line '; OPTIONS' to put the options at");
    return std::string(source.substr(0, at + 1)) + manualOptions() + std::string(source.substr(at + marker.size()));
}

}  // namespace option_docs
