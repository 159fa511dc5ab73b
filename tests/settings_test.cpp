// A run's settings read from text: the rules the command line and the
// page's address share.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "settings/run_settings.h"

using namespace settings;
using namespace std::string_view_literals;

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

TEST(RunSettings, EachSettingIsKnownByItsName)
{
    EXPECT_EQ(runSettingNamed("pretype"), RunSetting::Pretype);
    EXPECT_EQ(runSettingNamed("press"), RunSetting::Press);
    EXPECT_EQ(runSettingNamed("break"), RunSetting::Break);
    EXPECT_EQ(runSettingNamed("fps"), RunSetting::Fps);
    EXPECT_EQ(runSettingNamed("max-frames"), RunSetting::MaxFrames);
    EXPECT_EQ(runSettingNamed("flicker"), RunSetting::Flicker);
    for (std::string_view name : {"log"sv, "crt"sv, "--fps"sv, "FPS"sv, ""sv, "press\0"sv}) EXPECT_EQ(runSettingNamed(name), std::nullopt);
}

TEST(RunSettings, KeysAndBreaksAddUpWhileAPaceOrABoundIsReplaced)
{
    RunSettings taken;
    const struct {
        RunSetting setting;
        std::string_view value;
    } given[] = {
        {RunSetting::Pretype, "space,ext:72"},
        {RunSetting::Pretype, "255"},
        {RunSetting::Press, "40:ext:141"},
        {RunSetting::Press, "40:130"},
        {RunSetting::Press, "477"},
        {RunSetting::Break, "900"},
        {RunSetting::Break, "700"},
        {RunSetting::Fps, "30"},
        {RunSetting::Fps, "0"},
        {RunSetting::MaxFrames, "5000"},
        {RunSetting::MaxFrames, "600"},
        {RunSetting::Flicker, "2.5"},
    };
    for (const auto& [setting, value] : given) EXPECT_EQ(takeRunSetting(taken, setting, value), std::nullopt) << std::string(value);

    EXPECT_EQ(taken.keyScript.pretyped, (std::vector<pc::Key>{{32, 0}, {0, 72}, {255, 0}}));
    // Two keys after one frame, in the order given; codes and scan codes above 127 whole.
    const auto [first, last] = taken.keyScript.presses.equal_range(40);
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second, (pc::Key{0, 141}));
    EXPECT_EQ(std::next(first)->second, (pc::Key{130, 0}));
    EXPECT_EQ(taken.keyScript.presses.count(477), 1u);
    EXPECT_EQ(taken.keyScript.breaks, (std::set<long>{700, 900}));
    EXPECT_EQ(taken.framesPerSecond, 0.0);
    EXPECT_EQ(taken.maxFrames, 600);
    EXPECT_EQ(taken.flickerSeconds, 2.5);
}

TEST(RunSettings, AValueThatIsNoneIsRefusedWithWhatItHadToBeAndTakesNothing)
{
    const struct {
        RunSetting setting;
        std::string_view value;
        std::string_view expected;
    } cases[] = {
        {RunSetting::Pretype, "space,,65", "is not a list of keys"},
        {RunSetting::Pretype, "", "is not a list of keys"},
        {RunSetting::Press, "477\0abc"sv, "is not N[:KEY]"},
        {RunSetting::Press, "0", "is not N[:KEY]"},
        {RunSetting::Press, "5:256", "is not N[:KEY]"},
        {RunSetting::Break, "0", "is not a frame number"},
        {RunSetting::Break, "7\0"sv, "is not a frame number"},
        {RunSetting::Fps, "1e-10", "is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up"},
        {RunSetting::MaxFrames, "99999999999999999999", "is not a frame number: give a whole number from 1 up"},
        {RunSetting::MaxFrames, "+5", "is not a frame number"},
        {RunSetting::Flicker, "0", "is not a time: give a number of seconds above 0"},
    };
    for (const auto& [setting, value, expected] : cases) {
        RunSettings taken;
        const auto refused = takeRunSetting(taken, setting, value);
        ASSERT_TRUE(refused.has_value()) << std::string(value);
        EXPECT_EQ(refused->substr(0, expected.size()), expected) << std::string(value);
        EXPECT_TRUE(taken.keyScript.pretyped.empty() && taken.keyScript.presses.empty() && taken.keyScript.breaks.empty());
        EXPECT_EQ(taken.framesPerSecond, std::nullopt);
        EXPECT_EQ(taken.maxFrames, 0);
        EXPECT_EQ(taken.flickerSeconds, std::nullopt);
    }
}
