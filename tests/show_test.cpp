// The whole show, run in-process: frame counts of the formations, the key
// rules across formations, the palettes, the closing lines and the exit codes.
#include <gtest/gtest.h>

#include <algorithm>

#include "projection/particle_colours.h"
#include "show/entry.h"
#include "show_run.h"

// The show's rooms (show/, particles/, projection/, display/) are what these test.
using namespace show;

namespace {

// Plays the show in-process with scripted keys and checks the ShowRun that comes back. Keys are
// pressed after given frame numbers, so the expected counts are arithmetic on the lengths below,
// which add up to 437 frames for formations 1 to 12. Formation 13, the flicker, lasts until a key
// or a frame limit ends it, and formation 14 is the fade of at most 30 frames. The helpers turn a
// run into counts per formation or check the text screen it leaves behind.
const std::vector<long> framesWithoutKeys = {22, 18, 11, 100, 15, 13, 17, 15, 18, 175, 15, 18};
// The twelve lengths above sum to 437, so the flicker begins one frame later. A change to one of
// those lengths has to move this value and the key frames 477, 478, 490 and 507 used below.
constexpr long FLICKER_START = 438;  // the first frame of formation 13 without keys

std::vector<long> framesPerFormation(const ShowRun& run)
{
    // Index 0 holds formation 1, so counts[12] is the flicker and counts[13] the fade.
    std::vector<long> counts;
    for (int formation = 1; formation <= 14; ++formation) counts.push_back(run.framesOf(formation));
    return counts;
}

// Takes its vector by value, so the shared framesWithoutKeys stays as it is while the copy gains
// the entries for formations 13 and 14.
std::vector<long> withTail(std::vector<long> counts, long flicker, long fade)
{
    counts.push_back(flicker);
    counts.push_back(fade);
    return counts;
}

void expectClosingScreen(const ShowRun& run)
{
    // The closing line has 14 characters, so columns 0 to 13 are compared with their attribute
    // 0x09 and the columns after it by character alone.
    const pc::TextScreen& screen = run.textScreen;
    const std::string line = "Verluhe   1995";
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) {
        const pc::TextCell& cell = pc::cellAt(screen, 0, column);
        if (column < static_cast<int>(line.size())) {
            EXPECT_EQ(cell, (pc::TextCell{line[static_cast<std::size_t>(column)], 0x09})) << column;
        } else {
            EXPECT_EQ(cell.character, ' ');
        }
    }
    for (int row = 1; row < pc::TEXT_ROWS; ++row) EXPECT_EQ(pc::cellAt(screen, row, 0).character, ' ');
    EXPECT_EQ(screen.cursorRow, 3);
    EXPECT_EQ(screen.cursorColumn, 0);
    const auto lines = pc::writtenLines(screen);
    // The lines are indexed next, so a wrong count must stop here. ASSERT leaves just this helper;
    // the calling test goes on.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(pc::plainText(lines[0]), line);
    EXPECT_TRUE(lines[1].empty());
    EXPECT_TRUE(lines[2].empty());
}

}  // namespace

TEST(Show, WithoutAKeyTheFlickerNeverEnds)
{
    const ShowRun run = runShow(bounded(3000));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.stopMessage, "stopped after 3000 frames");
    std::vector<long> counts = framesPerFormation(run);
    EXPECT_EQ(std::vector<long>(counts.begin(), counts.begin() + 12), framesWithoutKeys);
    // The flicker takes what the limit leaves after the first 437 frames: 3000 - 437 = 2563.
    EXPECT_EQ(counts[12], 3000 - (FLICKER_START - 1));
    EXPECT_EQ(counts[13], 0);
    EXPECT_EQ(run.heapUsedAtEnd, 0u);  // the chain returned the frame blocks
    EXPECT_TRUE(run.exitSlotEmptyAtEnd);
}

TEST(Show, AKeyDuringTheFlickerEndsItAndTheFadeRunsThirtyFrames)
{
    const ShowRun run = runShow(pressedAfter(477));
    EXPECT_EQ(run.exitCode, 0);
    // The flicker runs from frame 438 to the key after 477, which is 40 frames; the fade follows
    // as frames 478 to 507.
    EXPECT_EQ(framesPerFormation(run), withTail(framesWithoutKeys, 40, 30));
    expectClosingScreen(run);
    EXPECT_EQ(run.heapUsedAtEnd, 0u);
}

TEST(Show, AKeyEarlyCutsEveryLaterFormationToOneFrameUpToTheFlicker)
{
    // Frame 30 is in formation 2 (frames 23-40 without keys).
    const ShowRun run = runShow(pressedAfter(30));
    EXPECT_EQ(run.exitCode, 0);
    // Formation 2 ends with the key: frames 23 to 30 are 8. Formations 3 to 13 then last one frame
    // each, while the fade still plays its full 30.
    EXPECT_EQ(framesPerFormation(run), (std::vector<long>{22, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30}));
    expectClosingScreen(run);
}

