#include "options/command_line.h"

#include <string_view>

#include "options/option_table.h"
#include "os/translation.h"

namespace options {

namespace {

// Whether a word is an option's name rather than a value: "--name" and "-n"
// are, and "--" (the end of the options); "-" alone (standard input or
// output) and a negative number ("-1") are values.
bool looksLikeOption(std::string_view word)
{
    if (word == "--") return true;
    if (word.size() > 2 && word.starts_with("--")) return word[2] != '-';
    return word.size() > 1 && word[0] == '-' && word[1] != '-' && (word[1] < '0' || word[1] > '9');
}

std::string strayWord(std::string_view word)
{
    if (word.starts_with("-")) return os::translated("%s is not an option of verluhe; verluhe --help lists them", {word});
    return os::translated("'%s' is no option: verluhe takes options only (verluhe --help lists them)", {word});
}

}  // namespace

CommandLine readCommandLine(std::span<const char* const> words)
{
    const auto table = optionTable();
    CommandLine line;
    line.given.resize(table.size());
    std::optional<std::string> stray;  // the first word that is no option
    bool optionsEnded = false;         // after "--" every word is a stray one
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (optionsEnded || !looksLikeOption(word)) {
            if (!stray) stray = strayWord(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
        const Option* option = findOption(word.substr(0, equals));
        if (!option) {
            if (!stray) stray = strayWord(word);
            continue;
        }
        Given& given = line.given[static_cast<std::size_t>(option - table.data())];
        given.origin = option->name;
        if (option->value == ValueKind::None) {
            if (equals != std::string_view::npos) {
                line.fault = os::translated("%s takes no value", {option->name});
                return line;
            }
            ++given.count;
        } else if (equals != std::string_view::npos) {
            given.values.emplace_back(word.substr(equals + 1));
        } else if (i + 1 < words.size() && !looksLikeOption(words[i + 1])) {
            given.values.emplace_back(words[++i]);
        } else {
            line.fault = os::translated("%1$s takes a value: %1$s %2$s", {option->name, option->valueName});
            return line;
        }
    }
    line.fault = stray;
    return line;
}

}  // namespace options
