// The Windows README.txt: its plain-text source with the options written
// in from the option table, as --help lists them, and every line ended as
// Windows ends lines.
#include <stdexcept>

#include "option_docs.h"
#include "options/option_help.h"

namespace option_docs {

std::string spliceReadme(std::string_view source)
{
    const std::string_view marker = "\n; OPTIONS\n";
    const std::size_t at = source.find(marker);
    if (at == std::string_view::npos) throw std::runtime_error("the README has no line '; OPTIONS' to put the options at");
    const std::string text = std::string(source.substr(0, at + 1)) +
                             options::optionList(options::HelpSystem::Windows, options::LongSynopsis::SameLine).substr(1) +
                             std::string(source.substr(at + marker.size()));
    // UTF-8 with its mark, which Notepad of every Windows reads as UTF-8, and CRLF line ends.
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : text) {
        if (c == '\n') windows += '\r';
        if (c != '\r') windows += c;
    }
    return windows;
}

}  // namespace option_docs
