// The terminal front-end: the key decoder, the picture's fit, cells and
// their encoding, the terminal's raw mode, and the whole program in a real
// terminal (tmux): the picture, the keys, and the terminal given back on
// every way out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <new>

#include "child_process.h"
#include "front/terminal/cell_encoder.h"
#include "front/terminal/cell_picture.h"
#include "front/terminal/console_keys.h"
#include "front/terminal/key_decoder.h"
#include "front/terminal/picture_fit.h"
#include "front/terminal/posix/terminal_fitness.h"
#include "front/terminal/posix/terminal_mode.h"
#include "host/visible_picture.h"
#include "pc/vga.h"
#include "terminal_tmux.h"

using namespace front::terminal;

namespace {

// Checks the terminal front-end from its parts up to the whole program. Terminal bytes and console
// key events both end in KeyDecoder, which turns them into PC key codes; in the other direction a
// VGA screen is fitted, sampled into half-block cells and encoded as escape text holding the
// changes. TerminalMode is tried on pseudo-terminals, whose settings can be compared before and
// after. The last tests run the real binary in tmux panes: they wait until pictureStands
// recognises the picture in the captured text, send keys, signals or sizes, and then check the
// exit code and the state the terminal is left in.
KeyEvent code(std::uint8_t c) { return pc::characterKey(c); }
// The argument is the scan code that follows the zero of an extended key, so ext(0x48) and ext(72)
// are the same key, cursor up.
KeyEvent ext(std::uint8_t scanCode) { return pc::extendedKey(scanCode); }
const KeyEvent breakKey{host::HostCommand::Break};
const KeyEvent stopKey{SignalKey{SignalKey::Stop}};
const KeyEvent quitKey{SignalKey{SignalKey::Quit}};

// Feeds the bytes to one decoder in several reads, to show that its state carries over between
// them. The cuts are offsets from the start of the whole string and must ascend: for "\x1b[A" with
// cuts {1} the decoder gets "\x1b" and then "[A". The rest after the last cut is fed next, so an
// empty list means a single read.
std::vector<KeyEvent> decodeInPieces(const std::string& bytes, const std::vector<std::size_t>& cuts)
{
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        decodeKeys(decoder, std::string_view(bytes).substr(from, cut - from), keys);
        from = cut;
    }
    decodeKeys(decoder, std::string_view(bytes).substr(from), keys);
    flushKeys(decoder, keys);  // the end of input: nothing more is coming
    return keys;
}

}  // namespace

// ---- keys -------------------------------------------------------------------

TEST(KeyDecoder, BytesGiveThePcsCodesHoweverTheReadsCutThem)
{
    // In the sequences with modifiers the second number is 1 plus shift 1, alt 2 and ctrl 4.
    // "\x1b[1;5A" is therefore ctrl+up, code 141, and "\x1b[1;7D" is ctrl+alt+left, which comes
    // out as 155, the code for alt+left. Shift leaves a cursor key's code unchanged, as 72 shows,
    // but gives function keys codes of their own, as 84 for F1. The ctrl+@ case names its length,
    // since a plain literal would end at the zero byte.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<KeyEvent> keys;
    } cases[] = {
        {"letters", "aZ1 ", {code('a'), code('Z'), code('1'), code(' ')}},
        {"enter, tab, backspace", "\r\t\x7f\b", {code(13), code(9), code(8), code(8)}},
        {"ctrl+c is a break", "x\x03y", {code('x'), breakKey, code('y')}},
        {"lone esc", "\x1b", {code(27)}},
        {"esc esc", "\x1b\x1b", {code(27), code(27)}},
        {"alt+x is esc then x", "\x1bx", {code(27), code('x')}},
        {"cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B)}},
        {"cursor keys, application mode", "\x1bOA\x1bOD", {ext(0x48), ext(0x4B)}},
        {"home and end",
         "\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {ext(0x47), ext(0x4F), ext(0x47), ext(0x47), ext(0x4F), ext(0x47), ext(0x4F)}},
        {"insert, delete, pages", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(0x52), ext(0x53), ext(0x49), ext(0x51)}},
        {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E)}},
        {"keypad enter, application mode, is enter", "\x1bOM", {code(13)}},
        {"F1-F12 as numbers",
         "\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
         {ext(0x3B), ext(0x3F), ext(0x40), ext(0x44), ext(0x85), ext(0x86)}},
        {"F1-F5 of the Linux console", "\x1b[[A\x1b[[E", {ext(0x3B), ext(0x3F)}},
        {"with shift, ctrl, alt",
         "\x1b[1;2A\x1b[1;5A\x1b[1;3A\x1b[1;7D\x1b[3;5~\x1b[5;3~",
         {ext(72), ext(141), ext(152), ext(155), ext(147), ext(153)}},
        {"function keys with shift, ctrl, alt",
         "\x1b[1;2P\x1b[15;5~\x1b[21;3~\x1b[24;2~\x1b[23;5~",
         {ext(84), ext(98), ext(113), ext(136), ext(137)}},
        {"shift+tab", "\x1b[Z", {ext(0x0F)}},
        {"unknown sequences give nothing", "\x1b[200~a\x1b[99x", {code('a')}},
        {"utf-8 on code page 437", "\xc3\xa9\xc3\x84\xce\xb1", {code(130), code(142), code(224)}},
        {"characters the PC lacks are left out", "\xe2\x82\xac!", {code('!')}},
        {"ctrl+@", std::string("\0", 1), {ext(3)}},
        {"a mix", "q\x1b[Aw\x1b\x03", {code('q'), ext(0x48), code('w'), code(27), breakKey}},
        {"ctrl+z and ctrl+\\ are the terminal's signals", "a\x1a\x1c\x1b\x1a", {code('a'), stopKey, quitKey, code(27), stopKey}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeInPieces(c.bytes, {}), c.keys) << c.name << ", in one read";
        // Every way of cutting it in two reads gives the same keys.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            EXPECT_EQ(decodeInPieces(c.bytes, {cut}), c.keys) << c.name << ", cut after byte " << cut;
        }
        // And byte by byte.
        std::vector<std::size_t> everyByte;
        // For a sequence of three bytes the cuts are 1 and 2, which makes three reads of one byte.
        // A case of a single byte gets no cuts and is read whole again.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) everyByte.push_back(cut);
        EXPECT_EQ(decodeInPieces(c.bytes, everyByte), c.keys) << c.name << ", byte by byte";
    }
}

// A Windows console's key events, as its KEY_EVENT_RECORDs give them
// (virtual key, UTF-16 character, control keys), through the same decoder.
TEST(ConsoleKeys, KeyEventsGiveThePcsCodesAsTheTerminalsBytesWould)
{
    // These are the console's control-key state bits, and they combine with |. Right alt and left
    // alt have to be told apart, because AltGr arrives as right alt together with left ctrl.
    constexpr std::uint32_t leftAlt = 0x02, rightAlt = 0x01, leftCtrl = 0x08, shift = 0x10;
    // Builds a key press from the values that vary, in a handier order than ConsoleKey's own
    // members, where the repeat count comes second. Releases are written out in full in the table.
    const auto down = [](std::uint16_t virtualKey, char16_t character, std::uint32_t control = 0, std::uint16_t repeat = 1) {
        return ConsoleKey{true, repeat, virtualKey, character, control};
    };
    // The expected codes are those of the byte table above, so both ways in must agree. Left alt
    // puts an Esc in front of its character, while AltGr's character stands alone. A character
    // outside the 16-bit range arrives as two events, here 0xD83D and 0xDE00, and neither may
    // leave a key behind. The repeat count of 3 must give three keys from one event.
    const struct {
        const char* name;
        std::vector<ConsoleKey> events;
        std::vector<KeyEvent> keys;
    } cases[] = {
        {"letters and space", {down(0x41, u'a'), down(0x41, u'A', shift), down(0x20, u' ')}, {code('a'), code('A'), code(' ')}},
        {"enter, tab, backspace, esc",
         {down(0x0D, u'\r'), down(0x09, u'\t'), down(0x08, u'\b'), down(0x1B, 0x1B)},
         {code(13), code(9), code(8), code(27)}},
        {"a key held repeats", {down(0x42, u'b', 0, 3)}, {code('b'), code('b'), code('b')}},
        {"releases and modifier keys alone give nothing",
         {ConsoleKey{false, 1, 0x41, u'a', 0}, down(0x10, 0, shift), down(0x11, 0, leftCtrl), down(0x12, 0, leftAlt), down(0x41, u'a')},
         {code('a')}},
        {"ctrl+c is a break", {down(0x43, 0x03, leftCtrl)}, {breakKey}},
        {"alt+x is esc then x", {down(0x58, u'x', leftAlt)}, {code(27), code('x')}},
        {"altgr's character is the key", {down(0x51, u'@', rightAlt | leftCtrl)}, {code('@')}},
        {"cursor keys",
         {down(0x26, 0), down(0x28, 0), down(0x27, 0), down(0x25, 0), down(0x0C, 0)},
         {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B), ext(0x4C)}},
        {"home, end, insert, delete, pages",
         {down(0x24, 0), down(0x23, 0), down(0x2D, 0), down(0x2E, 0), down(0x21, 0), down(0x22, 0)},
         {ext(0x47), ext(0x4F), ext(0x52), ext(0x53), ext(0x49), ext(0x51)}},
        {"F1 to F12",
         {down(0x70, 0), down(0x73, 0), down(0x74, 0), down(0x75, 0), down(0x79, 0), down(0x7A, 0), down(0x7B, 0)},
         {ext(0x3B), ext(0x3E), ext(0x3F), ext(0x40), ext(0x44), ext(0x85), ext(0x86)}},
        {"with shift, ctrl, alt",
         {down(0x26, 0, shift), down(0x26, 0, leftCtrl), down(0x26, 0, leftAlt), down(0x25, 0, leftCtrl | leftAlt), down(0x2E, 0, leftCtrl),
          down(0x21, 0, leftAlt), down(0x70, 0, shift), down(0x74, 0, leftCtrl), down(0x79, 0, leftAlt), down(0x7B, 0, shift)},
         {ext(72), ext(141), ext(152), ext(155), ext(147), ext(153), ext(84), ext(98), ext(113), ext(136)}},
        {"shift+tab", {down(0x09, u'\t', shift)}, {ext(0x0F)}},
        {"a character on code page 437", {down(0x45, u'\u00e9'), down(0x41, u'\u03b1')}, {code(130), code(224)}},
        {"characters the PC lacks are left out", {down(0x45, u'\u20ac'), down(0, 0xD83D), down(0, 0xDE00), down(0x31, u'!')}, {code('!')}},
        {"ctrl+z and ctrl+\\ as on a terminal", {down(0x5A, 0x1A, leftCtrl), down(0xDC, 0x1C, leftCtrl)}, {stopKey, quitKey}},
    };
    for (const auto& c : cases) {
        // The events of a case are first joined into one string of terminal bytes and then decoded
        // in a single read, so a wrong translation of one event can also show up in the keys after
        // it.
        std::string bytes;
        for (const ConsoleKey& event : c.events) appendTerminalBytes(event, bytes);
        EXPECT_EQ(decodeInPieces(bytes, {}), c.keys) << c.name;
    }
}