TEST(Show, PretypedKeysBeyondTheFirstTwoCodesEndTheFirstFormation)
{
    const struct {
        std::vector<pc::Key> keys;
        long firstFormation;
    } cases[] = {
        {{pc::characterKey(32), pc::characterKey(32)}, 22},  // both discarded
        {{pc::extendedKey(72)}, 22},                         // one extended key is two codes
        {{pc::characterKey(32), pc::characterKey(32), pc::characterKey(32)}, 1},
        {{pc::characterKey(65), pc::extendedKey(59)}, 1},  // the scan code is left waiting
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.keyScript.pretyped = c.keys;
        // When both codes are discarded, no key is left to end the flicker, so the run needs a
        // limit. 600 is well past formation 1, the one checked in those cases.
        setup.maxFrames = 600;
        const ShowRun run = runShow(setup);
        EXPECT_EQ(run.framesOf(1), c.firstFormation) << c.keys.size();
        if (c.firstFormation == 1) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(framesPerFormation(run), (std::vector<long>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30}));
        }
    }
}

TEST(Show, AKeyDuringTheFadeEndsItAndIsThrownAwayAtShutdown)
{
    RunSetup setup;
    setup.keyScript = pressAfter(477);
    // An extended key is two codes and Enter is one, so more than a single code is waiting when
    // the fade ends.
    setup.keyScript.presses.emplace(490, pc::extendedKey(80));
    setup.keyScript.presses.emplace(490, pc::characterKey(13));
    const ShowRun run = runShow(setup);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.framesOf(14), 13);  // frames 478-490
    expectClosingScreen(run);
    EXPECT_FALSE(run.keyWaitingAtEnd);  // taken at shutdown, never left for the shell
}

TEST(Show, CtrlBreakEndsWithCaretCAtTheFlickerWithoutAnotherModeSwitch)
{
    RunSetup setup;
    setup.keyScript.breaks.insert(100);
    const ShowRun run = runShow(setup);
    EXPECT_EQ(run.exitCode, 255);
    // The zero key ends formation 4 and cuts the rest short; the flicker takes it.
    EXPECT_EQ(run.frames.size(), 100u + 9);
    // Frame 100 lies in formation 4 (frames 52 to 151). Formations 5 to 13 add one frame each,
    // which makes the 9, and the run ends in 13 without reaching the fade.
    EXPECT_EQ(run.frames.back().formation, 13);
    const auto lines = pc::writtenLines(run.textScreen);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(pc::plainText(lines[0]), "^C");
    EXPECT_EQ(run.heapUsedAtEnd, 0u);
    // The break ends the program where it is: the display stays in the show's mode.
    EXPECT_EQ(run.videoModeAtEnd, pc::MODE_GRAPHICS);
    EXPECT_FALSE(run.keyWaitingAtEnd);
}

TEST(Show, CtrlBreakInTheFadeOrAfterItsLastFrameEndsAtShutdownInTextMode)
{
    const struct {
        const char* when;
        long breakAfter;
        long frames;
    } cases[] = {
        {"during the fade-out", 490, 490},   // the zero key ends the fade
        {"after the last frame", 507, 507},  // the fade ends anyway; shutdown takes the key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        RunSetup setup = pressedAfter(477);
        setup.keyScript.breaks.insert(c.breakAfter);
        const ShowRun run = runShow(setup);
        EXPECT_EQ(run.exitCode, 255);
        // The fade's last frame is 477 + 30 = 507, so the second break arrives when no frame is
        // left to draw.
        EXPECT_EQ(static_cast<long>(run.frames.size()), c.frames);
        // Shutdown had switched to text mode; emptying the buffer met the break.
        EXPECT_EQ(run.videoModeAtEnd, pc::MODE_TEXT);
        const auto lines = pc::writtenLines(run.textScreen);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(pc::plainText(lines[0]), "^C");  // and no closing line
        EXPECT_EQ(run.textScreen.cursorRow, 1);
        EXPECT_EQ(run.textScreen.cursorColumn, 0);
        EXPECT_EQ(run.heapUsedAtEnd, 0u);
        EXPECT_FALSE(run.keyWaitingAtEnd);
    }
}

