// The 80 x 25 colour text screen: character and colour cells, the cursor,
// scrolling, and a transcript of every line the program wrote so that a
// front-end can show the text where the user is.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
constexpr std::uint8_t DEFAULT_TEXT_ATTRIBUTE = 0x07;  // light grey on black

struct TextCell {
    char character = ' ';
    std::uint8_t attribute = DEFAULT_TEXT_ATTRIBUTE;  // background << 4 | foreground
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

using TextLine = std::vector<TextCell>;

struct TextScreen {
    std::array<TextCell, TEXT_COLUMNS * TEXT_ROWS> cells{};
    int cursorRow = 0;
    int cursorColumn = 0;
    std::uint8_t attribute = DEFAULT_TEXT_ATTRIBUTE;
    // Every line written, in order; the last one is the line in progress.
    std::vector<TextLine> transcript{TextLine{}};
};

// The mode switch to text: all cells blank in the default colour, cursor home.
void clearTextScreen(TextScreen& screen);

const TextCell& cellAt(const TextScreen& screen, int row, int column);

// Writes at the cursor in the current attribute, wrapping at the right edge.
void putText(TextScreen& screen, std::string_view text);

// Carriage return and line feed, scrolling at the bottom.
void newLine(TextScreen& screen);

// The transcript without the trailing empty line in progress.
std::vector<TextLine> writtenLines(const TextScreen& screen);

std::string plainText(const TextLine& line);

inline int foregroundOf(std::uint8_t attribute) { return attribute & 0x0F; }

}  // namespace pc