// A single Esc byte may be the Esc key or the start of a sequence, and the decoder cannot tell
// which until more arrives. It holds the bytes in pending and gives no key until the sequence is
// complete or flushKeys says that nothing more is coming.
TEST(KeyDecoder, AnEscWaitsForWhatMayFollowUntilFlushed)
{
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decodeKeys(decoder, "\x1b", keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(decoder.pending, "\x1b");
    decodeKeys(decoder, "[", keys);
    EXPECT_TRUE(keys.empty());
    decodeKeys(decoder, "A", keys);
    EXPECT_EQ(keys, std::vector<KeyEvent>{ext(0x48)});
    EXPECT_TRUE(decoder.pending.empty());

    // A sequence cut off for good: Esc, then its bytes as keys of their own.
    keys.clear();
    // "\x1b[1" could still become a longer sequence such as "\x1b[1~", so it is held back. The
    // flush must then give up on it without losing a byte: three bytes in, three keys out.
    decodeKeys(decoder, "\x1b[1", keys);
    flushKeys(decoder, keys);
    EXPECT_EQ(keys, (std::vector<KeyEvent>{code(27), code('['), code('1')}));
    EXPECT_TRUE(decoder.pending.empty());
}

// Sends 102 bytes that never reach a final letter. The decoder must stop waiting by itself,
// without a flush: at most 40 bytes stay pending, and the Esc from the start has already come out
// as a key.
TEST(KeyDecoder, EndlessSequenceIsNotHeldForever)
{
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decodeKeys(decoder, "\x1b[" + std::string(100, '1'), keys);
    EXPECT_LE(decoder.pending.size(), 40u);
    EXPECT_EQ(keys.front(), code(27));
}

// ---- whether the terminal can show the picture ---------------------------------

TEST(TerminalFitness, ADumbOrUnnamedTerminalOrALocaleWithoutUtf8IsRefusedInOneLine)
{
    // The three complaints about TERM share this ending. The tests of the whole program expect the
    // same sentences on the screen, so a change of wording has to be made in both places.
    const std::string remedy = ": set TERM to the terminal's type (such as TERM=xterm-256color) or try --headless";
    const std::string unset = "TERM is not set, so the terminal's type is unknown" + remedy;
    const std::string empty = "TERM is empty, so the terminal's type is unknown" + remedy;
    const std::string dumb = "TERM=dumb names a terminal that cannot show the picture" + remedy;
    // An empty reason means that the picture can be shown. The case with both a dumb terminal and
    // the C locale fixes the order of the checks: TERM is judged first, so its message is the one
    // given.
    const struct {
        const char* term;
        LocaleSetting locale;
        std::string reason;
    } cases[] = {
        {"xterm-256color", {"C.UTF-8", true}, ""},
        {"tmux-256color", {"en_GB.utf8", true}, ""},
        {"linux", {"de_DE.UTF-8", true}, ""},
        {"dumb", {"C.UTF-8", true}, dumb},  // Emacs' shell, a serial line
        {nullptr, {"C.UTF-8", true}, unset},
        {"", {"C.UTF-8", true}, empty},
        {"dumb", {"C", false}, dumb},
        {"xterm",
         {"C", false},
         "the locale C does not use UTF-8, which the picture is drawn in; set a UTF-8 locale (such as LANG=C.UTF-8) or try --headless"},
        {"xterm",
         {"en_US.ISO-8859-1", false},
         "the locale en_US.ISO-8859-1 does not use UTF-8, which the picture is drawn in; set a UTF-8 locale (such as LANG=C.UTF-8) or "
         "try --headless"},
    };
    // A null term cannot be printed as a string, so the failure message puts a word in its place.
    for (const auto& c : cases) EXPECT_EQ(whyPictureCannotShow(c.term, c.locale), c.reason) << (c.term ? c.term : "(unset)");
}

// What TERM and COLORTERM (nullptr: not set) say of the colours.
const struct {
    // Two tests use this table: one calls colourDepthOf with each pair, the other starts the
    // program with it and looks at the colours drawn. The second builds strings from term, so it
    // must not be null here; the null cases are checked on their own in the first test.
    const char* term;
    const char* colorterm;
    // A name ending in -16color wins over COLORTERM, and -direct counts only at the end of the
    // name, as xterm-directory shows. Otherwise COLORTERM lifts the depth to true colour just for
    // the values truecolor and 24bit; "yes" leaves the 256 colours.
    ColourDepth depth;
} COLOUR_DEPTH_CASES[] = {
    {"xterm-256color", nullptr, ColourDepth::Palette256},  // over SSH, where COLORTERM is left behind
    {"xterm-256color", "truecolor", ColourDepth::TrueColour},
    {"xterm-256color", "24bit", ColourDepth::TrueColour},
    {"xterm-256color", "yes", ColourDepth::Palette256},
    {"xterm", nullptr, ColourDepth::Palette256},
    {"linux", nullptr, ColourDepth::Palette256},
    {"xterm-direct", nullptr, ColourDepth::TrueColour},
    {"tmux-direct", nullptr, ColourDepth::TrueColour},
    {"xterm-directory", nullptr, ColourDepth::Palette256},
    {"xterm-16color", nullptr, ColourDepth::Palette16},
    {"rxvt-16color", "truecolor", ColourDepth::Palette16},  // TERM says what the terminal in front shows
    {"screen-16color", "24bit", ColourDepth::Palette16},
};

TEST(TerminalFitness, TermAndColortermGiveTheColourDepth)
{
    for (const auto& c : COLOUR_DEPTH_CASES) {
        EXPECT_EQ(colourDepthOf(c.term, c.colorterm), c.depth) << c.term << " " << (c.colorterm ? c.colorterm : "(unset)");
    }
    // Without TERM the depth comes from COLORTERM alone, and with neither set it falls back to the
    // 256 colours.
    EXPECT_EQ(colourDepthOf(nullptr, "truecolor"), ColourDepth::TrueColour);
    EXPECT_EQ(colourDepthOf(nullptr, nullptr), ColourDepth::Palette256);
}

TEST(TerminalFitness, TheLocaleIsReadAsTheCLibraryChoosesIt)
{
    // The first of LC_ALL, LC_CTYPE and LANG that is set decides, and C stands when none is. The
    // fourth case has UTF-8 in the two weaker variables and still gives false, because LC_ALL says
    // C.
    const struct {
        const char* all;
        const char* ctype;
        const char* lang;
        std::string name;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, nullptr, "C", false},
        {nullptr, nullptr, "C.UTF-8", "C.UTF-8", true},
        {nullptr, "C.UTF-8", "C", "C.UTF-8", true},
        {"C", "C.UTF-8", "C.UTF-8", "C", false},  // LC_ALL wins
        {"POSIX", nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, "xx_YY.UTF-8", "xx_YY.UTF-8", true},  // not installed here: its name tells
        {nullptr, nullptr, "xx_YY", "xx_YY", false},
    };
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // The values are copied into strings because setenv and unsetenv may invalidate what getenv
    // returned. An empty optional records that a variable was not set, which differs from its
    // being set to an empty string.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.ctype, c.lang};
        // All three variables are written for each case, and null removes one, so nothing from the
        // case before or from the caller's environment can decide the result.
        for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        const LocaleSetting locale = userLocale();
        EXPECT_EQ(locale.name, c.name);
        EXPECT_EQ(locale.utf8, c.utf8) << c.name;
    }
    // Puts the process's environment back for the tests that follow. The checks in the loop use
    // EXPECT, which does not leave the test, so a failed case still gets here.
    for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

// ---- the picture --------------------------------------------------------------

TEST(PictureFit, LargestFourByThreeCentredOrNothingWhenTooSmallOrTooLarge)
{
    // The fit is left, top, columns and rows. A cell counts as twice as high as it is wide, so a
    // 4:3 picture has 8 columns to 3 rows. At 80 x 24 the rows decide: 24 * 8 / 3 = 64 columns,
    // with (80 - 64) / 2 = 8 free on the left. At 100 x 80 the width decides: 37 rows need 98
    // columns, which leaves 1 on the left and 21 above. A picture beyond 1280 x 480 is refused and
    // not cut down to that size.
    const struct {
        TerminalSize size;
        std::optional<PictureFit> fit;
    } cases[] = {
        {{160, 60}, PictureFit{0, 0, 160, 60}},
        {{80, 24}, PictureFit{8, 0, 64, 24}},
        {{200, 50}, PictureFit{33, 0, 133, 50}},
        {{100, 80}, PictureFit{1, 21, 98, 37}},    // narrow and tall: centred vertically
        {{400, 150}, PictureFit{0, 0, 400, 150}},  // larger than the PC's screen
        {{40, 15}, PictureFit{0, 0, 40, 15}},      // the smallest worth seeing
        {{39, 60}, std::nullopt},
        {{200, 14}, std::nullopt},
        {{0, 0}, std::nullopt},
        {{1280, 480}, PictureFit{0, 0, 1280, 480}},  // the largest
        {{1400, 480}, PictureFit{60, 0, 1280, 480}},
        {{1400, 481}, std::nullopt},  // a picture of 481 rows would be larger
        {{1300, 487}, std::nullopt},
        {{65535, 65535}, std::nullopt},
        {{65535, 100}, PictureFit{32634, 0, 266, 100}},  // wide, but its picture is not
        {{300, 65535}, PictureFit{1, 32711, 298, 112}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitPicture(c.size), c.fit) << c.size.columns << " x " << c.size.rows;
    }
    // 60 x 14 has enough columns but one row too few, and the message names both figures. The
    // program's start-up test expects this text as well.
    EXPECT_EQ(unfitReason({60, 14}), "the terminal is too small for the picture (60 x 14 characters; it needs at least 40 x 15)");
    EXPECT_EQ(unfitReason({1300, 487}),
              "the terminal is too large for the picture (1300 x 487 characters; the picture takes at most 1280 x 480)");
}

