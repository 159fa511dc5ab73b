// The option table: what the parser, --help, the manual, the completions and
// the page's settings are made from.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/pace.h"
#include "options/command_line.h"
#include "options/option_help.h"
#include "options/option_table.h"
#include "options/settings_file.h"
#include "record/record_target.h"
#include "settings/run_settings.h"

using namespace std::string_view_literals;

namespace {

TEST(OptionTable, EachOptionOnceWithWhatItsValueNeeds)
{
    std::set<std::string_view> names;
    for (const options::Option& option : options::optionTable()) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name << " is in the table twice";
        if (!option.shortName.empty()) {
            EXPECT_TRUE(names.insert(option.shortName).second) << option.shortName;
        }
        EXPECT_EQ(option.name.substr(0, 2), "--") << option.name;
        EXPECT_EQ(option.valueName.empty(), option.value == options::ValueKind::None) << option.name;
        if (option.value == options::ValueKind::Range) {
            EXPECT_LT(option.limits.least, option.limits.most) << option.name;
        }
        EXPECT_EQ(&options::option(option.id), &option) << option.name;
        // A flag is read as a switch, and only a flag is.
        EXPECT_EQ(option.parse == settings::switchValue, option.value == options::ValueKind::None) << option.name;
        // One line of --help, and a manual's text of its own.
        EXPECT_FALSE(option.help.empty()) << option.name;
        EXPECT_EQ(option.help.find('\n'), std::string_view::npos) << option.name;
        EXPECT_FALSE(option.manual.empty()) << option.name;
        EXPECT_EQ(options::findOption(option.name), &option);
    }
    EXPECT_EQ(options::findOption("-h"), options::findOption("--help"));
    EXPECT_EQ(options::findOption("--nothing"), nullptr);
}

// Each run setting is given by one option of the table, with a value to read.
TEST(OptionTable, EveryRunSettingIsOneOptionWithAValue)
{
    using settings::RunSetting;
    std::map<RunSetting, std::string_view> givenBy;
    for (const options::Option& option : options::optionTable()) {
        if (option.run == RunSetting::None) continue;
        EXPECT_NE(option.value, options::ValueKind::None) << option.name;
        EXPECT_TRUE(givenBy.emplace(option.run, option.name).second) << option.name << " and " << givenBy[option.run];
    }
    for (const RunSetting setting :
         {RunSetting::Pretype, RunSetting::Press, RunSetting::Break, RunSetting::Fps, RunSetting::MaxFrames, RunSetting::Flicker}) {
        EXPECT_TRUE(givenBy.contains(setting)) << static_cast<int>(setting);
    }
}

// A default is what the option's own parser reads, and where the program
// keeps the same fact elsewhere, it is that.
TEST(OptionTable, EachDefaultIsAValueOfItsOwnParser)
{
    for (const options::Option& option : options::optionTable()) {
        if (option.defaultValue.empty()) continue;
        EXPECT_TRUE(options::parseValue(option, option.defaultValue).taken()) << option.name;
    }
    const auto number = [](options::OptionId id) {
        const options::Option& option = options::option(id);
        return options::parseValue(option, option.defaultValue).value();
    };
    EXPECT_EQ(number(options::OptionId::Fps), settings::Value{host::VGA_REFRESH_RATE});
    EXPECT_EQ(number(options::OptionId::Flicker), settings::Value{15.0});
    EXPECT_EQ(number(options::OptionId::ScalePng), settings::Value{1L});
}

