// The bash completion: the options, and the values each kind of value takes.
#include <cctype>

#include "completion_words.h"
#include "option_docs.h"

namespace option_docs {

namespace {

// The endings in capitals too: a recording's ending may be written in either.
std::string upper(std::string text)
{
    // toupper takes only unsigned char values or EOF, so a char that may be negative is cast
    // first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// What completes the word after the option, by the kind of its value; cur is the word so far.
std::string valueCompletion(const options::Option& option)
{
    using enum options::ValueKind;
    // Each case returns finished script lines, indented to sit inside an arm of the script's case
    // statement. bashCompletion adds the arm's pattern and its return.
    switch (option.value) {
    case None:
    case Number: return "";  // completed by nothing
    case Range: return "            COMPREPLY=($(compgen -W \"" + joined(rangeWords(option), " ") + "\" -- \"$cur\"))\n";
    // For the word 65,66 the part after the last comma is 66 and done is "65,". compgen matches
    // only that part, and -P puts done back, as a reply replaces the whole word. After "ext:" no
    // space is added, so that the scan code can follow.
    case KeyList:
        return R"(            # A comma-separated list: complete the key after the last comma.
            local done=${cur%"${cur##*,}"}
            COMPREPLY=($(compgen -P "$done" -W "$keys" -- "${cur##*,}"))
            [[ ${COMPREPLY[0]} == *ext: ]] && compopt -o nospace
)";
    // Nothing is offered until the word has a colon. 12:e is split into the prefix "12:" and the
    // key part "e". The last call cuts the replies back where bash itself breaks words at a colon.
    case Press:
        return R"(            if [[ $cur == *:* ]]; then
                COMPREPLY=($(compgen -P "${cur%%:*}:" -W "$keys" -- "${cur#*:}"))
                [[ ${COMPREPLY[0]} == *ext: ]] && compopt -o nospace
                __ltrim_colon_completions "$cur"
            fi
)";
    case File:
        return R"(            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames
)";
    // The ! in the -X filter turns it round, dropping names that do not match. Folders come from
    // the second compgen with a slash, and nospace lets the path go on.
    case RecordingFile:
        return "            # A file whose ending says what is recorded, or a folder on the way to one.\n"
               "            COMPREPLY=($(compgen -f -X '!*.@(" +
               recordingEndings("|") + "|" + upper(recordingEndings("|")) + R"()' -- "$cur") $(compgen -d -S / -- "$cur"))
            compopt -o nospace -o filenames
)";
    // For 5:shot, frame is "5:" with its colon and file is "shot", so paths are looked up without
    // the frame number.
    case Screenshot:
        return R"(            if [[ $cur == *:* ]]; then
                local frame=${cur%%:*}: file=${cur#*:}
                COMPREPLY=($(compgen -P "$frame" -f -X '!*.@(png|PNG)' -- "$file") $(compgen -P "$frame" -d -S / -- "$file"))
                compopt -o nospace
                __ltrim_colon_completions "$cur"
            fi
)";
    }
    return "";
}

}  // namespace

std::string bashCompletion()
{
    std::vector<std::string> names;
    for (const options::Option& option : options::optionTable()) {
        for (const std::string& name : optionNames(option)) names.push_back(name);
    }
    // The raw string stops at the first parenthesis followed by a quote, so the quote after
    // options= belongs to the script and is closed after the joined names.
    std::string text = R"(# bash completion for verluhe(6), made from the program's option table.

_verluhe()
{
    local cur prev words cword
    # N:KEY and N:FILE are one word, whatever COMP_WORDBREAKS says of the colon.
    _init_completion -n : || return
    local options=")" + joined(names, " ") +
                       "\"\n"
                       "    local keys=\"" +
                       joined(keyWords(), " ") +
                       "\"\n"
                       "\n"
                       "    case $prev in\n";
    // Numbers the user picks: nothing to offer.
    std::vector<std::string> numbers;
    for (const options::Option& option : options::optionTable()) {
        if (option.value == options::ValueKind::Number) numbers.emplace_back(option.name);
    }
    // With no Number option the arm would have an empty pattern, which bash rejects as a syntax
    // error.
    if (!numbers.empty()) text += "        " + joined(numbers, " | ") + ")\n            return ;;\n";
    for (const options::Option& option : options::optionTable()) {
        // An option without a value gets no arm, so the word after it falls through to the option
        // names below.
        if (option.value == options::ValueKind::None || option.value == options::ValueKind::Number) continue;
        text += "        " + std::string(option.name) + ")\n" + valueCompletion(option) + "            return ;;\n";
    }
    // Reached only when no arm has returned. An empty word is offered every option too.
    text += R"(    esac
    if [[ $cur == -* || -z $cur ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
}
complete -F _verluhe verluhe
)";
    return text;
}

}  // namespace option_docs