namespace {

// Mean channel values on the 0 to 255 scale. They are kept as fractions because the bounds they
// are checked against are only a few levels wide.
struct Average {
    double red = 0, green = 0, blue = 0;
};

// Each colour adds its share, already divided by the number of colours, so the sum is the mean. An
// empty list gives black, since the loop with the division is never entered.
Average averageOf(const std::vector<std::uint32_t>& colours)
{
    Average average;
    for (const std::uint32_t rgb : colours) {
        average.red += static_cast<double>(rgb >> 16 & 0xFF) / static_cast<double>(colours.size());
        average.green += static_cast<double>(rgb >> 8 & 0xFF) / static_cast<double>(colours.size());
        average.blue += static_cast<double>(rgb & 0xFF) / static_cast<double>(colours.size());
    }
    return average;
}

// The channels are judged apart and the worst one counts, so an error in red cannot be hidden by a
// good match in green and blue.
double largestDifference(const Average& a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return std::max({std::abs(a.red - r), std::abs(a.green - g), std::abs(a.blue - b)});
}

// Turns what a cell holds back into 0xRRGGBB. On the two palettes a cell holds an index, in true
// colour it already holds the colour, so the depth must be the one the cell was made with.
std::uint32_t shownRgb(ColourDepth depth, std::uint32_t colour)
{
    if (depth == ColourDepth::Palette16) return sixteenColourRgb(static_cast<std::uint8_t>(colour));
    if (depth == ColourDepth::Palette256) return paletteColourRgb(static_cast<std::uint8_t>(colour));
    return colour;
}

}  // namespace

// Dithering must leave a colour alone that the palette already has, or flat areas would turn
// speckled. The first loop starts at 16 because the lower 16 entries of the 256 belong to the
// terminal's own scheme. It compares colours and not indexes, as some greys occur twice.
TEST(CellPicture, EveryColourOfAPaletteIsItselfAtEveryThreshold)
{
    for (int index = 16; index < 256; ++index) {
        const std::uint32_t rgb = paletteColourRgb(static_cast<std::uint8_t>(index));
        for (int threshold = 0; threshold < 16; ++threshold) {
            const std::uint8_t got = ditheredColour(ColourDepth::Palette256, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, threshold);
            // The cube's greys are the ramp's too, under another index.
            EXPECT_EQ(paletteColourRgb(got), rgb) << index << " at " << threshold;
        }
    }
    // Among the 16 colours no two are the same, so here the index itself must come back.
    for (std::uint8_t index = 0; index < 16; ++index) {
        const std::uint32_t rgb = sixteenColourRgb(index);
        for (int threshold = 0; threshold < 16; ++threshold)
            EXPECT_EQ(ditheredColour(ColourDepth::Palette16, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, threshold), index)
                << int(index);
    }
    // SGR's order: red 1, blue 4, their bright ones 9 and 12.
    EXPECT_EQ(sixteenColourRgb(1), 0xAA0000u);
    EXPECT_EQ(sixteenColourRgb(4), 0x0000AAu);
    EXPECT_EQ(sixteenColourRgb(12), 0x5555FFu);
    EXPECT_EQ(sixteenColourRgb(15), 0xFFFFFFu);
}

TEST(CellPicture, AColourBetweenThePalettesLevelsMixesTheLevelsAroundItToItsAverage)
{
    // Over the pattern's 16 thresholds every colour averages to itself within
    // a 32nd of the cube's widest step (95), and mixes at most four colours.
    for (int r = 0; r < 256; r += 3) {
        // Steps of 3, 5 and 7 give 86 * 52 * 37 = 165464 colours, each at 16 thresholds. That is
        // dense enough to reach the gaps between the palette's levels without trying all 16
        // million colours.
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 7) {
                std::vector<std::uint32_t> shown;
                for (int threshold = 0; threshold < 16; ++threshold)
                    shown.push_back(
                        paletteColourRgb(ditheredColour(ColourDepth::Palette256, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                        static_cast<std::uint8_t>(b), threshold)));
                // The bound of 3.0 is 95 / 32, about 2.97, rounded up. ASSERT stops at the first
                // colour that misses it, which keeps one mistake from printing thousands of
                // failures.
                ASSERT_LE(largestDifference(averageOf(shown), static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                            static_cast<std::uint8_t>(b)),
                          3.0)
                    << r << "," << g << "," << b;
                // unique drops neighbouring repeats only, so the colours are sorted first. The
                // distance to the end it returns is then the number of different colours in the
                // mix.
                std::sort(shown.begin(), shown.end());
                ASSERT_LE(std::unique(shown.begin(), shown.end()) - shown.begin(), 4) << r << "," << g << "," << b;
            }
        }
    }
    // On the 16 colours the greys and the backdrop's blues, as near as two of them mix.
    for (int level = 0; level < 256; ++level) {
        // Each level is tried as a grey and as a pure blue scaled down to at most 150, for example
        // level 128 as grey 128 and as blue 75.
        for (const auto& [r, g, b] : {std::array<int, 3>{level, level, level}, {0, 0, level * 150 / 255}}) {
            std::vector<std::uint32_t> shown;
            for (int threshold = 0; threshold < 16; ++threshold)
                shown.push_back(sixteenColourRgb(ditheredColour(ColourDepth::Palette16, static_cast<std::uint8_t>(r),
                                                                static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), threshold)));
            EXPECT_LE(largestDifference(averageOf(shown), static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                        static_cast<std::uint8_t>(b)),
                      8.0)
                << r << "," << g << "," << b;
        }
    }
}

TEST(CellPicture, TheBackdropIsBlueOrBlackOnEitherPalette)
{
    // Entries 50-199 of the backdrop: blue rising from 0 to 37 of 63. Never a
    // grey, nor any red or green: the dark blue does not come out as grey bands.
    for (const ColourDepth depth : {ColourDepth::Palette256, ColourDepth::Palette16}) {
        // 37 is the brightest blue of the backdrop on the VGA's 6-bit scale, widened to 8 bits by
        // expandIntensity as for the real picture.
        for (std::uint8_t level = 0; level <= 37; ++level) {
            for (int threshold = 0; threshold < 16; ++threshold) {
                const std::uint32_t rgb = shownRgb(depth, ditheredColour(depth, 0, 0, host::expandIntensity(level), threshold));
                // Shifting out the low byte removes the blue and leaves red and green together, so
                // one comparison with zero rules out both.
                EXPECT_EQ(rgb >> 8, 0u) << "blue " << int(level) << " at " << threshold << " shows as " << std::hex << rgb;
            }
        }
    }
}

namespace {

// A screen whose every row has a palette entry of its own, a ramp from
// black at the top to `top` (6-bit) at the bottom.
pc::Vga rampScreen(pc::DacColour top)
{
    pc::Vga vga;
    vga.mode = pc::MODE_GRAPHICS;
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y) {
        // Scales one channel from 0 in row 0 to its full value in row 199, rounding down: with a
        // top blue of 37, row 100 gets 37 * 100 / 199 = 18.
        const auto part = [&](std::uint8_t most) { return static_cast<std::uint8_t>(most * y / (pc::SCREEN_HEIGHT - 1)); };
        // Row y uses palette entry y and fills its pixels with the value y. The screen's 200 rows
        // fit within the 256 entries, so no two rows share one.
        vga.dac[static_cast<std::size_t>(y)] = {part(top.red), part(top.green), part(top.blue)};
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x)
            vga.displayMemory[static_cast<std::size_t>(y * pc::SCREEN_WIDTH + x)] = static_cast<std::uint8_t>(y);
    }
    return vga;
}

}  // namespace

TEST(CellPicture, EveryRowOfCellsOfARampComesWithinSixteenLevelsOfItsTrueColours)
{
    // Compares what a viewer sees from a distance: the mean colour of a whole row of cells,
    // dithered against exact. Single cells may be far off, as long as the row averages out.
    const struct {
        const char* name;
        pc::DacColour top;
        bool onSixteen;  // whether two of the 16 colours mix it
    } ramps[] = {
        {"the backdrop's blue", {0, 0, 37}, true},
        {"grey", {63, 63, 63}, true},
        {"orange", {63, 32, 0}, false},
        {"teal", {0, 45, 63}, false},
        {"pale blue", {30, 30, 63}, false},
        {"dark red", {25, 0, 0}, true},
    };
    for (const auto& ramp : ramps) {
        const pc::Vga vga = rampScreen(ramp.top);
        // The sizes cover a large picture, the usual 80 x 24 window, and one of 41 columns, where
        // the dither pattern does not divide evenly into the row.
        for (const PictureFit fit : {PictureFit{0, 0, 160, 60}, PictureFit{8, 0, 64, 24}, PictureFit{0, 0, 41, 15}}) {
            CellPicture exact, shown;
            // The true-colour sample is the reference for both palettes. It uses the same fit, so
            // the same index in both lists means the same place in the picture.
            samplePicture(vga, fit, ColourDepth::TrueColour, exact);
            for (const ColourDepth depth : {ColourDepth::Palette256, ColourDepth::Palette16}) {
                // Ramps that no two of the 16 colours can mix would miss the bound by nature, so
                // they are checked on the 256 colours alone.
                if (depth == ColourDepth::Palette16 && !ramp.onSixteen) continue;
                samplePicture(vga, fit, depth, shown);
                for (int row = 0; row < fit.rows; ++row) {
                    std::vector<std::uint32_t> wanted, got;
                    for (int column = 0; column < fit.columns; ++column) {
                        const std::size_t at = static_cast<std::size_t>(row * fit.columns + column);
                        // Both halves of a cell count as points of their own, so a row of 160
                        // cells averages 320 colours.
                        wanted.insert(wanted.end(), {exact[at].upper, exact[at].lower});
                        got.insert(got.end(), {shownRgb(depth, shown[at].upper), shownRgb(depth, shown[at].lower)});
                    }
                    const Average want = averageOf(wanted), have = averageOf(got);
                    const double off =
                        std::max({std::abs(want.red - have.red), std::abs(want.green - have.green), std::abs(want.blue - have.blue)});
                    // On the 16 colours, whose steps are up to 170 apart, within 24.
                    EXPECT_LE(off, depth == ColourDepth::Palette16 ? 24.0 : 16.0)
                        << ramp.name << ", " << fit.columns << " x " << fit.rows << ", row " << row << " of "
                        << (depth == ColourDepth::Palette16 ? "16" : "256") << " colours";
                }
            }
        }
    }
}