// Each option's values at and beyond its limits, by its own parser: the
// rules every way a setting arrives shares.
TEST(OptionTable, ValuesAtAndBeyondTheirLimits)
{
    using options::OptionId;
    // clang-format off
    const struct { OptionId id; std::string_view text; std::string_view refusal; } cases[] = {
        {OptionId::Fps, "0", ""}, {OptionId::Fps, "0.0001", ""}, {OptionId::Fps, "1e6", ""},
        {OptionId::Fps, "0.00009", "is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up"},
        {OptionId::Fps, "0x46", "is not a pace"}, {OptionId::Fps, "-1", "is not a pace"},
        {OptionId::Flicker, "0.001", ""}, {OptionId::Flicker, "7200", ""},
        {OptionId::Flicker, "0", "is not a time: give a number of seconds above 0"}, {OptionId::Flicker, "0x10", "is not a time"},
        {OptionId::Scale, "1", ""}, {OptionId::Scale, "16", ""},
        {OptionId::Scale, "0", "is not a whole number from 1 to 16"}, {OptionId::Scale, "17", "is not a whole number from 1 to 16"},
        {OptionId::Scale, "+4", "is not a whole number"}, {OptionId::Scale, "4.0", "is not a whole number"},
        {OptionId::Scale, "99999999999999999999", "is not a whole number"},
        {OptionId::ScalePng, "16", ""}, {OptionId::ScalePng, "17", "is not a whole number from 1 to 16"},
        {OptionId::MaxFrames, "1", ""}, {OptionId::MaxFrames, "0", "is not a frame number: give a whole number from 1 up"},
        {OptionId::Break, "7\0"sv, "is not a frame number"},
        {OptionId::Press, "477:enter", ""}, {OptionId::Press, "5:256", "is not N[:KEY]"},
        {OptionId::Pretype, "space,ext:72", ""}, {OptionId::Pretype, "space,,65", "is not a list of keys"},
        {OptionId::Screenshot, "12:shot.PNG", ""}, {OptionId::Screenshot, "12:shot.bmp", "is not N:FILE.png"},
        {OptionId::Screenshot, "0:shot.png", "is not N:FILE.png"}, {OptionId::Screenshot, "12", "is not N:FILE.png"},
        {OptionId::FrameLog, "-", ""}, {OptionId::FrameLog, "", "is no file name"},
        {OptionId::Crt, "", ""}, {OptionId::Crt, "yes", "is more than a switch takes"},
    };
    // clang-format on
    for (const auto& [id, text, refusal] : cases) {
        const options::Option& option = options::option(id);
        const settings::Parsed parsed = options::parseValue(option, text);
        if (refusal.empty()) {
            EXPECT_TRUE(parsed.taken()) << option.name << " '" << std::string(text) << "': " << parsed.refusal();
            continue;
        }
        ASSERT_FALSE(parsed.taken()) << option.name << " '" << std::string(text) << "'";
        EXPECT_EQ(parsed.refusal().substr(0, refusal.size()), refusal) << option.name << " '" << std::string(text) << "'";
    }
}

// The page's address takes the run's settings by the options' names, all
// of them but the flicker's time (the page plays no loop), and switches,
// 0 or 1, of options that take no value of their own there.
TEST(OptionTable, ThePageTakesEveryRunSettingButTheFlickerAndSwitchesByTheirNames)
{
    std::set<std::string_view> runSettings;
    std::set<std::string_view> pageNames;
    for (const options::Option& option : options::optionTable()) {
        if (option.page.use == options::PageUse::None) continue;
        const std::string_view name = options::pageSettingName(option);
        EXPECT_TRUE(pageNames.insert(name).second) << name << " names two of the page's settings";
        EXPECT_EQ(options::findPageSetting(name), &option) << name;
        if (option.page.use == options::PageUse::Run) {
            EXPECT_EQ(name, option.name.substr(2)) << "the page reads " << option.name << " by the command line's rules, by its name";
            runSettings.insert(name);
        }
    }
    std::set<std::string_view> expected;
    for (const options::Option& option : options::optionTable()) {
        if (option.run != settings::RunSetting::None) expected.insert(option.name.substr(2));
    }
    expected.erase("flicker");
    EXPECT_EQ(runSettings, expected);

    // The frame log is the page's "log"; options the page has no setting for are none of its.
    EXPECT_EQ(options::findPageSetting("log"), options::findOption("--frame-log"));
    for (const std::string_view name : {"frame-log", "flicker", "loop", "record", "help", ""}) {
        EXPECT_EQ(options::findPageSetting(name), nullptr) << name;
    }
}

// The endings the completions offer are those a recording takes.
TEST(OptionTable, RecordingEndingsAreThoseTheRecorderTakes)
{
    for (const std::string_view ending : options::recordingEndings()) {
        const std::string file = ending == "png" ? "frames%05d.png" : "show." + std::string(ending);
        EXPECT_NO_THROW(record::recordTarget(file)) << file;
    }
    EXPECT_THROW(record::recordTarget("show.avi"), std::invalid_argument);
}

TEST(OptionHelp, EveryOptionOnceInItsGroupWithItsLine)
{
    for (const options::HelpSystem system : {options::HelpSystem::Posix, options::HelpSystem::Windows}) {
        const std::string help = options::helpText(system);
        for (const options::Option& option : options::optionTable()) {
            const std::string synopsis = "  " + options::optionSynopsis(option);
            const std::size_t at = help.find(synopsis + " ");
            ASSERT_NE(at, std::string::npos) << synopsis;
            EXPECT_EQ(help.find(synopsis + " ", at + 1), std::string::npos) << synopsis << " is in --help twice";
            // Under its group's heading, the nearest one above it.
            const std::string heading = "\n" + std::string(options::groupTitle(option.group)) + ":\n";
            const std::size_t headingAt = help.rfind(heading, at);
            ASSERT_NE(headingAt, std::string::npos) << synopsis;
            EXPECT_GT(help.find(":\n", headingAt + heading.size()), at) << synopsis << " is not under " << heading;
            EXPECT_NE(help.find(options::optionHelp(option, system), at), std::string::npos) << synopsis;
        }
    }
}

