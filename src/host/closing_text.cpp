/*
 * Turns the written lines of a text screen into one string, with ANSI colour sequences if asked
 * for, and writes it to a stream. The string is built whole first, so that one write and one check
 * cover it.
 */
#include "host/closing_text.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace host {

int ansiForeground(int textColour)
{
    // The PC orders its colours blue, green, red; ANSI orders them red, green, blue.
    static const int ansiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // The mask keeps the index within the table, and bit 3 picks the bright codes: colour 4 gives
    // 31, colour 12 gives 91.
    const int base = ansiOrder[textColour & 7];
    return (textColour & 8) ? 90 + base : 30 + base;
}

std::string transcriptText(const pc::TextScreen& screen, bool colour)
{
    std::string text;
    for (const pc::TextLine& line : pc::writtenLines(screen)) {
        // Each line starts at light grey, which the reset at its end restores.
        int current = 7;
        for (const pc::TextCell& cell : line) {
            const int foreground = pc::foregroundOf(cell.attribute);
            if (colour && foreground != current) {
                text += foreground == 7 ? std::string("\x1b[0m") : "\x1b[" + std::to_string(ansiForeground(foreground)) + "m";
                current = foreground;
            }
            text.push_back(cell.character);
        }
        if (colour && current != 7) text += "\x1b[0m";
        text.push_back('\n');
    }
    return text;
}

void printTranscript(std::FILE* out, const pc::TextScreen& screen, bool colour)
{
    const std::string text = transcriptText(screen, colour);
    // Cleared so that an earlier error is not reported as this one's reason.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fflush(out) != 0 || !written || std::ferror(out)) {
        const int error = errno ? errno : EIO;
        std::clearerr(out);
        throw std::runtime_error(std::string("cannot write the closing lines") + (out == stdout ? " to standard output" : "") + ": " +
                                 std::strerror(error));
    }
}

}  // namespace host