// The dither may depend on a cell's place and colour but not on anything that changes between
// calls. If it did, a still picture would flicker, and the encoder would send cells again that
// look the same.
TEST(CellPicture, TheSameFrameGivesTheSameCellsSoThatNothingUnchangedIsWrittenAgain)
{
    const pc::Vga vga = rampScreen({20, 40, 60});
    const PictureFit fit{0, 0, 80, 30};
    for (const ColourDepth depth : {ColourDepth::Palette256, ColourDepth::Palette16}) {
        CellPicture first, again;
        samplePicture(vga, fit, depth, first);
        samplePicture(vga, fit, depth, again);
        EXPECT_EQ(first, again);
        // Stands for a terminal that already shows the first sample. Encoding the second against
        // it must then produce no text at all, not even a cursor movement.
        CellPicture shown = first;
        std::string out;
        encodeChanges(again, fit, depth, 80, shown, out);
        EXPECT_EQ(out, "");
    }
}

namespace {

// A screen of four bands, top to bottom: red, green, blue, and white with a
// black pixel at (0, 150).
pc::Vga bandedScreen()
{
    // Entry 1 + y / 50 gives rows 0 to 49 entry 1, rows 50 to 99 entry 2, and so on up to entry 4
    // for the last fifty.
    pc::Vga vga;
    vga.mode = pc::MODE_GRAPHICS;
    vga.dac[1] = {63, 0, 0};
    vga.dac[2] = {0, 63, 0};
    vga.dac[3] = {0, 0, 63};
    vga.dac[4] = {63, 63, 63};
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x)
            vga.displayMemory[static_cast<std::size_t>(y * pc::SCREEN_WIDTH + x)] = static_cast<std::uint8_t>(1 + y / 50);
    }
    // Set after the loops, which would otherwise paint it over. The pixel shows which rule a
    // sampler follows: it vanishes where the brightest of several pixels wins and appears where
    // pixels are repeated.
    vga.displayMemory[150 * pc::SCREEN_WIDTH] = 0;
    return vga;
}

}  // namespace

TEST(CellPicture, EveryHalfCellTakesTheBrightestPixelItCovers)
{
    // A half cell covers several pixels here, and the brightest must win so that a lone particle
    // does not disappear in a small window. The two extra pixels try both outcomes: one dimmer
    // than its surroundings, one brighter.
    pc::Vga vga = bandedScreen();
    vga.dac[5] = {20, 10, 0};
    vga.displayMemory[7] = 5;                           // a dim pixel in the red band: red stays
    vga.displayMemory[100 * pc::SCREEN_WIDTH + 8] = 4;  // a white pixel in the blue band wins
    // 40 x 20 cells: 40 x 40 points, each 8 x 5 pixels; a band is 10 points, 5 cells.
    const PictureFit fit{0, 0, 40, 20};
    CellPicture cells;
    samplePicture(vga, fit, ColourDepth::TrueColour, cells);
    ASSERT_EQ(cells.size(), 800u);
    EXPECT_EQ(cells[0], (Cell{0xFF0000, 0xFF0000}));
    EXPECT_EQ(cells[5 * 40 + 7], (Cell{0x00FF00, 0x00FF00}));
    EXPECT_EQ(cells[10 * 40 + 39], (Cell{0x0000FF, 0x0000FF}));
    EXPECT_EQ(cells[10 * 40 + 1], (Cell{0xFFFFFF, 0x0000FF})) << "point (1, 20) covers pixel (8, 100)";
    EXPECT_EQ(cells[15 * 40], (Cell{0xFFFFFF, 0xFFFFFF})) << "the black pixel at (0, 150) is outshone";

    // The same cells as palette indexes. The cube starts at 16 with steps of 36, 6 and 1 for red,
    // green and blue: full red is 16 + 5 * 36 = 196, full blue 16 + 5 = 21, and white 16 + 180 +
    // 30 + 5 = 231.
    samplePicture(vga, fit, ColourDepth::Palette256, cells);
    EXPECT_EQ(cells[0], (Cell{196, 196}));
    EXPECT_EQ(cells[10 * 40 + 1], (Cell{231, 21}));
}

TEST(CellPicture, APictureLargerThanTheScreenRepeatsPixels)
{
    const pc::Vga vga = bandedScreen();
    const PictureFit fit{0, 0, 640, 200};  // 640 x 400 points: every pixel 2 x 2
    CellPicture cells;
    samplePicture(vga, fit, ColourDepth::TrueColour, cells);
    EXPECT_EQ(cells[0], (Cell{0xFF0000, 0xFF0000}));
    // Cell row 150 covers point rows 300 and 301, which are both pixel row 150. Columns 0 and 1
    // repeat its black pixel, and column 2 is already the white one beside it.
    EXPECT_EQ(cells[150 * 640], (Cell{0x000000, 0x000000}));
    EXPECT_EQ(cells[150 * 640 + 2], (Cell{0xFFFFFF, 0xFFFFFF}));
}

TEST(CellEncoder, FirstFrameWritesEveryCellThenOnlyWhatChanged)
{
    // The picture starts 2 columns in and 1 row down. Terminal positions count from 1, so its
    // first cell is at row 2, column 3, which is the "\x1b[2;3H" below. The 6 cells run row by
    // row, and index 4 is the middle of the second row.
    const PictureFit fit{2, 1, 3, 2};
    CellPicture picture(6, Cell{0x000000, 0x000000});
    picture[4] = {0xFF0000, 0x0000FF};
    CellPicture shown;
    std::string out;
    encodeChanges(picture, fit, ColourDepth::TrueColour, 10, shown, out);
    // A cell of one colour is a space on that background, which needs no foreground. The
    // background stays in force over the jump to the next row, so the space there comes without a
    // colour. The two-coloured cell is an upper half block, its foreground the upper half and its
    // background the lower. shown was empty at the start, which makes every cell count as changed.
    EXPECT_EQ(out,
              "\x1b[2;3H\x1b[48;2;0;0;0m   "
              "\x1b[3;3H \x1b[38;2;255;0;0;48;2;0;0;255m\xe2\x96\x80\x1b[48;2;0;0;0m ");
    // encodeChanges brings shown up to date itself. The next call depends on that, as it compares
    // the new picture with what this one says is on the screen.
    EXPECT_EQ(shown, picture);

    out.clear();
    encodeChanges(picture, fit, ColourDepth::TrueColour, 10, shown, out);
    EXPECT_EQ(out, "") << "nothing changed, nothing written";

    // One cell changed: the cursor jumps there, one colour is sent.
    picture[2] = {0x00FF00, 0x00FF00};
    // Index 2 is the third cell of the first row, hence row 2, column 5. out is still empty from
    // the call before, so it holds this change alone.
    encodeChanges(picture, fit, ColourDepth::TrueColour, 10, shown, out);
    EXPECT_EQ(out, "\x1b[2;5H\x1b[48;2;0;255;0m ");

    // Two changed cells in a row with a gap: the cursor steps forward.
    out.clear();
    // Cells 3 and 5 are the ends of the second row, and cell 4 between them is unchanged. Stepping
    // over it with "\x1b[C" is shorter than a full position, and the colours sent for cell 3 still
    // hold for cell 5, so that one costs just its glyph.
    picture[3] = picture[5] = {0x0000FF, 0xFF0000};
    encodeChanges(picture, fit, ColourDepth::TrueColour, 10, shown, out);
    EXPECT_EQ(out, "\x1b[3;3H\x1b[38;2;0;0;255;48;2;255;0;0m\xe2\x96\x80\x1b[C\xe2\x96\x80");
}

TEST(CellEncoder, HalfBlockChosenToSaveColourChangesAndPaletteColours)
{
    const PictureFit fit{0, 0, 4, 1};
    // Cells 1 and 2 are the same two colours swapped: the second is the lower
    // half block; cell 3 is all in the colour in force in front: a full block.
    const CellPicture picture{{16, 16}, {196, 21}, {21, 196}, {196, 196}};
    CellPicture shown;
    std::string out;
    encodeChanges(picture, fit, ColourDepth::Palette256, 4, shown, out);
    // After the first pair of colours no more are sent: the upper half block, the lower half block
    // and the full block show three different cells with foreground 196 and background 21. Writing
    // the last cell as a space would have needed a new background.
    EXPECT_EQ(out, "\x1b[1;1H\x1b[48;5;16m \x1b[38;5;196;48;5;21m\xe2\x96\x80\xe2\x96\x84\xe2\x96\x88");
}

TEST(CellEncoder, TheSixteenColoursAreSgrsOwnNumbers)
{
    const PictureFit fit{0, 0, 3, 1};
    // Red over bright blue, then black alone, then bright white over blue.
    const CellPicture picture{{1, 12}, {0, 0}, {15, 4}};
    CellPicture shown;
    std::string out;
    encodeChanges(picture, fit, ColourDepth::Palette16, 3, shown, out);
    // Colours 0 to 7 are 30 to 37 in front and 40 to 47 behind; 8 to 15 are 90 to 97 and 100 to
    // 107. So red over bright blue, 1 and 12, is 31 and 104, and white over blue, 15 and 4, is 97
    // and 44.
    EXPECT_EQ(out, "\x1b[1;1H\x1b[31;104m\xe2\x96\x80\x1b[40m \x1b[97;44m\xe2\x96\x80");
}

