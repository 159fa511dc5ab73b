// option_docs: writes what the build makes from the option table.
// Usage: option_docs man SOURCE.scd OUT.scd | readme SOURCE.txt OUT.txt | bash OUT | zsh OUT | fish OUT | page OUT.js | messages OUT.pot
//        | table | keys | endings
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "completion_words.h"
#include "option_docs.h"

namespace {

std::string readFile(const std::string& path)
{
    // Binary mode keeps the line ends as they are in the file, so the splicing sees the bytes
    // unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    // An empty file sets the fail bit of `text`, not of `in`, and str() still gives an empty
    // string.
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // In text mode Windows would turn the CRLF that spliceReadme() writes into CR CR LF.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A full disk may show only when the buffer is written out, so the stream is flushed before
    // its state is tested.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    // argc counts the program's name too: "man" with its two paths makes 4. A known word with the
    // wrong number of paths falls through to the usage text.
    const std::string what = argc > 1 ? argv[1] : "";
    try {
        if (what == "man" && argc == 4) {
            // Reading and splicing finish before writeFile() truncates the output, so a source
            // without its marker line leaves an earlier output as it was.
            writeFile(argv[3], option_docs::spliceManual(readFile(argv[2])));
        } else if (what == "readme" && argc == 4) {
            writeFile(argv[3], option_docs::spliceReadme(readFile(argv[2])));
        } else if (what == "bash" && argc == 3) {
            writeFile(argv[2], option_docs::bashCompletion());
        } else if (what == "zsh" && argc == 3) {
            writeFile(argv[2], option_docs::zshCompletion());
        } else if (what == "fish" && argc == 3) {
            writeFile(argv[2], option_docs::fishCompletion());
        } else if (what == "page" && argc == 3) {
            writeFile(argv[2], option_docs::pageSettingsModule());
        } else if (what == "messages" && argc == 3) {
            writeFile(argv[2], option_docs::messageTemplate());
        } else if (what == "table" && argc == 2) {
            std::cout << option_docs::tableListing();
        } else if (what == "keys" && argc == 2) {
            for (const std::string& key : option_docs::keyWords()) std::cout << key << "\n";
        } else if (what == "endings" && argc == 2) {
            // The separator stands only between the endings, so the last line's end is added here.
            std::cout << option_docs::recordingEndings("\n") << "\n";
        } else {
            std::cerr << "usage: option_docs man SOURCE.scd OUT.scd | readme SOURCE.txt OUT.txt | bash OUT | zsh OUT | fish OUT | page "
                         "OUT.js | messages OUT.pot | table | keys | endings\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "option_docs: " << error.what() << "\n";
        // Status 1 is a failure while working, such as an unreadable source; 2 is a wrong command
        // line.
        return 1;
    }
    return 0;
}
