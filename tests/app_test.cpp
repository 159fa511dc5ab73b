// The program as a user runs it: the command line, exit codes, what it
// prints, and frame logs of scripted runs against the golden logs.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/heap_setting.h"
#include "child_process.h"
#include "pc/heap.h"

namespace {

const std::string binary = VERLUHE_BINARY;
const std::filesystem::path goldenDir = VERLUHE_GOLDEN_DIR;

ChildResult verluhe(std::vector<std::string> args, const std::vector<std::string>& environment = {})
{
    args.insert(args.begin(), binary);
    return runChild(args, environment);
}

std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

const std::string closingLines = "Verluhe   1995\n\n\n";

}  // namespace

TEST(CommandLine, BadOptionsAndValuesGiveOneLineNamingThemAndExitCodeTwo)
{
    const struct { std::vector<std::string> args; std::string named; } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--fps", "fast"}, "--fps"},
        {{"--fps", "-1"}, "--fps"},
        {{"--press", "0"}, "--press"},
        {{"--press", "5:nokey"}, "--press"},
        {{"--pretype", "space,,13"}, "--pretype"},
        {{"--break", "x"}, "--break"},
        {{"--max-frames", "0"}, "--max-frames"},
        {{"--window", "--headless"}, "--"},
        {{"--screenshot", "12"}, "--screenshot"},
        {{"--screenshot", "12:shot.bmp"}, "--screenshot"},
        {{"--record", "show.avi"}, "--record"},
        {{"--record", "frames/%s.png"}, "--record"},
        {{"--frame-log"}, "--frame-log"},
        {{"--flicker", "0"}, "--flicker"},
        {{"--flicker", "soon"}, "--flicker"},
        {{"--window-id", "12q"}, "--window-id"},
        {{"--window-id", "0"}, "--window-id"},
        {{"--window-id", "0x"}, "--window-id"},
        {{"--window-id", "-5"}, "--window-id"},
        {{"--root", "--window"}, "--"},
        {{"--root", "--window-id", "5"}, "--"},
    };
    for (const auto& c : cases) {
        const ChildResult result = verluhe(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args[0];
        EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(CommandLine, HelpAndVersion)
{
    const ChildResult help = verluhe({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--window", "--terminal", "--headless", "--fps", "--pretype", "--press", "--break", "--frame-log", "--max-frames", "--record"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const ChildResult version = verluhe({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("verluhe ") + VERLUHE_VERSION + "\n");  // the project's version, written once
}

TEST(CommandLine, HeapSettingIsAPlainDecimalNumberOfBytes)
{
    const struct {
        const char* setting;
        std::optional<std::size_t> capacity;
    } cases[] = {
        {nullptr, pc::DEFAULT_HEAP_CAPACITY},
        {"", pc::DEFAULT_HEAP_CAPACITY},
        {"0", 0},
        {"128002", 128002},
        {"18446744073709551615", static_cast<std::size_t>(18446744073709551615ull)},
        {"18446744073709551616", std::nullopt},  // beyond 64 bits
        {"-5", std::nullopt},
        {" -5", std::nullopt},  // a sign after a space would wrap round to a huge heap
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5k", std::nullopt},
        {"lots", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::heapCapacitySetting(c.setting), c.capacity) << (c.setting ? c.setting : "(unset)");
}

TEST(Headless, AKeyInTheFlickerPlaysTheWholeShowAndPrintsTheClosingLines)
{
    const ChildResult result = verluhe({"--headless", "--press", "477"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, closingLines);
    for (const char* count : {"formation 1: 22 frames", "formation 4: 100 frames", "formation 10: 175 frames", "formation 13: 40 frames", "formation 14: 30 frames"}) {
        EXPECT_NE(result.err.find(count), std::string::npos) << count;
    }
}

TEST(Headless, EndingsAndTheirExitCodes)
{
    const ChildResult bounded = verluhe({"--headless", "--max-frames", "50"});
    EXPECT_EQ(bounded.exitCode, 3);
    EXPECT_NE(bounded.err.find("stopped after 50 frames"), std::string::npos);
    EXPECT_TRUE(bounded.out.empty());

    const ChildResult unbounded = verluhe({"--headless"});
    EXPECT_EQ(unbounded.exitCode, 3);
    EXPECT_NE(unbounded.err.find("stopped after 100000 frames"), std::string::npos);

    const ChildResult broken = verluhe({"--headless", "--break", "100"});
    EXPECT_EQ(broken.exitCode, 255);
    EXPECT_EQ(broken.out, "^C\n");

    const ChildResult noMemory = verluhe({"--headless"}, {"VERLUHE_HEAP_BYTES=100000"});
    EXPECT_EQ(noMemory.exitCode, 203);
    EXPECT_EQ(noMemory.out.rfind("Runtime error 203 at ", 0), 0u);
    EXPECT_EQ(lineCount(noMemory.out), 1u);

    const ChildResult badSetting = verluhe({"--headless"}, {"VERLUHE_HEAP_BYTES=lots"});
    EXPECT_EQ(badSetting.exitCode, 2);
}

TEST(Headless, ALoopShowsTheClosingLinesOnlyAtTheRealEnd)
{
    // Three rounds and a break in the fourth: the closing lines of the first three are never shown.
    const ChildResult broken = verluhe({"--headless", "--loop", "--flicker", "1", "--break", "1700"});
    EXPECT_EQ(broken.exitCode, 255);
    EXPECT_EQ(broken.out, "^C\n");
    // 3 x 70, and one frame of each formation after the break, which ends every one at once.
    EXPECT_NE(broken.err.find("formation 13: 211 frames"), std::string::npos) << broken.err;

    const ChildResult bounded = verluhe({"--headless", "--loop", "--max-frames", "5000"});
    EXPECT_EQ(bounded.exitCode, 3);
    EXPECT_EQ(bounded.out, "");
    // By default 15 s as 70.086 frames a second: 1051 frames, three times, and 9 of the fourth.
    EXPECT_NE(bounded.err.find("formation 13: 3162 frames"), std::string::npos) << bounded.err;
}

TEST(Headless, TheFlickerRunsItsSecondsAtThePaceInForce)
{
    const struct {
        std::vector<std::string> args;
        std::string flickerFrames;
    } cases[] = {
        {{"--flicker", "1"}, "70"},                  // unpaced: counted as 70.086 a second
        {{"--flicker", "0.1"}, "7"},
        {{"--flicker", "0.1", "--fps", "700"}, "70"},  // paced: the pace asked for
        {{"--flicker", "0.001"}, "1"},               // at least one frame
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult result = verluhe(args);
        EXPECT_EQ(result.exitCode, 0) << c.args[1];
        EXPECT_EQ(result.out, closingLines);  // without a loop the one show ends
        EXPECT_NE(result.err.find("formation 13: " + c.flickerFrames + " frames\n"), std::string::npos) << c.args[1] << "\n" << result.err;
    }
}

TEST(Headless, WithoutADisplayOrTerminalTheDefaultSaysSo)
{
    const ChildResult result = verluhe({"--press", "477"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(lineCount(result.err), 1u);
    EXPECT_NE(result.err.find("--headless"), std::string::npos);
}

TEST(Headless, SignalsEndTheRunThroughTheProgramsOwnPath)
{
    {
        Child child({binary, "--headless", "--fps", "70"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        child.signal(SIGINT);
        const ChildResult result = child.wait();
        EXPECT_EQ(result.exitCode, 255);  // a Ctrl-Break: the flicker takes the zero key
        EXPECT_EQ(result.out, "^C\n");
    }
    {
        Child child({binary, "--headless", "--fps", "70"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        child.signal(SIGTERM);
        const ChildResult result = child.wait();
        EXPECT_EQ(result.exitCode, 128 + SIGTERM);
        EXPECT_NE(result.err.find("terminated"), std::string::npos);
    }
}

TEST(FrameLog, AnUnwritableLogIsReportedBeforeTheShowStarts)
{
    const ChildResult result = verluhe({"--headless", "--press", "477", "--frame-log", "/nonexistent/folder/frames.log"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(lineCount(result.err), 1u);
    EXPECT_NE(result.err.find("/nonexistent/folder/frames.log"), std::string::npos);
    EXPECT_TRUE(result.out.empty());
}

// Scripted runs through the whole show; their logs were checked against the
// show's frame counts and kept, so that any change that moves a pixel shows.
struct GoldenRun {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* out;
};

class GoldenFrameLog : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenFrameLog, MatchesTheKeptLog)
{
    const GoldenRun& run = GetParam();
    std::vector<std::string> args = {"--headless", "--frame-log", "-"};
    args.insert(args.end(), run.args.begin(), run.args.end());
    const ChildResult result = verluhe(args);
    EXPECT_EQ(result.exitCode, run.exitCode);
    const std::string log = result.out.substr(0, result.out.size() - std::string(run.out).size());
    EXPECT_EQ(result.out.substr(log.size()), run.out);
    const auto golden = goldenDir / (std::string(run.name) + ".log");
    if (std::getenv("VERLUHE_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << log;
    }
    EXPECT_EQ(log, readWholeFile(golden)) << "golden log " << golden;
}

INSTANTIATE_TEST_SUITE_P(
    ScriptedRuns, GoldenFrameLog,
    ::testing::Values(
        GoldenRun{"key_in_flicker", {"--press", "477"}, 0, "Verluhe   1995\n\n\n"},
        GoldenRun{"key_early", {"--press", "30"}, 0, "Verluhe   1995\n\n\n"},
        GoldenRun{"pretyped_keys", {"--pretype", "space,ext:72,65"}, 0, "Verluhe   1995\n\n\n"},
        GoldenRun{"key_in_fade", {"--press", "477", "--press", "490:enter"}, 0, "Verluhe   1995\n\n\n"},
        GoldenRun{"ctrl_break", {"--break", "100"}, 255, "^C\n"}),
    [](const ::testing::TestParamInfo<GoldenRun>& info) { return std::string(info.param.name); });
