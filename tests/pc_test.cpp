// The PC: keyboard buffer, text screen, DAC, mode switch, heap, exit chain,
// the key notation of the command line, its key codes and its code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "pc/code_page.h"
#include "pc/key_codes.h"
#include "pc/key_script.h"
#include "pc/machine.h"

using namespace pc;

namespace {

// Returns codes, not keys: an extended key adds two entries, 0 and then its scan code. A pending
// break also counts as waiting and makes takeKey end the program, so call this only when none is
// pending.
std::vector<int> takeAll(Pc& machine)
{
    std::vector<int> codes;
    while (keyWaiting(machine)) codes.push_back(takeKey(machine));
    return codes;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture. That is why the tests
// below hand results out through static variables. The result is the program's exit code.
int runWith(Pc& machine, void (*program)(Pc&)) { return runProgram(machine, program); }

}  // namespace

TEST(Keyboard, ExtendedKeyGivesZeroThenScanCodeAndStaysWaitingBetween)
{
    Pc machine;
    pressKey(machine.keyboard, extendedKey(72));
    pressKey(machine.keyboard, characterKey('a'));
    ASSERT_TRUE(keyWaiting(machine));
    EXPECT_EQ(takeKey(machine), 0);
    // The key is half taken here. A caller that reads 0 can rely on the scan code being ready at
    // once.
    EXPECT_TRUE(keyWaiting(machine));
    EXPECT_EQ(takeKey(machine), 72);
    EXPECT_EQ(takeKey(machine), 'a');
    EXPECT_FALSE(keyWaiting(machine));
}

TEST(Keyboard, BufferHoldsFifteenKeysAndDropsFurtherOnes)
{
    Pc machine;
    for (int i = 1; i <= 20; ++i) {
        // pressKey reports whether the key was stored: true for 1 to 15, false for 16 to 20. The
        // codes start at 1 because a character of 0 marks an extended key, which would give two
        // codes.
        EXPECT_EQ(pressKey(machine.keyboard, characterKey(static_cast<std::uint8_t>(i))), i <= 15);
    }
    const std::vector<int> codes = takeAll(machine);
    ASSERT_EQ(codes.size(), 15u);
    EXPECT_EQ(codes.front(), 1);
    // The newest keys are the ones lost; a full buffer does not overwrite its oldest.
    EXPECT_EQ(codes.back(), 15);
}

TEST(Keyboard, BreakIsWaitingAndEndsTheProgramAtTheNextTakeKey)
{
    Pc machine;
    machine.keyScript.pretyped = {characterKey('x'), extendedKey(80)};
    static bool returned;
    // Reset on each run, because a static keeps its value when the test is repeated in one
    // process.
    returned = false;
    const int code = runWith(machine, [](Pc& m) {
        pressBreak(m.keyboard);
        // If the break were not seen as waiting, the program would leave here with returned still
        // false, so the exit code check is the one that would notice.
        if (!keyWaiting(m)) return;
        takeKey(m);
        returned = true;
    });
    EXPECT_EQ(code, 255);
    EXPECT_FALSE(returned);
    const auto lines = writtenLines(machine.textScreen);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(plainText(lines[0]), "^C");
    EXPECT_FALSE(codeWaiting(machine.keyboard));  // every waiting key discarded
}

TEST(Keyboard, BreakIsActedOnAtTheNextTextWrite)
{
    Pc machine;
    const int code = runWith(machine, [](Pc& m) {
        pressBreak(m.keyboard);
        // The break is handled before any character is put on the screen, so ^C stands where the
        // text would have begun.
        writeText(m, "never shown");
    });
    EXPECT_EQ(code, 255);
    EXPECT_EQ(plainText(writtenLines(machine.textScreen).at(0)), "^C");
    // ^C is followed by a line end: the next row is blank and holds the cursor.
    EXPECT_EQ(cellAt(machine.textScreen, 1, 0).character, ' ');
    EXPECT_EQ(machine.textScreen.cursorRow, 1);
}

TEST(TextScreen, WritesWithColourAndEndLineMovesToTheNextLine)
{
    Pc machine;
    setVideoMode(machine, MODE_TEXT);
    setTextColour(machine, 9);
    writeText(machine, "AB");
    endLine(machine);
    // The colour applies to later writes only; A and B keep the attribute they were written with.
    // The low four bits hold the text colour, and the background stays 0.
    setTextColour(machine, 7);
    writeText(machine, "C");
    EXPECT_EQ(cellAt(machine.textScreen, 0, 0), (TextCell{'A', 0x09}));
    EXPECT_EQ(cellAt(machine.textScreen, 0, 1), (TextCell{'B', 0x09}));
    EXPECT_EQ(cellAt(machine.textScreen, 1, 0), (TextCell{'C', 0x07}));
    EXPECT_EQ(machine.textScreen.cursorRow, 1);
    EXPECT_EQ(machine.textScreen.cursorColumn, 1);
}

TEST(TextScreen, ScrollsAtTheBottomAndWrapsAtTheRightEdge)
{
    TextScreen screen;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        // Rows get the letters a to y, one each. The first 24 line ends only move the cursor down;
        // the 25th scrolls.
        putText(screen, std::string(1, static_cast<char>('a' + row)));
        newLine(screen);
    }
    // 25 line ends from the top: the first line has scrolled away.
    EXPECT_EQ(cellAt(screen, 0, 0).character, 'b');
    EXPECT_EQ(cellAt(screen, TEXT_ROWS - 2, 0).character, 'y');
    // The row that scrolling opens at the bottom is blanked, not left with a copy of the old one.
    EXPECT_EQ(cellAt(screen, TEXT_ROWS - 1, 0).character, ' ');
    EXPECT_EQ(screen.cursorRow, TEXT_ROWS - 1);