// The picture reaches the terminal's last column here. Where the cursor stands after a character
// is written there differs between terminals, since some delay the wrap, so the next row must
// begin with a position of its own. The colour is not affected and is not sent again.
TEST(CellEncoder, CursorIsNotTrustedAfterTheLastColumn)
{
    const PictureFit fit{0, 0, 2, 2};
    const CellPicture picture(4, Cell{0, 0});
    CellPicture shown;
    std::string out;
    encodeChanges(picture, fit, ColourDepth::TrueColour, 2, shown, out);
    EXPECT_EQ(out, "\x1b[1;1H\x1b[48;2;0;0;0m  \x1b[2;1H  ");
}

// ---- the terminal's raw mode ------------------------------------------------------

namespace {

// A pseudo-terminal pair: what a terminal emulator holds, and the program's side.
struct PseudoTerminal {
    // -1 means not open. A test has to check that slave is at least 0 before using it.
    int master = -1;
    int slave = -1;
    // The slave can be opened only after grantpt and unlockpt have succeeded on the master; if a
    // step fails, slave stays -1. O_NOCTTY keeps the pair from becoming the test process's
    // controlling terminal, which would let it send this process signals.
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    // Closes the ends that were opened, so a pair that came up halfway is cleaned up too. The
    // struct owns both descriptors.
    ~PseudoTerminal()
    {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    // Returns what has been written to the slave since the last call. A plain read on the master
    // would block once nothing is left, so the descriptor is switched to non-blocking for the loop
    // and its flags are put back afterwards.
    std::string drain() const
    {
        std::string text;
        char buffer[256];
        const int flags = fcntl(master, F_GETFL);
        fcntl(master, F_SETFL, flags | O_NONBLOCK);
        ssize_t got = 0;
        while ((got = read(master, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
        fcntl(master, F_SETFL, flags);
        return text;
    }
};

// Compares the four flag words and the control characters, the parts that raw mode changes. The
// struct is not compared as a whole, because padding between its members could differ without
// meaning.
bool sameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The struct starts zeroed, so a failed tcgetattr yields zeros and not leftover memory.
termios settingsOf(int fd)
{
    termios settings{};
    tcgetattr(fd, &settings);
    return settings;
}

}  // namespace

TEST(TerminalMode, RawWhileHeldAndExactlyAsFoundAfter)
{
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0);
    const termios before = settingsOf(pty.slave);
    {
        TerminalMode mode(pty.slave, pty.slave);
        const termios raw = settingsOf(pty.slave);
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(pty.drain(), ENTER_SCREEN);
        // Restores by hand while the guard still lives. Its destructor runs at the end of the
        // block and must see that the work is done; the empty drain after the block shows that the
        // leave sequence was not written twice.
        mode.restore();
        EXPECT_TRUE(sameSettings(settingsOf(pty.slave), before));
        EXPECT_EQ(pty.drain(), LEAVE_SCREEN);
    }
    EXPECT_EQ(pty.drain(), "") << "restored once only";
    {
        // This guard gets no call to restore, so putting the settings back is left to its
        // destructor.
        TerminalMode mode(pty.slave, pty.slave);
    }
    EXPECT_TRUE(sameSettings(settingsOf(pty.slave), before)) << "the guard's end restores too";
}

TEST(TerminalMode, NotATerminalIsAOneLineFailure)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // A pipe accepts no terminal settings, so the constructor has to throw. The message goes to
    // the user as a single line, which is why a line break in it counts as a failure.
    try {
        TerminalMode mode(pipeEnds[0], pipeEnds[1]);
        ADD_FAILURE() << "a pipe took raw mode";
    } catch (const std::runtime_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("raw mode"), std::string::npos) << fault.what();
        EXPECT_EQ(std::string(fault.what()).find('\n'), std::string::npos);
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST(TerminalMode, LastResortRestoresWhenTheGuardNeverEnds)
{
    // Two ways to end a process without unwinding the stack. Neither runs the destructor of a
    // living guard, so the restoring must come from something the guard set up for the whole
    // process.
    const struct {
        const char* name;
        void (*leave)();
    } cases[] = {
        {"exit", [] { std::exit(0); }},
        {"terminate", [] { std::terminate(); }},
    };
    for (const auto& c : cases) {
        PseudoTerminal pty;
        ASSERT_GE(pty.slave, 0);
        const termios before = settingsOf(pty.slave);
        // The guard is made in a child process, since the test itself must survive. The child
        // inherits the slave, and the parent keeps its own copy open, so settings and output can
        // still be read after the child has gone.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A guard whose end never comes: no destructor will run.
            alignas(TerminalMode) static unsigned char storage[sizeof(TerminalMode)];
            // Placement new into static storage makes an object whose destructor nobody calls. An
            // ordinary static guard would be destroyed by exit, and the test would then prove
            // nothing.
            new (storage) TerminalMode(pty.slave, pty.slave);
            c.leave();
        }
        int status = 0;
        // Waiting first makes sure that the child has finished restoring before the settings are
        // read. How it ended is not checked, since terminate does not end in a normal exit.
        waitpid(child, &status, 0);
        EXPECT_TRUE(sameSettings(settingsOf(pty.slave), before)) << c.name;
        const std::string written = pty.drain();
        EXPECT_NE(written.find(LEAVE_SCREEN), std::string::npos) << c.name;
    }
}

// ---- the whole program in a real terminal ----------------------------------------

namespace {

// The path of the program under test comes from the build as a macro.
const std::string binary = VERLUHE_BINARY;
const std::string closingLine = "Verluhe   1995";
constexpr auto LONG_WAIT = std::chrono::seconds(240);  // a whole show under the sanitizers on a busy machine

// A character cell of the pane as capture-pane shows it, its two halves'
// colours as 0xRRGGBB, -1 for the terminal's default.
struct PaneCell {
    // A third kind of value occurs as well: paneCells gives -2 for an indexed colour below 16,
    // which has no fixed RGB value. Neither negative value passes isBlue or isBlack.
    long upper = -1;
    long lower = -1;
};

// Reads the cells of `capture-pane -e` output, row by row. The colours in
// force carry over from one row to the next.
std::vector<std::vector<PaneCell>> paneCells(const std::string& capture)
{
    // Walks through the text once and keeps the foreground and background in force. A line feed
    // opens a new row, an escape sequence may change the colours, and any other character becomes
    // one cell in the colours that hold at that point.
    std::vector<std::vector<PaneCell>> rows(1);
    long foreground = -1, background = -1;
    const std::string& line = capture;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == '\n') {
            rows.emplace_back();
            ++at;
            continue;
        }
        std::vector<PaneCell>& cells = rows.back();
        if (line[at] == '\x1b' && at + 1 < line.size() && line[at + 1] == '[') {
            // Finds the letter that ends the sequence. Only "m" carries colours; the others are
            // stepped over. When the text breaks off inside a sequence, reading stops there.
            const std::size_t end = line.find_first_of("ABCDEFGHJKmsu", at + 2);
            if (end == std::string::npos) break;
            if (line[end] == 'm') {
                std::vector<long> numbers;
                std::string text = line.substr(at + 2, end - at - 2);
                // The bound is <= so that an empty list still gives one number: "\x1b[m" becomes a
                // single 0, which is a reset. Empty fields between semicolons count as 0 too.
                for (std::size_t from = 0; from <= text.size();) {
                    const std::size_t semicolon = std::min(text.find(';', from), text.size());
                    numbers.push_back(semicolon > from ? std::stol(text.substr(from, semicolon - from)) : 0);
                    from = semicolon + 1;
                }
                for (std::size_t i = 0; i < numbers.size(); ++i) {
                    const long n = numbers[i];
                    // 38 and 48 take the numbers after them as arguments, and i is moved past
                    // those. Without the skip, a component such as the 0 in 38;2;255;0;0 would be
                    // read as a reset.
                    if ((n == 38 || n == 48) && i + 1 < numbers.size()) {
                        long colour = -1;
                        if (numbers[i + 1] == 2 && i + 4 < numbers.size()) {
                            colour = numbers[i + 2] << 16 | numbers[i + 3] << 8 | numbers[i + 4];
                            i += 4;
                        } else if (numbers[i + 1] == 5 && i + 2 < numbers.size()) {
                            colour =
                                numbers[i + 2] >= 16 ? static_cast<long>(paletteColourRgb(static_cast<std::uint8_t>(numbers[i + 2]))) : -2;
                            i += 2;
                        }
                        (n == 38 ? foreground : background) = colour;
                    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
                        // Folds both ranges onto the indexes 0 to 15: 34 is colour 4, and 94 is 94
                        // - 90 + 8 = 12, its bright form.
                        foreground = sixteenColourRgb(static_cast<std::uint8_t>(n >= 90 ? n - 90 + 8 : n - 30));
                    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
                        background = sixteenColourRgb(static_cast<std::uint8_t>(n >= 100 ? n - 100 + 8 : n - 40));
                    } else if (n == 0) {
                        foreground = background = -1;
                    } else if (n == 39) {
                        foreground = -1;
                    } else if (n == 49) {
                        background = -1;
                    }
                }
            }
            at = end + 1;
            continue;
        }
        // The block characters take three bytes in UTF-8, and their first byte is 0xE2. Cutting
        // them out whole lets them be compared as strings and keeps one glyph to one cell.
        const std::string glyph = line.substr(at, (static_cast<unsigned char>(line[at]) >= 0xE0) ? 3 : 1);
        at += glyph.size();
        // Undoes the encoder's choice of glyph: the upper half block has the foreground on top,
        // the lower one below, and the full block in both halves. Everything else, the space
        // included, shows its background in both halves, so letters count as plain cells.
        if (glyph == "\xe2\x96\x80")
            cells.push_back({foreground, background});
        else if (glyph == "\xe2\x96\x84")
            cells.push_back({background, foreground});
        else if (glyph == "\xe2\x96\x88")
            cells.push_back({foreground, foreground});
        else
            cells.push_back({background, background});
    }
    // A line feed at the end of the capture opens a row that never gets a cell; it is dropped so
    // that the number of rows is right.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// A final line feed does not add an empty line, so the size of the result is the number of log
// lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Takes no red or green at all and a blue of at least 100, which leaves out the ramp's dark
// beginning. The test for > 0 comes first because the negative markers must not reach the shifts.
bool isBlue(long colour) { return colour > 0 && (colour >> 16) == 0 && (colour >> 8 & 0xFF) == 0 && (colour & 0xFF) >= 100; }
// Black has to have been drawn: the terminal's default background is -1 and does not count, even
// if it looks black.
bool isBlack(long colour) { return colour == 0; }

// The share of a line's cells in columns [from, to) whose both halves pass `test`.
double shareOf(const std::vector<PaneCell>& cells, std::size_t from, std::size_t to, bool (*test)(long))
{
    // A cell passes when both halves do. The sum is divided by the full width and not by the cells
    // found, so a row that is cut short scores lower and cannot pass on a few good cells.
    std::size_t passing = 0;
    for (std::size_t i = from; i < to && i < cells.size(); ++i) passing += test(cells[i].upper) && test(cells[i].lower);
    return to > from ? static_cast<double>(passing) / static_cast<double>(to - from) : 0;
}

// The picture stands: the black band over its top quarter, the blue ramp's
// foot in its bottom row (the particles and their reflections fly over both).
bool pictureStands(const std::string& capture, const PictureFit& fit)
{
    // Fewer rows than the picture needs means that it is not there yet. The check also keeps the
    // lambda below from reading past the last row.
    const std::vector<std::vector<PaneCell>> rows = paneCells(capture);
    if (rows.size() < static_cast<std::size_t>(fit.top + fit.rows)) return false;
    const auto row = [&](int r) { return rows[static_cast<std::size_t>(fit.top + r)]; };
    const auto from = static_cast<std::size_t>(fit.left), to = static_cast<std::size_t>(fit.left + fit.columns);
    double black = 0;
    // One row less than a quarter, to stay clear of the band's edge: 60 rows give 14, and the 37
    // rows of a 100 x 80 terminal give 8.
    const int bandRows = fit.rows / 4 - 1;
    // Each row adds its share divided by the number of rows, so black ends up as the mean over the
    // band. A few rows with many particles can be made up for by the others.
    for (int r = 0; r < bandRows; ++r) black += shareOf(row(r), from, to, isBlack) / bandRows;
    return black > 0.6 && shareOf(row(fit.rows - 1), from, to, isBlue) > 0.6;
}

std::string command(const std::vector<std::string>& args)
{
    // Gives one line for a shell, with the program and each argument quoted, so spaces or special
    // characters in them stay as they are.
    std::string text = shellQuoted(binary);
    for (const std::string& arg : args) text += " " + shellQuoted(arg);
    return text;
}

// A command run with its memory bounded: a program that took a huge
// terminal's picture at its word would otherwise take the machine's memory
// (a 65535 x 65535 terminal's cells are 13 GB) before it failed.
std::string withBoundedMemory(const std::string& command)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves far more address space than any bound would allow: its own bound instead.
    return "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=1024\" " + command;
#else
    // ulimit -v counts in units of 1024 bytes, so the bound is 4 GiB of address space. exec
    // replaces the shell with the program, so signals and the exit code concern the program
    // itself.
    return "sh -c " + shellQuoted("ulimit -v 4194304 && exec " + command);
#endif
}

std::vector<std::string> headlessLog(std::vector<std::string> args, const std::filesystem::path& log)
{
    // Puts the program and its fixed options in front of the caller's. The log is read after the
    // child has ended and is therefore complete.
    args.insert(args.begin(), {binary, "--headless", "--frame-log", log.string()});
    EXPECT_EQ(runChild(args).exitCode, 0);
    return lines(readWholeFile(log));
}

// The settings of `stty -a` but the first line (speed and size).
std::string settingsOnly(const std::string& sttyOutput) { return sttyOutput.substr(std::min(sttyOutput.find('\n'), sttyOutput.size())); }

// After the program: the terminal as it was, on the main screen, the cursor shown.
void expectTerminalGivenBack(const TmuxPane& pane, const std::string& what)
{
    EXPECT_EQ(settingsOnly(pane.settingsAfter()), settingsOnly(pane.settingsBefore())) << what;
    // stty's output without its first line is normally several hundred characters long. The bound
    // catches a failed stty, whose two empty results would otherwise count as equal.
    EXPECT_GT(settingsOnly(pane.settingsBefore()).size(), 100u) << what;
    // 0 is the main screen and 1 a visible cursor; a program that had not cleaned up would show "1
    // 0".
    EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "0 1\n") << what;
}

