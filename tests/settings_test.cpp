// Settings' values read from text, and the run's settings they make: the
// rules the command line, the settings file and the page's address share.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "settings/run_settings.h"
#include "settings/setting_value.h"

using namespace settings;
using namespace std::string_view_literals;

// Checks how setting text becomes values and how those values gather into one RunSettings.
// parsePace and parseSeconds are called directly and give an optional, empty for text they refuse.
// The Parser functions take the text and its Limits and give a Parsed, which is asked taken()
// first and then read for its value or its refusal. takeRunSetting puts a taken value into the
// settings under its RunSetting. The tests walk tables of cases and build their own state, so they
// can run in any order.
TEST(RunSettings, APaceIsZeroOrAPlainDecimalFromTheSlowestUp)
{
    // clang-format off
    const struct { std::string_view text; std::optional<double> pace; } cases[] = {
        {"0", 0.0},            {"70.086", 70.086},     {"30", 30.0},          {".5", 0.5},
        {"5.", 5.0},           {"1e3", 1000.0},        {"1E+3", 1000.0},      {"0.0001", 0.0001},
        {"1e-4", 0.0001},      {"0.0", 0.0},           {"0e0", 0.0},
        {"0.00009", std::nullopt}, {"1e-10", std::nullopt}, {"1e-300", std::nullopt},  // slower than the slowest
        {"1e-400", std::nullopt},  // below the least double: it comes back as 0, which is no pace of its own here
        {"1e400", std::nullopt},   {"inf", std::nullopt},   {"infinity", std::nullopt}, {"nan", std::nullopt},
        {"0x10", std::nullopt},    {" 30", std::nullopt},   {"30 ", std::nullopt},      {"\t30", std::nullopt},
        {"+30", std::nullopt},     {"-1", std::nullopt},    {"-0", std::nullopt},       {"", std::nullopt},
        {".", std::nullopt},       {"e3", std::nullopt},    {"1e", std::nullopt},       {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},   {"30fps", std::nullopt}, {"3,5", std::nullopt},
        {"30\0"sv, std::nullopt},  {"30\0abc"sv, std::nullopt},  // a NUL is in the value, never its end
    };
    // clang-format on
    for (const auto& [text, pace] : cases) EXPECT_EQ(parsePace(text), pace) << "'" << std::string(text) << "'";
}

// Zero is where a time and a pace part: parsePace takes "0", parseSeconds refuses it. The sv on
// "15\0" matters, since it keeps the view three characters long; a view made from the bare literal
// would end at the NUL and test "15" instead.
TEST(RunSettings, ATimeIsAPlainDecimalAboveZero)
{
    // clang-format off
    const struct { std::string_view text; std::optional<double> seconds; } cases[] = {
        {"15", 15.0}, {"0.5", 0.5}, {"1e-3", 0.001},
        {"0", std::nullopt}, {"-2", std::nullopt}, {"soon", std::nullopt}, {"inf", std::nullopt},
        {" 15", std::nullopt}, {"0x1", std::nullopt}, {"15\0"sv, std::nullopt},
    };
    // clang-format on
    for (const auto& [text, seconds] : cases) EXPECT_EQ(parseSeconds(text), seconds) << "'" << std::string(text) << "'";
}