    // One character more than a row holds: the full row scrolls up to the last but one, and the
    // extra w lands in column 0 of the bottom row.
    putText(screen, std::string(TEXT_COLUMNS + 1, 'w'));
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_EQ(cellAt(screen, TEXT_ROWS - 2, TEXT_COLUMNS - 1).character, 'w');
    EXPECT_EQ(cellAt(screen, TEXT_ROWS - 1, 0).character, 'w');
}

TEST(Vga, DataPortWritesRedGreenBlueThenMovesToTheNextEntry)
{
    Pc machine;
    writePort(machine, DAC_WRITE_INDEX_PORT, 255);
    // Three writes make one entry, so six fill two, starting at the last of the 256. The value 70
    // is over the six-bit limit of 63 and is kept as 6.
    for (const std::uint8_t value : {1, 2, 3, 4, 5, 70}) writePort(machine, DAC_DATA_PORT, value);
    EXPECT_EQ(machine.vga.dac[255], (DacColour{1, 2, 3}));
    // The index wraps to 0, and the DAC keeps six bits of each intensity.
    EXPECT_EQ(machine.vga.dac[0], (DacColour{4, 5, 70 & 63}));
}

// The palette is sampled where its pattern shows: the first sixteen colours, the ends of the grey
// ramp at 16 and 31, then a wheel of hues from 32 in steps of four (blue, magenta, red, yellow,
// green, cyan), and black at the end.
TEST(Vga, ModeSwitchClearsDisplayMemoryAndLoadsTheDefaultPalette)
{
    Pc machine;
    // Memory and palette are dirtied first, so that a switch that leaves either alone cannot pass.
    machine.vga.displayMemory.fill(7);
    machine.vga.dac[0] = {9, 9, 9};
    setVideoMode(machine, MODE_GRAPHICS);
    EXPECT_EQ(machine.vga.mode, MODE_GRAPHICS);
    EXPECT_EQ(std::count(machine.vga.displayMemory.begin(), machine.vga.displayMemory.end(), 0), DISPLAY_BYTES);
    // clang-format off
    const struct { int index; DacColour colour; } expected[] = {
        {0, {0, 0, 0}},     {1, {0, 0, 42}},    {6, {42, 21, 0}},  {7, {42, 42, 42}},
        {9, {21, 21, 63}},  {15, {63, 63, 63}}, {16, {0, 0, 0}},   {31, {63, 63, 63}},
        {32, {0, 0, 63}},   {36, {63, 0, 63}},  {40, {63, 0, 0}},  {44, {63, 63, 0}},
        {48, {0, 63, 0}},   {52, {0, 63, 63}},  {104, {0, 0, 28}}, {247, {11, 12, 16}},
        {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    // clang-format on
    for (const auto& [index, colour] : expected) EXPECT_EQ(machine.vga.dac[static_cast<std::size_t>(index)], colour) << index;
}

TEST(Vga, SwitchToTextClearsTheTextScreenAndHomesTheCursor)
{
    Pc machine;
    putText(machine.textScreen, "left over");
    // Moves the cursor off the top row, so that homing it is tested as well as clearing the cells.
    newLine(machine.textScreen);
    setVideoMode(machine, MODE_TEXT);
    EXPECT_EQ(cellAt(machine.textScreen, 0, 0), TextCell{});
    EXPECT_EQ(machine.textScreen.cursorRow, 0);
    EXPECT_EQ(machine.textScreen.cursorColumn, 0);
}

TEST(Heap, HandsOutBlocksWithinItsCapacityAndTakesThemBack)
{
    Heap heap;
    heap.capacity = 100;
    std::uint8_t* first = allocateBlock(heap, 60);
    ASSERT_NE(first, nullptr);
    first[59] = 1;  // the whole block is the caller's
    // One byte more than the 40 left. The refusal must cost nothing, since the next request takes
    // exactly those 40.
    EXPECT_EQ(allocateBlock(heap, 41), nullptr);
    std::uint8_t* second = allocateBlock(heap, 40);
    ASSERT_NE(second, nullptr);
    freeBlock(heap, first);
    // freeBlock is given no size, so the heap has to know each block's own: 100 less 60 leaves 40.
    EXPECT_EQ(heap.used, 40u);
    EXPECT_NE(allocateBlock(heap, 60), nullptr);
}

TEST(Heap, FreshBlocksHoldLeftoversNotZeros)
{
    Heap heap;
    const std::size_t size = 64001;
    const std::uint8_t* block = allocateBlock(heap, size);
    ASSERT_NE(block, nullptr);
    const auto zeros = std::count(block, block + size, std::uint8_t{0});
    // Chance gives about 64,001 / 256 = 250 zeros, and the limit is 1,000: wide enough for any
    // fair spread, yet far below a cleared block.
    EXPECT_LT(zeros, static_cast<long>(size / 64));  // no more zeros than chance gives
    // The same leftovers in every run, so that runs repeat.
    Heap again;
    EXPECT_TRUE(std::equal(block, block + size, allocateBlock(again, size)));
}

TEST(Heap, LeftoversAreTheTopBytesOfOneCongruentialStepAByte)
{
    // Every block starts the sequence afresh, whatever its length: the
    // leftovers that the show's first frames may show.
    for (const std::size_t size : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 64001u, 65535u, 65536u, 65537u, 200000u}) {
        SCOPED_TRACE(size);
        Heap heap;
        const std::uint8_t* block = allocateBlock(heap, size);
        std::uint32_t state = 0x2F6B1D35u;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Unsigned arithmetic wraps at 2^32, which is the modulus meant here. The step comes
            // before the byte is taken, so the first byte belongs to the stepped state, not to the
            // seed.
            state = state * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a sequence repeat after short
            // periods; the lowest byte alone repeats within 256 steps. Mismatches are counted, so
            // a wrong block gives one failure instead of one a byte.
            differing += block[i] != static_cast<std::uint8_t>(state >> 24);
        }
        EXPECT_EQ(differing, 0u);
    }
}

