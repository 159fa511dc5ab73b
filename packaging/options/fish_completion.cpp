// The fish completion: one `complete` line per option, and the functions
// that complete keys, recordings and screenshots.
#include "completion_words.h"
#include "option_docs.h"

namespace option_docs {

namespace {

// Text inside fish's single quotes, where only \ and ' are special.
std::string singleQuoted(std::string_view text)
{
    // Backslashes and quotes get a backslash in front, so it's becomes 'it\'s' with the outer
    // quotes included.
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// Gives the flags that follow the option's name on its complete line. -x demands a value and keeps
// file names out. -r -F demands one and brings file names back, against the -f that the script
// sets for the whole command. The names in parentheses are functions that fishCompletion writes
// into the script.
std::string valueArguments(const options::Option& option)
{
    using enum options::ValueKind;
    switch (option.value) {
    case None: return "";
    case Number: return " -x";
    case Range: return " -x -a " + singleQuoted(joined(rangeWords(option), " "));
    case KeyList: return " -x -a '(__verluhe_key_list)'";
    case Press: return " -x -a '(__verluhe_press)'";
    case File: return " -r -F";
    case RecordingFile: return " -x -a '(__verluhe_recording)'";
    case Screenshot: return " -x -a '(__verluhe_screenshot)'";
    }
    return "";
}

}  // namespace

std::string fishCompletion()
{
    const std::string keys = joined(keyWords(), " ");
    // Each function prints whole words, because fish matches them against the whole word typed:
    // for 65,6 the part "65," is kept and put before every key. The two functions that need a
    // colon print nothing until it is there. __fish_complete_path may add a tab and a description
    // to a path, which is cut off before the ending is tested.
    std::string text = R"(# fish completion for verluhe(6), made from the program's option table.

# The keys, after the last comma of the word so far.
function __verluhe_key_list
    set -l done (string replace -r '[^,]*$' '' -- (commandline -ct))
    for key in )" + keys +
                       R"(
        echo $done$key
    end
end

# N:KEY: the key, once the word has its colon.
function __verluhe_press
    set -l word (commandline -ct)
    string match -qr ':' -- $word; or return
    set -l frame (string replace -r ':.*' ':' -- $word)
    for key in )" + keys +
                       R"(
        echo $frame$key
    end
end

# A file whose ending says what is recorded, or a folder on the way to one.
function __verluhe_recording
    for file in (__fish_complete_path (commandline -ct) | string replace -r '\t.*' '')
        string match -qir '(\.()" +
                       recordingEndings("|") + R"()|/)$' -- $file; and echo $file
    end
end

# N:FILE: a PNG or a folder, once the word has its colon.
function __verluhe_screenshot
    set -l word (commandline -ct)
    string match -qr ':' -- $word; or return
    set -l frame (string replace -r ':.*' ':' -- $word)
    for file in (__fish_complete_path (string replace -r '^[^:]*:' '' -- $word) | string replace -r '\t.*' '')
        string match -qir '(\.png|/)$' -- $file; and echo $frame$file
    end
end

complete -c verluhe -f
)";
    for (const options::Option& option : options::optionTable()) {
        text += "complete -c verluhe";
        // fish wants names without dashes: -h becomes h here, and --help becomes help below. A
        // long name must therefore begin with two dashes.
        if (!option.shortName.empty()) text += " -s " + std::string(option.shortName.substr(1));
        // The help text is quoted, since an apostrophe in it would otherwise end the argument.
        text += " -l " + std::string(option.name.substr(2)) + valueArguments(option) + " -d " + singleQuoted(option.help) + "\n";
    }
    return text;
}

}  // namespace option_docs
