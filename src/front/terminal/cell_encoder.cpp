/*
 * Walks the picture row by row, skips the cells the terminal already shows, and for each other
 * cell moves the cursor, sets colours and writes one glyph. A Writer, made afresh for every call,
 * mirrors the cursor and colours the terminal will have after the bytes so far, which is how a
 * sequence that would change nothing is left out. The result holds only if the terminal gets all
 * the bytes in order, since the next call builds on the cells recorded here.
 */
#include "front/terminal/cell_encoder.h"

#include <charconv>

namespace front::terminal {

namespace {

// Outside 0xRRGGBB and the palette indexes, so the first colour a Writer needs always differs from
// it and is sent.
constexpr std::uint32_t UNKNOWN = 0xFFFFFFFFu;
constexpr const char* UPPER_HALF = "\xe2\x96\x80";  // U+2580
constexpr const char* LOWER_HALF = "\xe2\x96\x84";  // U+2584
constexpr const char* FULL_BLOCK = "\xe2\x96\x88";  // U+2588
constexpr const char* BLANK = " ";

void appendNumber(std::string& out, unsigned value)
{
    // Room for the 10 digits of a 32-bit value, so to_chars cannot run out.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendColour(std::string& out, bool foreground, std::uint32_t colour, ColourDepth depth)
{
    // Colour 9 as a foreground gives 30 + 1 + 60 = 91.
    if (depth == ColourDepth::Palette16) {
        // 30-37 and 40-47, the bright ones 90-97 and 100-107.
        appendNumber(out, (foreground ? 30u : 40u) + (colour & 7) + (colour & 8 ? 60u : 0u));
        return;
    }
    out += foreground ? "38;" : "48;";
    if (depth == ColourDepth::Palette256) {
        out += "5;";
        appendNumber(out, colour);
        return;
    }
    out += "2;";
    appendNumber(out, colour >> 16 & 0xFF);
    out += ';';
    appendNumber(out, colour >> 8 & 0xFF);
    out += ';';
    appendNumber(out, colour & 0xFF);
}

// One way to draw a cell: a glyph and the colours it needs (UNKNOWN: any).
struct Drawing {
    const char* glyph;
    std::uint32_t foreground;
    std::uint32_t background;
};

struct Writer {
    std::string& out;
    ColourDepth depth;
    int terminalColumns;
    int row = -1;  // where the cursor is; -1: not known
    int column = -1;
    std::uint32_t foreground = UNKNOWN;
    std::uint32_t background = UNKNOWN;

    int colourChanges(const Drawing& drawing) const
    {
        return (drawing.foreground != UNKNOWN && drawing.foreground != foreground) +
               (drawing.background != UNKNOWN && drawing.background != background);
    }

    // From column 5 to 9 of the same row is ESC [ 4 C; a single step needs no number, as 1 is the
    // default. Anything else is an absolute move, counted from 1. An unknown row, -1, matches no
    // real one and so ends there too.
    void moveTo(int toRow, int toColumn)
    {
        if (toRow == row && toColumn == column) return;
        out += "\x1b[";
        if (toRow == row && toColumn > column) {
            if (toColumn - column > 1) appendNumber(out, static_cast<unsigned>(toColumn - column));
            out += 'C';
        } else {
            appendNumber(out, static_cast<unsigned>(toRow + 1));
            out += ';';
            appendNumber(out, static_cast<unsigned>(toColumn + 1));
            out += 'H';
        }
        row = toRow;
        column = toColumn;
    }

    void draw(const Cell& cell)
    {
        // With equal halves a blank needs only the background and a full block only the
        // foreground, so a colour in force as either costs nothing.
        Drawing first{BLANK, UNKNOWN, cell.upper}, second{FULL_BLOCK, cell.upper, UNKNOWN};
        if (cell.upper != cell.lower) {
            first = {UPPER_HALF, cell.upper, cell.lower};
            second = {LOWER_HALF, cell.lower, cell.upper};
        }
        // With red on blue in force, a cell blue above red costs two changes as an upper half and
        // none as a lower half. A tie keeps the first.
        const Drawing& drawing = colourChanges(second) < colourChanges(first) ? second : first;
        const bool newForeground = drawing.foreground != UNKNOWN && drawing.foreground != foreground;
        const bool newBackground = drawing.background != UNKNOWN && drawing.background != background;
        if (newForeground || newBackground) {
            out += "\x1b[";
            if (newForeground) appendColour(out, true, drawing.foreground, depth);
            if (newForeground && newBackground) out += ';';
            if (newBackground) appendColour(out, false, drawing.background, depth);
            out += 'm';
            // Only a colour that was sent is noted: a blank leaves the foreground in force for
            // later cells.
            if (newForeground) foreground = drawing.foreground;
            if (newBackground) background = drawing.background;
        }
        out += drawing.glyph;
        // In the last column the cursor stays put, waiting to wrap.
        if (++column >= terminalColumns) row = column = -1;
    }
};

}  // namespace

void encodeChanges(const CellPicture& picture, const PictureFit& fit, ColourDepth depth, int terminalColumns, CellPicture& shown,
                   std::string& out)
{
    // Only the number of cells is compared, so shown must come from the same fit; an empty one
    // forces a full redraw.
    const bool known = shown.size() == picture.size();
    Writer writer{out, depth, terminalColumns};
    for (int row = 0; row < fit.rows; ++row) {
        for (int column = 0; column < fit.columns; ++column) {
            const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(fit.columns) + static_cast<std::size_t>(column);
            // known is tested first, which keeps shown from being read past its end.
            if (known && shown[at] == picture[at]) continue;
            writer.moveTo(fit.top + row, fit.left + column);
            writer.draw(picture[at]);
        }
    }
    shown = picture;
}

}  // namespace front::terminal