// A macro because GTEST_SKIP returns from the function it stands in. Inside a helper it would
// leave the helper, and the test would go on without tmux.
#define REQUIRE_TMUX() \
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed"

}  // namespace

// Runs the program twice, in a pane that announces 24-bit colour and in one that does not, and
// follows each run from the first picture to the closing line.
TEST(TerminalShow, DrawsThePictureInBothColourDepthsAndAKeyEndsTheFormations)
{
    REQUIRE_TMUX();
    for (const bool trueColour : {true, false}) {
        // No --terminal: with no display and a terminal on standard output it is the default.
        TmuxPane pane({160, 60, command({"--fps", "70", "--frame-log", "frames.log"}), trueColour});
        const PictureFit fit{0, 0, 160, 60};
        EXPECT_TRUE(pane.waitForPane([&](const std::string& capture) { return pictureStands(capture, fit); }, true, LONG_WAIT))
            << (trueColour ? "24-bit" : "256 colours") << "\n"
            << pane.capture(true).substr(0, 3000);
        if (!trueColour) {
            // The encoder's two background forms tell the depths apart: 48;5 is an indexed colour,
            // 48;2 a direct one. Seeing the first without the second proves that the program did
            // not send colours that the terminal had not announced.
            EXPECT_NE(pane.capture(true).find("48;5;"), std::string::npos);
            EXPECT_EQ(pane.capture(true).find("48;2;"), std::string::npos);
        }
        pane.sendKeys("Space");
        ASSERT_EQ(pane.exitCode(LONG_WAIT), 0);
        // The key ended the formation it came in and cut the rest short: the
        // show reached its end, the fade-out, through every formation.
        const std::vector<std::string> log = lines(readWholeFile(pane.file("frames.log")));
        ASSERT_FALSE(log.empty());
        // A log line begins with the frame number, a space and the formation. The three characters
        // after the first space must be "14 ", with the space ruling out a longer number.
        EXPECT_EQ(log.back().substr(log.back().find(' ') + 1, 3), "14 ");
        expectTerminalGivenBack(pane, "after a key");
        EXPECT_NE(pane.capture(false).find(closingLine), std::string::npos);
        EXPECT_NE(pane.capture(true).find("\x1b[94m" + closingLine), std::string::npos) << "bright blue";
    }
}

namespace {

// The kinds of colour the SGR sequences of a capture give cells.
struct ColourKinds {
    bool direct = false;   // 38;2 and 48;2
    bool indexed = false;  // 38;5 and 48;5
    bool basic = false;    // 30-37, 40-47, 90-97, 100-107
};

ColourKinds colourKinds(const std::string& capture)
{
    // Looks at the sequences alone and not at the cells, since the question is which forms the
    // terminal was sent. A sequence with other characters among its numbers, or with an ending
    // other than "m", is passed over.
    ColourKinds kinds;
    for (std::size_t at = capture.find("\x1b["); at != std::string::npos; at = capture.find("\x1b[", at + 2)) {
        const std::size_t end = capture.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || capture[end] != 'm') continue;
        std::vector<int> numbers;
        std::istringstream text(capture.substr(at + 2, end - at - 2));
        for (std::string number; std::getline(text, number, ';');) numbers.push_back(number.empty() ? 0 : std::stoi(number));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int n = numbers[i];
            if ((n == 38 || n == 48) && i + 1 < numbers.size()) {
                (numbers[i + 1] == 2 ? kinds.direct : kinds.indexed) = true;
                // Skips the arguments of 38 or 48: the 2 and three components, or the 5 and an
                // index. Otherwise an index such as 45 would be taken for a basic background
                // colour.
                i += numbers[i + 1] == 2 ? 4 : 2;
            } else if ((n >= 30 && n <= 37) || (n >= 40 && n <= 47) || (n >= 90 && n <= 97) || (n >= 100 && n <= 107)) {
                kinds.basic = true;
            }
        }
    }
    return kinds;
}

}  // namespace

// The colours the program draws in, as the terminal took them, for each
// pair of TERM and COLORTERM; the panes play side by side.
TEST(TerminalShow, TermAndColortermChooseTheColoursDrawnIn)
{
    REQUIRE_TMUX();
    // The panes are all started before the first is looked at, so the waiting overlaps and the
    // test takes about as long as its slowest pane.
    std::vector<std::unique_ptr<TmuxPane>> panes;
    for (const auto& c : COLOUR_DEPTH_CASES) {
        // env sets COLORTERM or removes it with -u. Removing it matters because the pane would
        // otherwise pass on whatever value it has itself.
        const std::string colorterm = c.colorterm ? "COLORTERM=" + shellQuoted(c.colorterm) : "-u COLORTERM";
        const std::string line = "env " + colorterm + " TERM=" + shellQuoted(c.term) + " " + command({"--terminal", "--fps", "35"});
        panes.push_back(std::make_unique<TmuxPane>(PaneSetup{80, 30, line, true}));
    }
    const PictureFit fit = *fitPicture({80, 30});
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const auto& c = COLOUR_DEPTH_CASES[i];
        const std::string name = std::string(c.term) + " " + (c.colorterm ? c.colorterm : "(no COLORTERM)");
        TmuxPane& pane = *panes[i];
        EXPECT_TRUE(pane.waitForPane([&](const std::string& capture) { return pictureStands(capture, fit); }, true, LONG_WAIT))
            << name << "\n"
            << pane.capture(true).substr(0, 2000);
        const ColourKinds kinds = colourKinds(pane.capture(true));
        // The three checks together demand that exactly one kind is used, the one in the table. A
        // stray sequence of another kind fails as surely as a missing one.
        EXPECT_EQ(kinds.direct, c.depth == ColourDepth::TrueColour) << name;
        EXPECT_EQ(kinds.indexed, c.depth == ColourDepth::Palette256) << name;
        EXPECT_EQ(kinds.basic, c.depth == ColourDepth::Palette16) << name;
        pane.sendKeys("C-c");
    }
    // A loop of its own, after Ctrl+C has gone to every pane, so that the programs shut down side
    // by side. 255 is the exit code for a break.
    for (std::size_t i = 0; i < panes.size(); ++i) {
        EXPECT_EQ(panes[i]->exitCode(LONG_WAIT), 255) << COLOUR_DEPTH_CASES[i].term;
        expectTerminalGivenBack(*panes[i], COLOUR_DEPTH_CASES[i].term);
    }
}