TEST(RunSettings, KeysAndBreaksAddUpWhileAPaceOrABoundIsReplaced)
{
    RunSettings taken;
    // One unset Limits serves the whole table, so the values here have to pass on the parsers' own
    // rules.
    const Limits none;
    // The rows are applied from top to bottom and their order is part of the test. The second
    // frame bound is smaller than the first (5000, then 600), so keeping the larger one would
    // fail, and the breaks come in falling order.
    const struct {
        RunSetting setting;
        Parser parse;
        std::string_view value;
    } given[] = {
        {RunSetting::Pretype, keyListValue, "space,ext:72"},
        {RunSetting::Pretype, keyListValue, "255"},
        {RunSetting::Press, pressValue, "40:ext:141"},
        {RunSetting::Press, pressValue, "40:130"},
        {RunSetting::Press, pressValue, "477"},
        {RunSetting::Break, frameNumberValue, "900"},
        {RunSetting::Break, frameNumberValue, "700"},
        {RunSetting::Fps, paceValue, "30"},
        {RunSetting::Fps, paceValue, "0"},
        {RunSetting::MaxFrames, frameNumberValue, "5000"},
        {RunSetting::MaxFrames, frameNumberValue, "600"},
        {RunSetting::Flicker, secondsValue, "2.5"},
    };
    for (const auto& [setting, parse, value] : given) {
        const Parsed parsed = parse(value, none);
        // Asserted rather than expected, so that value() is not read from a refusal and the checks
        // below don't run on half-filled settings.
        ASSERT_TRUE(parsed.taken()) << std::string(value) << ": " << parsed.refusal();
        takeRunSetting(taken, setting, parsed.value());
    }

    // The first number of a key is its character code and the second its scan code: "space" gives
    // {32, 0} and "ext:72" gives {0, 72}. The key from the second row lands behind those of the
    // first.
    EXPECT_EQ(taken.keyScript.pretyped, (std::vector<pc::Key>{{32, 0}, {0, 72}, {255, 0}}));
    // Two keys after one frame, in the order given; codes and scan codes above 127 whole.
    const auto [first, last] = taken.keyScript.presses.equal_range(40);
    // The two lines below dereference first and the entry after it, so the test has to stop here
    // if either is absent.
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second, (pc::Key{0, 141}));
    EXPECT_EQ(std::next(first)->second, (pc::Key{130, 0}));
    // A press without a key still makes one entry; which key it stands for is not checked here.
    EXPECT_EQ(taken.keyScript.presses.count(477), 1u);
    EXPECT_EQ(taken.keyScript.breaks, (std::set<long>{700, 900}));
    // The later 0 replaces 30, so zero has to count as a given pace and not as nothing asked.
    EXPECT_EQ(taken.askedPace, 0.0);
    EXPECT_EQ(taken.maxFrames, 600);
    // Exact comparison works because 2.5 has an exact binary form.
    EXPECT_EQ(taken.flickerSeconds, 2.5);
}

TEST(RunSettings, AValueThatIsNoneIsRefusedWithWhatItHadToBe)
{
    const struct {
        Parser parse;
        // The limits reach the message as well as the check: with .least = 0.5 the pace 0.25 is
        // refused and the text says "from 0.5 up". For the whole numbers from 2 to 5, the values 1
        // and 6 stand just outside the two ends.
        Limits limits;
        // Values with a NUL inside need the sv literal to arrive whole: "477\0abc" is seven
        // characters, and must not be taken as 477.
        std::string_view value;
        // The beginning of the refusal, not its full text, so a row may leave out the advice that
        // follows.
        std::string_view expected;
    } cases[] = {
        {keyListValue, {}, "space,,65", "is not a list of keys"},
        {keyListValue, {}, "", "is not a list of keys"},
        {pressValue, {}, "477\0abc"sv, "is not N[:KEY]"},
        {pressValue, {}, "0", "is not N[:KEY]"},
        {pressValue, {}, "5:256", "is not N[:KEY]"},
        {frameNumberValue, {}, "0", "is not a frame number"},
        {frameNumberValue, {}, "7\0"sv, "is not a frame number"},
        {paceValue,
         {.least = 0.0001},
         "1e-10",
         "is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up"},
        {paceValue,
         {.least = 0.5},
         "0.25",
         "is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.5 up"},
        {frameNumberValue, {}, "99999999999999999999", "is not a frame number: give a whole number from 1 up"},
        {frameNumberValue, {}, "+5", "is not a frame number"},
        {secondsValue, {}, "0", "is not a time: give a number of seconds above 0"},
        {wholeValue, {.least = 2, .most = 5}, "6", "is not a whole number from 2 to 5"},
        {wholeValue, {.least = 2, .most = 5}, "1", "is not a whole number from 2 to 5"},
        {fileNameValue, {}, "", "is no file name"},
        {frameAndFileValue, {}, "5:", "is not N:FILE.png"},
        {switchValue, {}, "no", "is more than a switch takes"},
    };
    for (const auto& [parse, limits, value, expected] : cases) {
        const Parsed parsed = parse(value, limits);
        ASSERT_FALSE(parsed.taken()) << std::string(value);
        // Cutting the refusal to the length of the expected text compares beginnings. substr
        // clamps its count, so a refusal that is too short comes out unequal instead of throwing.
        EXPECT_EQ(parsed.refusal().substr(0, expected.size()), expected) << std::string(value);
    }
}