TEST(ExitChain, RunsTheLatestHandlerFirstAndEachPassesControlOn)
{
    Pc machine;
    static std::vector<std::string>* calls;
    std::vector<std::string> order;
    // Pointed at this run's vector before the program starts; the handlers reach it only through
    // the static pointer.
    calls = &order;
    const int code = runWith(machine, [](Pc& m) {
        m.exitHandlerSlot = [] { calls->push_back("first"); };
        // The usual way to join the chain: keep the handler found in the slot, install your own,
        // and put the kept one back when yours runs. A handler that does not put it back cuts off
        // the earlier ones.
        ExitHandler saved = std::move(m.exitHandlerSlot);
        m.exitHandlerSlot = [&m, saved] {
            calls->push_back("second");
            m.exitHandlerSlot = saved;
        };
        endProgram(m, 42);
    });
    EXPECT_EQ(code, 42);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    // The first handler does not touch the slot, so the slot must be emptied before a handler is
    // called. Emptying it afterwards would lose the handler that the second one puts back.
    EXPECT_FALSE(machine.exitHandlerSlot);
}

TEST(RuntimeError, WritesTheLineAfterTheChainAndEndsWithTheCode)
{
    Pc machine;
    static bool chainRan;
    chainRan = false;
    const int code = runWith(machine, [](Pc& m) {
        m.exitHandlerSlot = [] { chainRan = true; };
        runtimeError(m, 203, "here");
    });
    EXPECT_EQ(code, 203);
    EXPECT_TRUE(chainRan);
    // The number passed to runtimeError serves both as the exit code and in the message, and the
    // text passed with it names the place.
    EXPECT_EQ(plainText(writtenLines(machine.textScreen).at(0)), "Runtime error 203 at here.");
}