// The same scripted key must give the same frames whether the picture is drawn in a terminal or
// not at all. The key after frame 477 and the 30 frames of the fade make 507 lines, and each line
// must agree with the headless log.
TEST(TerminalShow, ScriptedRunGivesTheHeadlessFrameLog)
{
    REQUIRE_TMUX();
    TmuxPane pane({160, 60, command({"--terminal", "--fps", "0", "--press", "477", "--frame-log", "frames.log"}), false});
    ASSERT_EQ(pane.exitCode(LONG_WAIT), 0);
    const std::vector<std::string> terminal = lines(readWholeFile(pane.file("frames.log")));
    EXPECT_EQ(terminal.size(), 507u);
    EXPECT_EQ(terminal, headlessLog({"--press", "477"}, pane.file("headless.log")));
    expectTerminalGivenBack(pane, "scripted run");
}

TEST(TerminalShow, KeysTypedBeforeTheStartAreWaitingAndAnArrowIsTwoCodes)
{
    REQUIRE_TMUX();
    // The show's preparation discards two codes; a code left over cuts the show short.
    const struct {
        std::string keys;
        std::string echo;
        std::string pretype;
    } cases[] = {
        {"a Up", "a^[[A", "97,up"},  // 97, 0, 72: the scan code of Up is left
        {"x y z", "xyz", "120,121,122"},
    };
    for (const auto& c : cases) {
        // The last argument holds the program back until go() is called, so the keys are typed
        // while nothing is reading them yet.
        TmuxPane pane({160, 60, command({"--terminal", "--fps", "0", "--frame-log", "frames.log"}), true, true});
        pane.sendKeys(c.keys);
        // Echoed by the terminal: the keys are in its input queue.
        ASSERT_TRUE(pane.waitForPane([&](const std::string& text) { return text.find(c.echo) != std::string::npos; }, false,
                                     std::chrono::seconds(30)))
            << pane.capture(false);
        pane.go();
        ASSERT_EQ(pane.exitCode(LONG_WAIT), 0) << c.keys;
        // The headless run gets the same keys through --pretype. Equal logs show that keys from
        // the terminal's input queue are treated like keys already waiting in the PC's buffer.
        EXPECT_EQ(lines(readWholeFile(pane.file("frames.log"))), headlessLog({"--pretype", c.pretype}, pane.file("headless.log")))
            << c.keys;
        expectTerminalGivenBack(pane, c.keys);
        // The echo of the keys does not stand in front of the closing lines.
        const std::vector<std::string> shown = lines(pane.capture(false));
        // rfind with position 0 asks for the closing line at the very start of a row. An echo left
        // standing there would push it to the right.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& line) { return line.rfind(closingLine, 0) == 0; }))
            << c.keys << "\n"
            << pane.capture(false);
    }
}

TEST(TerminalShow, TerminalIsGivenBackOnEveryWayOut)
{
    REQUIRE_TMUX();
    // Says what the test does once the picture stands. With None the arguments or the environment
    // end the run, and the test just waits for it.
    enum class Action { None, CtrlC, CtrlBackslash, Signal };
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        Action action;
        int signal;
        int exitCode;
        std::string text;
    } cases[] = {
        {"normal end", {"--fps", "0", "--press", "477"}, {}, Action::None, 0, 0, closingLine},
        {"--max-frames", {"--fps", "0", "--max-frames", "40"}, {}, Action::None, 0, 3, "verluhe: stopped after 40 frames"},
        {"scripted break", {"--fps", "0", "--break", "30"}, {}, Action::None, 0, 255, "^C"},
        {"ctrl+c", {"--fps", "70"}, {}, Action::CtrlC, 0, 255, "^C"},
        {"SIGINT", {"--fps", "70"}, {}, Action::Signal, SIGINT, 255, "^C"},
        {"SIGTERM", {"--fps", "70"}, {}, Action::Signal, SIGTERM, 128 + SIGTERM, "terminated by signal 15"},
        {"SIGHUP", {"--fps", "70"}, {}, Action::Signal, SIGHUP, 128 + SIGHUP, "terminated by signal 1"},
        {"SIGQUIT", {"--fps", "70"}, {}, Action::Signal, SIGQUIT, 128 + SIGQUIT, "terminated by signal 3"},
        {"ctrl+\\ as SIGQUIT", {"--fps", "70"}, {}, Action::CtrlBackslash, 0, 128 + SIGQUIT, "terminated by signal 3"},
        {"out of memory", {"--fps", "0"}, {"VERLUHE_HEAP_BYTES=1000"}, Action::None, 0, 203, "Runtime error 203"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--terminal");
        std::string line = command(args);
        // The setting goes in front of the finished command line through env, so it reaches this
        // one program and not the test process.
        for (const std::string& setting : c.environment) line = "env " + shellQuoted(setting) + " " + line;
        TmuxPane pane({160, 60, line, true});
        // The run must be drawing before it is interrupted. A signal sent earlier could arrive
        // before the program has taken over the terminal, and there would be nothing to give back.
        if (c.action != Action::None) {
            const pid_t pid = pane.programPid();
            ASSERT_GT(pid, 0) << c.name;
            ASSERT_TRUE(pane.waitForPane(
                [](const std::string& capture) {
                    return pictureStands(capture, {0, 0, 160, 60});
                },
                true, LONG_WAIT))
                << c.name;
            if (c.action == Action::CtrlC) pane.sendKeys("C-c");
            if (c.action == Action::CtrlBackslash) pane.sendKeys("-H 1c");
            // Goes to the program itself and not through the terminal. SIGINT ends it like a typed
            // Ctrl+C, with 255 and ^C; the other signals give 128 plus their number, so SIGTERM
            // gives 143.
            if (c.action == Action::Signal) kill(pid, c.signal);
        }
        EXPECT_EQ(pane.exitCode(LONG_WAIT), c.exitCode) << c.name;
        expectTerminalGivenBack(pane, c.name);
        EXPECT_NE(pane.capture(false).find(c.text), std::string::npos) << c.name << "\n" << pane.capture(false);
    }
}

TEST(TerminalShow, PictureIsFittedAfreshWhenTheTerminalIsResized)
{
    REQUIRE_TMUX();
    // The run gets a memory bound because it is told of a huge size later on. If the program tried
    // to draw that size, it would fail quickly here.
    TmuxPane pane({160, 60, withBoundedMemory(command({"--terminal", "--fps", "70"})), true});
    ASSERT_TRUE(pane.waitForPane([](const std::string& capture) { return pictureStands(capture, {0, 0, 160, 60}); }, true, LONG_WAIT));
    pane.tmux("resize-window -x 100 -y 80");
    // 100 x 80 gives a picture of 98 x 37 at column 1, row 21, so both the place and the size
    // differ from the first one.
    const PictureFit fitted = *fitPicture({100, 80});
    EXPECT_TRUE(pane.waitForPane(
        [&](const std::string& capture) {
            // Nothing drawn below the fitted picture: the terminal's own background.
            const std::vector<std::vector<PaneCell>> rows = paneCells(capture);
            // Row 21 + 37 + 1 = 59, a little below the picture. Leftovers of the old, larger
            // picture would show there as cells with a drawn background, where -1 is the
            // terminal's default.
            const auto below = static_cast<std::size_t>(fitted.top + fitted.rows + 1);
            if (!pictureStands(capture, fitted)) return false;
            return rows.size() <= below ||
                   std::all_of(rows[below].begin(), rows[below].end(), [](const PaneCell& cell) { return cell.upper == -1; });
        },
        true, LONG_WAIT))
        << pane.capture(true).substr(0, 2000);
    // Told of a size too large for the picture, it says so until the size is one again.
    const std::string tty = pane.format("#{pane_tty}").substr(0, pane.format("#{pane_tty}").find('\n'));
    ASSERT_FALSE(tty.empty());
    // Sets the size on the pane's device directly and leaves tmux's own window alone. The program
    // is told 65535 x 65535, while the pane still shows 100 x 80 characters in which its message
    // can be read.
    commandOutput("stty -F " + shellQuoted(tty) + " cols 65535 rows 65535");
    EXPECT_TRUE(pane.waitForPane([](const std::string& capture) { return capture.rfind("terminal too large", 0) == 0; }, false, LONG_WAIT))
        << pane.capture(false).substr(0, 2000);
    commandOutput("stty -F " + shellQuoted(tty) + " cols 100 rows 80");
    EXPECT_TRUE(pane.waitForPane([&](const std::string& capture) { return pictureStands(capture, fitted); }, true, LONG_WAIT))
        << pane.capture(true).substr(0, 2000);
    pane.sendKeys("C-c");
    EXPECT_EQ(pane.exitCode(LONG_WAIT), 255);
    expectTerminalGivenBack(pane, "after a resize");
}

