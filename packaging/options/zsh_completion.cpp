// The zsh completion: one _arguments entry per option, with the options it
// cannot go with and what completes its value.
#include <cctype>

#include "completion_words.h"
#include "option_docs.h"

namespace option_docs {

namespace {

// Text put inside one pair of single quotes.
std::string singleQuoted(std::string_view text)
{
    std::string quoted;
    // A quote cannot be escaped inside single quotes in zsh, so it closes them, adds an escaped
    // quote and opens them again: it's becomes it'\''s. The caller writes the outer pair.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted;
}

// Text in an _arguments entry, with the characters that end its parts escaped.
std::string specText(std::string_view text, std::string_view special)
{
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The text will stand between square brackets, so its own brackets are escaped. An empty help text
// has no first letter to lower.
std::string description(const options::Option& option)
{
    std::string text(option.help);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return specText(text, "[]");
}

// Builds the ":message:action" end of an entry. A colon in the value's name would end the message
// early, so N[:KEY] becomes N[\:KEY].
std::string valueAction(const options::Option& option)
{
    using enum options::ValueKind;
    const std::string message = ":" + specText(option.valueName, ":");
    switch (option.value) {
    case None: return "";
    // A lone space as the action shows the message and offers no matches.
    case Number: return message + ": ";
    case Range: return message + ":(" + joined(rangeWords(option), " ") + ")";
    case KeyList: return message + ":_verluhe_key_list";
    case Press: return message + ":_verluhe_press";
    case File: return message + ":_files";
    case RecordingFile: return message + ":_files -g \"*.(#i)(" + recordingEndings("|") + ")(-.)\"";
    case Screenshot: return message + ":_verluhe_screenshot";
    }
    return "";
}

// With two names the result is like '(- *)'{-h,--help}'[text]'. The braces stay outside the quotes
// so that zsh expands them into two entries with the same exclusions and description. One name
// needs no braces and goes in a single quoted piece.
std::string entry(const options::Option& option)
{
    std::string exclusions;
    if (option.group == options::OptionGroup::HelpAndVersion) {
        exclusions = "(- *)";  // nothing else goes with them
    } else if (option.frontendChoice != 0) {
        exclusions = "(" + joined(excludedFrontends(option), " ") + ")";
    }
    const std::vector<std::string> names = optionNames(option);
    std::string text = "  ";
    // Without the star, _arguments stops offering an option that is already on the line.
    const std::string repeat = option.repeatable ? "*" : "";
    // The equals sign lets the value follow either after = or as the next word.
    const std::string value = option.value == options::ValueKind::None ? "" : "=";
    const std::string rest = "[" + description(option) + "]" + valueAction(option);
    if (names.size() == 1) return text + "'" + singleQuoted(exclusions + repeat + names[0] + value + rest) + "'";
    return text + "'" + singleQuoted(exclusions + repeat) + "'{" + joined(names, ",") + "}'" + singleQuoted(value + rest) + "'";
}

}  // namespace

std::string zshCompletion()
{
    // The #compdef line must come first, as zsh's completion system reads it to bind the script to
    // the command. compset -P takes the matched prefix off the word, so 12:e is completed as "e",
    // and -S '' adds no space after a key.
    std::string text = R"(#compdef verluhe
# zsh completion for verluhe(6), made from the program's option table.

local -a keys
keys=()" + joined(keyWords(), " ") +
                       R"()

_verluhe_key_list() {
  compset -P '*,'
  compadd -S '' -- $keys
}

_verluhe_press() {
  if compset -P '*:'; then
    compadd -S '' -- $keys
  else
    _message 'frame number N, then :KEY'
  fi
}

_verluhe_screenshot() {
  if compset -P '*:'; then
    _files -g '*.(#i)png(-.)'
  else
    _message 'frame number N, then :FILE.png'
  fi
}

_arguments -s)";
    // Each entry is preceded by a backslash and a line break, which keeps them all arguments of
    // one _arguments command.
    for (const options::Option& option : options::optionTable()) text += " \\\n" + entry(option);
    return text + "\n";
}

}  // namespace option_docs