// Each system's --help in its own words: the X screensaver's window, its
// daemon's variable and the manual page on Linux; a window handle, the .scr,
// %APPDATA% and the README.txt on Windows, and none of Linux's words there.
TEST(OptionHelp, SpeaksEachSystemsWords)
{
    struct Case {
        options::HelpSystem system;
        std::vector<std::string_view> says;
        std::vector<std::string_view> saysNot;
    };
    const Case cases[] = {
        {options::HelpSystem::Posix,
         {"draw into $XSCREENSAVER_WINDOW, else the root window", "in the X window ID (decimal or 0x...); wins over --root",
          "in $XDG_CONFIG_HOME/verluhe/settings", "See verluhe(6) for the whole manual."},
         {"README.txt", "verluhe.scr", "handle"}},
        {options::HelpSystem::Windows,
         {"over every screen, as verluhe.scr /s is", "in the window whose handle is ID (decimal or 0x...); wins over --root",
          "in %APPDATA%\\verluhe\\settings", "file named portable", "See README.txt beside the programs for the whole manual."},
         {"X window", "XSCREENSAVER_WINDOW", "root window", "verluhe(6)", "XDG_CONFIG_HOME", ".config"}},
    };
    for (const Case& c : cases) {
        const std::string help = options::helpText(c.system);
        const std::string_view name = c.system == options::HelpSystem::Windows ? "Windows" : "POSIX";
        for (const std::string_view words : c.says) EXPECT_NE(help.find(words), std::string::npos) << name << " --help lacks: " << words;
        for (const std::string_view words : c.saysNot) EXPECT_EQ(help.find(words), std::string::npos) << name << " --help says: " << words;
    }
    // This build's own: Linux's words on Linux.
    EXPECT_EQ(options::thisSystem(), options::HelpSystem::Posix);
}

}  // namespace

namespace {

// The words read as the program reads its command line: what each option
// of the table was given (values joined by '|', a flag by its count), or the fault.
struct ReadLine {
    std::map<std::string, std::string> given;
    std::string fault;
};

ReadLine readWords(const std::vector<const char*>& words)
{
    const options::CommandLine line = options::readCommandLine(words);
    ReadLine read;
    if (line.fault) read.fault = *line.fault;
    const auto table = options::optionTable();
    for (std::size_t i = 0; i < line.given.size() && !line.fault; ++i) {
        const options::Given& given = line.given[i];
        std::string text;
        for (const std::string& value : given.values) text += (text.empty() ? "" : "|") + value;
        if (given.count > 0) text = std::to_string(given.count);
        if (!text.empty() || !given.values.empty()) read.given[std::string(table[i].name)] = text;
    }
    return read;
}

}  // namespace

TEST(CommandLine, WordsAreSortedToTheOptionsTheyName)
{
    using Given = std::map<std::string, std::string>;
    const struct {
        std::vector<const char*> words;
        Given given;
    } cases[] = {
        {{}, {}},
        {{"--headless", "--max-frames", "1"}, {{"--headless", "1"}, {"--max-frames", "1"}}},
        {{"--max-frames=7", "--fps", "35"}, {{"--max-frames", "7"}, {"--fps", "35"}}},
        // A value that starts like an option is a value when it cannot be one:
        // a negative number, "-" alone (standard output), an empty word.
        {{"--fps", "-1"}, {{"--fps", "-1"}}},
        {{"--frame-log", "-"}, {{"--frame-log", "-"}}},
        {{"--record", ""}, {{"--record", ""}}},
        {{"--record="}, {{"--record", ""}}},
        // After the first '=' the rest is the value, '=' and all.
        {{"--press=5:a=b"}, {{"--press", "5:a=b"}}},
        // Repeated: each value in order, a flag counted.
        {{"--press", "1", "--press", "2:ESC"}, {{"--press", "1|2:ESC"}}},
        {{"--loop", "--loop"}, {{"--loop", "2"}}},
        {{"-h"}, {{"--help", "1"}}},
        {{"--"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.words.begin(), c.words.end())));
        const ReadLine read = readWords(c.words);
        EXPECT_EQ(read.fault, "");
        EXPECT_EQ(read.given, c.given);
    }
}