TEST(TerminalShow, CannotStartIsOneLineAndExitCodeOne)
{
    // Standard output not a terminal.
    const ChildResult notATerminal = runChild({binary, "--terminal"});
    EXPECT_EQ(notATerminal.exitCode, 1);
    EXPECT_EQ(notATerminal.err, "verluhe: standard output is not a terminal\n");

    REQUIRE_TMUX();
    // Each command must fail before the program takes over the screen. The message is looked for
    // anywhere on the pane's screen, and the terminal must come back unchanged, as after a full
    // run.
    const struct {
        const char* name;
        int columns, rows;
        std::string command;
        std::string message;
    } cases[] = {
        {"too small", 60, 14, command({"--terminal", "--record", "keep.gif"}),
         "verluhe: the terminal is too small for the picture (60 x 14 characters; it needs at least 40 x 15)"},
        // A pseudo-terminal may say any size.
        {"too large", 160, 60, "stty cols 65535 rows 65535 && " + withBoundedMemory(command({"--terminal", "--record", "keep.gif"})),
         "verluhe: the terminal is too large for the picture (65535 x 65535 characters; the picture takes at most 1280 x 480)"},
        // The terminal is not chosen to draw where the frame log goes.
        {"frame log on standard output", 160, 60, command({"--frame-log", "-"}),
         "verluhe: no graphical display, and standard output takes the frame log; try --headless"},
        // No controlling terminal and standard input elsewhere: no keyboard.
        {"no keyboard", 160, 60, "setsid -w " + command({"--terminal"}) + " </dev/null", "verluhe: cannot read the keyboard: /dev/tty: "},
        // Emacs' shell, a serial line: a terminal that follows no escapes, or does not say what it is.
        {"a dumb terminal", 160, 60, "env TERM=dumb " + command({"--terminal", "--record", "keep.gif"}),
         "verluhe: TERM=dumb names a terminal that cannot show the picture: set TERM to the terminal's type (such as "
         "TERM=xterm-256color) or try --headless"},
        {"no TERM", 160, 60, "env -u TERM " + command({"--terminal"}),
         "verluhe: TERM is not set, so the terminal's type is unknown: set TERM to the terminal's type (such as TERM=xterm-256color) or "
         "try --headless"},
        {"an empty TERM", 160, 60, "env TERM= " + command({"--terminal"}),
         "verluhe: TERM is empty, so the terminal's type is unknown: set TERM to the terminal's type (such as TERM=xterm-256color) or "
         "try --headless"},
        {"a dumb terminal, by default", 160, 60, "env TERM=dumb " + command({}),
         "verluhe: TERM=dumb names a terminal that cannot show the picture: set TERM to the terminal's type (such as "
         "TERM=xterm-256color) or try --headless"},
        {"no UTF-8", 160, 60, "env LC_ALL=C " + command({"--terminal", "--record", "keep.gif"}),
         "verluhe: the locale C does not use UTF-8, which the picture is drawn in; set a UTF-8 locale (such as LANG=C.UTF-8) or try "
         "--headless"},
    };
    for (const auto& c : cases) {
        TmuxPane pane({c.columns, c.rows, c.command, true});
        EXPECT_EQ(pane.exitCode(LONG_WAIT), 1) << c.name;
        expectTerminalGivenBack(pane, c.name);
        const std::string text = pane.capture(false);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << "\n" << text;
        EXPECT_EQ(pane.capture(true).find("\x1b[48"), std::string::npos) << c.name << ": nothing drawn";
        // The cases with --record show that the recording is not created before the terminal has
        // been accepted. For the other cases the check holds trivially.
        EXPECT_FALSE(std::filesystem::exists(pane.file("keep.gif"))) << c.name << ": nothing recorded";
    }
}

TEST(TerminalShow, AHungUpTerminalEndsTheRunAndKeepsItsFrameLog)
{
    REQUIRE_TMUX();
    const TmuxPane pane({160, 60, command({"--terminal", "--fps", "70", "--frame-log", "frames.log"}), true});
    const pid_t pid = pane.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(pane.waitForPane([](const std::string& capture) { return pictureStands(capture, {0, 0, 160, 60}); }, true, LONG_WAIT));
    const std::filesystem::path log = pane.file("frames.log");
    // Ending the server closes the master side of the pane's terminal. The pane can no longer
    // report an exit code, so the test watches the process and its log instead.
    pane.tmux("kill-server");  // the terminal goes away under the program
    const auto gone = [&] {
        // The file under /proc can no longer be read once the process is gone, which gives an
        // empty string. "Z" after the name in parentheses is a process that has ended but has not
        // been collected by its parent, and that counts as gone too.
        const std::string stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
        return stat.empty() || stat.find(") Z ") != std::string::npos;
    };
    const auto until = std::chrono::steady_clock::now() + LONG_WAIT;
    while (!gone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(gone()) << "the program still runs on a hung-up terminal";
    // Every line whole, numbered from 1 without a gap.
    const std::vector<std::string> frames = lines(readWholeFile(log));
    ASSERT_FALSE(frames.empty());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].rfind(std::to_string(i + 1) + " ", 0), 0u) << frames[i];
        // The last field is a SHA-256 in hexadecimal, 64 characters. The last space and those 64
        // make the line end at rfind(' ') + 65, so a line cut off in the middle of its hash is
        // found.
        EXPECT_EQ(frames[i].size(), frames[i].rfind(' ') + 65) << frames[i];
    }
}

TEST(TerminalShow, CtrlZStopsTheWholeJobSoThatAShellSeesItStopEvenThroughAScript)
{
    REQUIRE_TMUX();
    // An interactive shell with job control runs the program through a
    // script, which waits for it without looking for stops: only a stop of
    // the whole job (as the terminal's own Ctrl+Z) lets the shell see it,
    // note it and bring it back with fg.
    const std::string job = "sh -c " + shellQuoted(command({"--terminal", "--fps", "70"}));
    // The interactive shell goes on to echo as soon as the job stops or ends. The file stopped
    // then holds the status of the stop, and fg %1 brings the job back and waits for it. fg comes
    // last, so its status, which is the program's, becomes the exit code of the pane.
    TmuxPane pane({160, 60, "bash --norc --noprofile -ic " + shellQuoted(job + "; echo $? > stopped; fg %1 >/dev/null"), true});
    const PictureFit whole{0, 0, 160, 60};
    ASSERT_TRUE(pane.waitForPane([&](const std::string& capture) { return pictureStands(capture, whole); }, true, LONG_WAIT));
    pane.sendKeys("-H 1a");
    ASSERT_TRUE(pane.waitForFile("stopped", std::chrono::seconds(30))) << "the shell never saw the job stop";
    // A shell reports a stopped job as 128 plus the signal. SIGTSTP here, and not SIGSTOP, shows
    // which signal stopped the job.
    EXPECT_EQ(readWholeFile(pane.file("stopped")), std::to_string(128 + SIGTSTP) + "\n");
    // Brought back by fg: taken again and drawn afresh; a key ends the show as ever.
    pane.tmux("clear-history");
    EXPECT_TRUE(pane.waitForPane([&](const std::string& capture) { return pictureStands(capture, whole); }, true, LONG_WAIT));
    pane.sendKeys("Space");
    ASSERT_EQ(pane.exitCode(LONG_WAIT), 0);
    expectTerminalGivenBack(pane, "after a stop of the job");
    EXPECT_NE(pane.capture(false).find(closingLine), std::string::npos);
}

TEST(TerminalShow, AStopGivesTheTerminalBackAndAContinueTakesItAgainAndRedraws)
{
    REQUIRE_TMUX();
    // kill -TSTP, as a shell's job control sends it, and Ctrl+Z typed in the
    // terminal, as every full-screen terminal program takes it.
    const struct {
        // Both ways must look the same from outside. They differ in how they reach the program:
        // one is a signal from another process, the other a byte that raw mode delivers as an
        // ordinary key.
        const char* how;
        bool typed;
    } ways[] = {{"kill -TSTP", false}, {"ctrl+z", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        TmuxPane pane({160, 60, command({"--terminal", "--fps", "70", "--frame-log", "frames.log"}), true});
        const pid_t pid = pane.programPid();
        ASSERT_GT(pid, 0);
        const PictureFit whole{0, 0, 160, 60};
        ASSERT_TRUE(pane.waitForPane([&](const std::string& capture) { return pictureStands(capture, whole); }, true, LONG_WAIT));
        const std::string tty = pane.format("#{pane_tty}");
        const std::string settings = "stty -a -F " + tty.substr(0, tty.find('\n'));
        // The state letter follows the program's name in parentheses, and "T" means stopped by a
        // signal.
        const auto stopped = [&] { return readWholeFile("/proc/" + std::to_string(pid) + "/stat").find(") T ") != std::string::npos; };

        // The terminal as the shell left it, then stopped.
        if (way.typed) pane.sendKeys("-H 1a");
        if (!way.typed) kill(pid, SIGTSTP);
        // The terminal is looked at only after the stop is certain. Before that the program might
        // still be giving it back, and the checks below would depend on timing.
        ASSERT_TRUE(pollUntil(stopped, std::chrono::seconds(30))) << "the program did not stop";
        EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "0 1\n");
        // While the program is stopped the shell has the terminal, so the settings must already
        // equal those from before the start and not just at the very end.
        EXPECT_EQ(settingsOnly(commandOutput(settings)), settingsOnly(pane.settingsBefore()));

        // Continued: raw again, on the alternate screen, the whole picture drawn afresh over a cleared screen.
        pane.tmux("send-keys -R");
        // Together with the reset before it, this wipes what the pane shows. A picture found after
        // SIGCONT must therefore have been drawn anew in full; sending only the changes since the
        // last frame would leave gaps.
        pane.tmux("clear-history");
        kill(pid, SIGCONT);
        EXPECT_TRUE(pane.waitForPane([&](const std::string& capture) { return pictureStands(capture, whole); }, true, LONG_WAIT))
            << pane.capture(true).substr(0, 2000);
        // The reverse of the state during the stop: the alternate screen is in use again and the
        // cursor is hidden.
        EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "1 0\n");
        const std::string raw = commandOutput(settings);
        EXPECT_NE(raw.find("-icanon"), std::string::npos) << raw;
        // The space after the word matters: stty also lists settings such as -echonl, which would
        // match without it.
        EXPECT_NE(raw.find("-echo "), std::string::npos) << raw;

        // Keys are read as before, and the end gives the terminal back as ever.
        pane.sendKeys("Space");
        ASSERT_EQ(pane.exitCode(LONG_WAIT), 0);
        expectTerminalGivenBack(pane, "after a stop");
        EXPECT_NE(pane.capture(false).find(closingLine), std::string::npos);
    }
}
