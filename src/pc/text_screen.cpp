/*
 * Records written text twice: in a grid of cells that scrolls, and in a transcript that keeps what
 * scrolls away. Wrapping at the right edge moves only the grid's cursor, so a long line stays one
 * transcript line until newLine starts the next. Clearing blanks the grid and leaves the
 * transcript alone.
 */
#include "pc/text_screen.h"

#include <algorithm>

namespace pc {

namespace {

TextCell& cell(TextScreen& screen, int row, int column) { return screen.cells[static_cast<std::size_t>(row * TEXT_COLUMNS + column)]; }

void lineFeed(TextScreen& screen)
{
    if (screen.cursorRow < TEXT_ROWS - 1) {
        ++screen.cursorRow;
        return;
    }
    // Rows 1-24 move to 0-23. The bottom row keeps its old cells until the fill, so its colour can
    // still be read; both callers have already set the column to 0.
    std::copy(screen.cells.begin() + TEXT_COLUMNS, screen.cells.end(), screen.cells.begin());
    // The new bottom line takes the colour of the cursor's position, as the BIOS scroll does.
    const TextCell blank{' ', cell(screen, TEXT_ROWS - 1, screen.cursorColumn).attribute};
    std::fill(screen.cells.end() - TEXT_COLUMNS, screen.cells.end(), blank);
}

}  // namespace

void clearTextScreen(TextScreen& screen)
{
    screen.cells.fill(TextCell{});
    screen.cursorRow = 0;
    screen.cursorColumn = 0;
}

const TextCell& cellAt(const TextScreen& screen, int row, int column)
{
    return screen.cells[static_cast<std::size_t>(row * TEXT_COLUMNS + column)];
}

void putText(TextScreen& screen, std::string_view text)
{
    for (const char character : text) {
        cell(screen, screen.cursorRow, screen.cursorColumn) = {character, screen.attribute};
        screen.transcript.back().push_back({character, screen.attribute});
        if (++screen.cursorColumn == TEXT_COLUMNS) {
            screen.cursorColumn = 0;
            lineFeed(screen);
        }
    }
}

void newLine(TextScreen& screen)
{
    screen.cursorColumn = 0;
    lineFeed(screen);
    screen.transcript.emplace_back();
}

std::vector<TextLine> writtenLines(const TextScreen& screen)
{
    std::vector<TextLine> lines = screen.transcript;
    // Only one empty line is dropped, so blank lines the program wrote itself remain.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string plainText(const TextLine& line)
{
    std::string text;
    for (const TextCell& c : line) text.push_back(c.character);
    return text;
}

}  // namespace pc