TEST(CommandLine, AFaultOfTheWordsIsOneLineNamingTheWord)
{
    const std::string list = "; verluhe --help lists them";
    const struct {
        std::vector<const char*> words;
        std::string fault;
    } cases[] = {
        {{"--bogus"}, "--bogus is not an option of verluhe" + list},
        {{"--bogus=3", "--loop"}, "--bogus=3 is not an option of verluhe" + list},
        {{"-x"}, "-x is not an option of verluhe" + list},
        {{"-hh"}, "-hh is not an option of verluhe" + list},
        {{"---loop"}, "---loop is not an option of verluhe" + list},
        {{"show"}, "'show' is no option: verluhe takes options only (verluhe --help lists them)"},
        {{"--loop", "--", "--headless"}, "--headless is not an option of verluhe" + list},
        // The first stray word is the one named.
        {{"one", "--bogus"}, "'one' is no option: verluhe takes options only (verluhe --help lists them)"},
        // A value missing, or given to a flag, is named where it is, before any stray word.
        {{"--frame-log"}, "--frame-log takes a value: --frame-log FILE"},
        {{"--frame-log", "--loop"}, "--frame-log takes a value: --frame-log FILE"},
        {{"--frame-log", "--"}, "--frame-log takes a value: --frame-log FILE"},
        {{"stray", "--max-frames"}, "--max-frames takes a value: --max-frames N"},
        {{"--loop=3"}, "--loop takes no value"},
        {{"--loop="}, "--loop takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.words.begin(), c.words.end())));
        EXPECT_EQ(readWords(c.words).fault, c.fault);
    }
}

namespace {

// A settings file's text as read: what each option was given, as readWords
// shows the command line's, or the fault.
ReadLine readSettings(std::string_view text)
{
    const options::SettingsText read = options::readSettingsText(text, "settings");
    ReadLine shown;
    if (read.fault) shown.fault = *read.fault;
    const auto table = options::optionTable();
    for (std::size_t i = 0; i < read.given.size(); ++i) {
        const options::Given& given = read.given[i];
        std::string values;
        for (const std::string& value : given.values) values += (values.empty() ? "" : "|") + value;
        if (given.count > 0) values = std::to_string(given.count);
        if (given.given()) shown.given[std::string(table[i].name)] = values;
    }
    return shown;
}

}  // namespace

// The settings file: names, values at and beyond their limits, switches,
// CRLF, comments, and the lines that are none, each named by its line.
TEST(SettingsFile, LinesAreTheOptionsLongNamesWithTheirValuesReadByTheirParsers)
{
    using Given = std::map<std::string, std::string>;
    // clang-format off
    const struct { std::string_view text; Given given; std::string_view fault; } cases[] = {
        {"", {}, ""},
        {"crt\nfps 35\ninteger-scale\nscale 4\nloop\nflicker 20\nmax-frames 40\n",
         {{"--crt", "1"}, {"--fps", "35"}, {"--integer-scale", "1"}, {"--scale", "4"}, {"--loop", "1"}, {"--flicker", "20"},
          {"--max-frames", "40"}}, ""},
        {"# my show\r\n\r\n  # indented\r\nfps 35\r\ncrt\r\n", {{"--fps", "35"}, {"--crt", "1"}}, ""},
        {"fps\t 35 \t\nscale 4", {{"--fps", "35"}, {"--scale", "4"}}, ""},  // blanks around, no last newline
        {"press 40\npress 477:enter\nbreak 900\n", {{"--press", "40|477:enter"}, {"--break", "900"}}, ""},
        {"fps 0.0001\nscale 16\nscale-png 1\n", {{"--fps", "0.0001"}, {"--scale", "16"}, {"--scale-png", "1"}}, ""},
        {"headless\n", {{"--headless", "1"}}, ""},
        // Beyond the limits, and not values.
        {"crt\nfps 0x46\n", {}, "settings:2: fps: '0x46' is not a pace: give 0 (as fast as the machine draws) or a number of frames a "
                                  "second from 0.0001 up"},
        {"fps 0.00009\n", {}, "settings:1: fps: '0.00009' is not a pace"},
        {"scale 17\n", {}, "settings:1: scale: '17' is not a whole number from 1 to 16"},
        {"scale 0\r\n", {}, "settings:1: scale: '0' is not a whole number from 1 to 16"},
        {"flicker 0\n", {}, "settings:1: flicker: '0' is not a time"},
        {"max-frames 40 # forty\n", {}, "settings:1: max-frames: '40 # forty' is not a frame number"},
        {"fps 3\x01""5\n", {}, "settings:1: fps: '3\\x015' is not a pace"},
        {"crt \x1b[2J\n", {}, "settings:1: crt: '\\x1b[2J' is more than a switch takes"},  // what a terminal acts on, written out
        {"fps\n", {}, "settings:1: fps takes a value: fps N"},
        {"crt yes\n", {}, "settings:1: crt: 'yes' is more than a switch takes: give its name alone"},
        // Names that are none, or not for the file.
        {"colour red\n", {}, "settings:1: 'colour' is no setting of verluhe"},
        {"--fps 35\n", {}, "settings:1: '--fps' is no setting: write an option's long name without its dashes"},
        {"FPS 35\n", {}, "settings:1: 'FPS' is no setting of verluhe"},
        {"\n\nrecord show.gif\n", {}, "settings:3: record is not for the settings file: give --record on the command line"},
        {"help\n", {}, "settings:1: help is not for the settings file"},
        {"version\n", {}, "settings:1: version is not for the settings file"},
        {"screenshot 5:a.png\n", {}, "settings:1: screenshot is not for the settings file"},
        {"frame-log log.txt\n", {}, "settings:1: frame-log is not for the settings file"},
        {"window-id 5\n", {}, "settings:1: window-id is not for the settings file"},
        {"root\n", {}, "settings:1: root is not for the settings file"},
        // A setting that takes one value, given twice.
        {"fps 35\n# again\nfps 40\n", {}, "settings:3: fps is given again (first on line 1): give it once"},
        {"crt\ncrt\n", {}, "settings:2: crt is given again (first on line 1): give it once"},
    };
    // clang-format on
    for (const auto& [text, given, fault] : cases) {
        const ReadLine read = readSettings(text);
        if (fault.empty()) {
            EXPECT_EQ(read.fault, "") << std::string(text);
            EXPECT_EQ(read.given, given) << std::string(text);
        } else {
            EXPECT_EQ(read.fault.substr(0, fault.size()), fault) << std::string(text);
            EXPECT_TRUE(read.given.empty()) << "half applied: " << std::string(text);
        }
    }
}

// What the command line gives wins over the file, a front-end it chooses too.
TEST(SettingsFile, TheCommandLineWinsOverTheFile)
{
    const options::SettingsText file = options::readSettingsText("fps 35\npress 40\nterminal\ncrt\nscale 4\n", "settings");
    ASSERT_FALSE(file.fault);
    const options::CommandLine line = options::readCommandLine(std::vector<const char*>{"--fps", "0", "--press", "9", "--headless"});
    ASSERT_FALSE(line.fault);
    const std::vector<options::Given> given = options::withCommandLine(file.given, line.given);
    const auto at = [&](options::OptionId id) { return given[static_cast<std::size_t>(id)]; };
    EXPECT_EQ(at(options::OptionId::Fps).values, std::vector<std::string>{"0"});
    EXPECT_EQ(at(options::OptionId::Fps).origin, "--fps");
    EXPECT_EQ(at(options::OptionId::Press).values, std::vector<std::string>{"9"});  // replaced, not added to
    EXPECT_EQ(at(options::OptionId::Headless).count, 1);
    EXPECT_FALSE(at(options::OptionId::Terminal).given());
    EXPECT_EQ(at(options::OptionId::Crt).count, 1);
    EXPECT_EQ(at(options::OptionId::Scale).values, std::vector<std::string>{"4"});
    EXPECT_EQ(at(options::OptionId::Scale).origin, "settings:5: scale");
}

// Settings written into a file keep its other lines as they were.
TEST(SettingsFile, ChangesReplaceTheirOwnLinesAndKeepTheRest)
{
    using options::OptionId;
    const options::SettingChange changes[] = {{OptionId::Fps, "35"}, {OptionId::Crt, ""}, {OptionId::NoAspect, std::nullopt}};
    EXPECT_EQ(options::changedSettingsText("", changes), "fps 35\ncrt\n");
    EXPECT_EQ(options::changedSettingsText("# mine\r\nscale 4\r\nfps 70\r\nno-aspect\r\n  crt\nloop", changes),
              "# mine\r\nscale 4\r\nloop\nfps 35\ncrt\n");
    // What is written reads back as the settings given.
    const options::SettingsText back = options::readSettingsText(options::changedSettingsText("crt\nscale 4\n", changes), "settings");
    ASSERT_FALSE(back.fault) << *back.fault;
    EXPECT_EQ(back.given[static_cast<std::size_t>(OptionId::Fps)].values, std::vector<std::string>{"35"});
    EXPECT_EQ(back.given[static_cast<std::size_t>(OptionId::Crt)].count, 1);
}