TEST(Show, OutOfMemoryStopsWithRuntimeError203BeforeAnythingIsDrawn)
{
    // 128001 is one less than the capacity that succeeds at the end of this test, so the two
    // together pin the exact limit.
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{64001}, std::size_t{128001}}) {
        RunSetup setup;
        setup.heapCapacity = capacity;
        const ShowRun run = runShow(setup);
        EXPECT_EQ(run.exitCode, 203) << capacity;
        EXPECT_TRUE(run.frames.empty());
        const auto lines = pc::writtenLines(run.textScreen);
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 tests for a prefix. What follows "at" is left open, apart from the
        // closing full stop.
        EXPECT_EQ(pc::plainText(lines[0]).rfind("Runtime error 203 at ", 0), 0u);
        EXPECT_EQ(pc::plainText(lines[0]).back(), '.');
    }
    EXPECT_EQ(runShow(withHeap(pressedAfter(477), 128002)).exitCode, 0);
}

TEST(Show, PalettesOfTheWhiteBannerFlickerAndFade)
{
    std::vector<pc::Palette> palettes;
    std::vector<int> formations;
    RunSetup setup;
    setup.keyScript = pressAfter(477);
    // The probe records palette and formation together, so one index means the same frame in both
    // vectors. They are captured by reference and outlive the run.
    setup.probe = [&](const pc::Pc& pc) {
        palettes.push_back(pc.vga.dac);
        formations.push_back(pc.formation);
    };
    runShow(setup);
    using C = pc::DacColour;
    const auto slots = [&](std::size_t frame) {
        const pc::Palette& p = palettes[frame];
        return std::vector<C>{p[10], p[11], p[12], p[13], p[14]};
    };
    const C reflectionCentre{10, 10, 43};
    EXPECT_EQ(slots(0), (std::vector<C>{{40, 40, 63}, {20, 20, 53}, {0, 0, 43}, {5, 5, 30}, reflectionCentre}));
    // The index of the first frame of formation 12, used to look up that frame's palette.
    const std::size_t white = static_cast<std::size_t>(std::find(formations.begin(), formations.end(), 12) - formations.begin());
    EXPECT_EQ(slots(white), (std::vector<C>{{63, 63, 63}, {40, 40, 40}, {30, 30, 30}, {10, 10, 10}, reflectionCentre}));
    const std::vector<std::vector<C>> tints = {
        {{40, 40, 63}, {30, 30, 40}, {20, 20, 30}, {10, 10, 10}, reflectionCentre},
        {{40, 63, 40}, {30, 40, 30}, {20, 30, 20}, {10, 10, 10}, reflectionCentre},
        {{63, 40, 40}, {40, 30, 30}, {30, 20, 20}, {10, 10, 10}, reflectionCentre},
    };
    std::vector<int> seen(3, 0);
    for (std::size_t f = 0; f < formations.size(); ++f) {
        if (formations[f] != 13) continue;
        const auto found = std::find(tints.begin(), tints.end(), slots(f));
        ASSERT_NE(found, tints.end()) << f;
        ++seen[static_cast<std::size_t>(found - tints.begin())];
    }
    // Each of the three tints must turn up at least once within the 40 flicker frames; their order
    // is not fixed here.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n > 0; }));
    const std::size_t fade = static_cast<std::size_t>(std::find(formations.begin(), formations.end(), 14) - formations.begin());
    EXPECT_EQ(slots(fade), (std::vector<C>{{63, 63, 63}, {31, 31, 31}, {21, 21, 21}, {15, 15, 15}, reflectionCentre}));
    // The expected levels fit 63 - 2n for frame n of the fade, divided by 1, 2, 3 and 4 and
    // rounded down: n = 15 gives 33, 16, 11, 8, and the last frame, n = 29, gives 5, 2, 1, 1.
    EXPECT_EQ(slots(fade + 15), (std::vector<C>{{33, 33, 33}, {16, 16, 16}, {11, 11, 11}, {8, 8, 8}, reflectionCentre}));
    EXPECT_EQ(slots(palettes.size() - 1), (std::vector<C>{{5, 5, 5}, {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, reflectionCentre}));
}

TEST(Show, TheSameKeysGiveTheSameFramesAndTheFlickerLengthMovesTheFade)
{
    const ShowRun first = runShow(hashed(pressedAfter(477)));
    const ShowRun again = runShow(hashed(pressedAfter(477)));
    EXPECT_EQ(first.logLines(), again.logLines());
    const ShowRun longer = runShow(hashed(pressedAfter(478)));
    // One more flicker frame must change the final picture, although both fades have the same
    // length.
    EXPECT_NE(first.frames.back().hash, longer.frames.back().hash);
}

TEST(Show, AFadeScatterThatReachesBelowTheFrameWritesNothingOutsideTheBlock)
{
    // With the key after frame 8,820 the fade-out sends particle 246 to height
    // 30, radius 147, angle 81: its reflection's lower arm falls on row 200,
    // column 182, past the block. The sanitizer build checks every store.
    const ShowRun run = runShow(pressedAfter(8820));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.framesOf(14), 30);
}