// A key is a character and a scan code, and a character of 0 marks an extended key. That is why
// plain codes run from 1 to 255 and 0 is refused. Names must match in case, and anything left over
// after a number, as in 12a, refuses the whole text.
TEST(KeyNotation, ParsesCodesExtendedKeysAndNames)
{
    // clang-format off
    const struct { const char* text; std::optional<Key> key; } cases[] = {
        {"32", Key{32, 0}},     {"1", Key{1, 0}},       {"255", Key{255, 0}},
        {"ext:72", Key{0, 72}}, {"space", Key{32, 0}},  {"enter", Key{13, 0}},
        {"esc", Key{27, 0}},    {"up", Key{0, 72}},     {"down", Key{0, 80}},
        {"left", Key{0, 75}},   {"right", Key{0, 77}},
        {"0", std::nullopt},    {"256", std::nullopt},  {"-1", std::nullopt},
        {"ext:", std::nullopt}, {"ext:0", std::nullopt}, {"ext:300", std::nullopt},
        {"", std::nullopt},     {"Space", std::nullopt}, {"12a", std::nullopt},
    };
    // clang-format on
    for (const auto& [text, key] : cases) EXPECT_EQ(parseKey(text), key) << text;
}

TEST(KeyNotation, ParsesListsAndPresses)
{
    EXPECT_EQ(parseKeyList("space,ext:59,65"), (std::vector<Key>{{32, 0}, {0, 59}, {65, 0}}));
    // One empty item refuses the whole list; the good keys around it are not returned.
    EXPECT_EQ(parseKeyList("space,,65"), std::nullopt);
    // A number without a key presses the space. With a colon the key must follow, and the number
    // must be at least 1.
    EXPECT_EQ(parsePress("477"), (std::pair<long, Key>{477, {32, 0}}));
    EXPECT_EQ(parsePress("5:esc"), (std::pair<long, Key>{5, {27, 0}}));
    EXPECT_EQ(parsePress("0"), std::nullopt);
    EXPECT_EQ(parsePress("5:"), std::nullopt);
    EXPECT_EQ(parsePress("x:space"), std::nullopt);
    EXPECT_EQ(parseFrameNumber("12"), 12);
    EXPECT_EQ(parseFrameNumber("-3"), std::nullopt);
}

// Code page 437 both ways: every code shows a glyph of its own (code 0 a
// blank, as the space does), and only the printable ones type back.
TEST(CodePage, EveryCodeShowsItsGlyphAndThePrintableOnesTypeBack)
{
    const std::vector<std::pair<int, char32_t>> glyphs = {
        {0, U' '},  {1, U'☺'},  {3, U'♥'},   {7, U'•'},   {13, U'♪'},  {24, U'↑'},  {27, U'←'},
        {31, U'▼'}, {65, U'A'}, {127, U'⌂'}, {128, U'Ç'}, {176, U'░'}, {225, U'ß'}, {255, U'\u00A0'},
    };
    for (const auto& [code, glyph] : glyphs) EXPECT_EQ(codePageGlyph(static_cast<std::uint8_t>(code)), glyph) << code;

    std::set<char32_t> seen;
    // Starts at 1 because code 0 shows the same blank as the space and would count as a duplicate
    // of 32. Code 255 passes, its no-break space being a different character.
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = codePageGlyph(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shows the glyph of another";
        // The glyphs of 1 to 31 and of 127 can be shown but not typed: looking them up gives 0,
        // the answer for no code.
        const bool typed = code >= 32 && code != 127;
        EXPECT_EQ(codePage437(glyph), typed ? code : 0) << code;
    }
    EXPECT_EQ(codePage437(U'€'), 0);
    // This character needs more than 16 bits, so a lookup that shortened it would be caught.
    EXPECT_EQ(codePage437(U'😀'), 0);
}

// Alt with a letter or digit: the scan code of the key's place, row by row.
TEST(KeyCodes, AltWithALetterOrDigitGivesItsPlacesScanCode)
{
    // The ends of each row fix the codes between them: q to p are the ten codes 16 to 25, a to l
    // the nine from 30, z to m the seven from 44. The digits follow the keyboard, so 0 comes after
    // 9. Capitals and other characters give 0.
    const std::vector<std::pair<char, int>> cases = {
        {'q', 16},  {'p', 25},  {'a', 30}, {'l', 38}, {'z', 44}, {'m', 50}, {'1', 120},
        {'9', 128}, {'0', 129}, {'A', 0},  {'-', 0},  {' ', 0},  {'\0', 0},
    };
    for (const auto& [key, scanCode] : cases) EXPECT_EQ(altScanCode(key), scanCode) << key;
}
