// The option table: what the parser, --help, the manual, the completions and
// the page's settings are made from.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "options/command_line.h"
#include "options/option_help.h"
#include "options/option_table.h"
#include "record/record_target.h"
#include "settings/run_settings.h"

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
            EXPECT_LT(option.least, option.most) << option.name;
        }
        // One line of --help, and a manual's text of its own.
        EXPECT_FALSE(option.help.empty()) << option.name;
        EXPECT_EQ(option.help.find('\n'), std::string_view::npos) << option.name;
        EXPECT_FALSE(option.manual.empty()) << option.name;
        EXPECT_EQ(options::findOption(option.name), &option);
    }
    EXPECT_EQ(options::findOption("-h"), options::findOption("--help"));
    EXPECT_EQ(options::findOption("--nothing"), nullptr);
}

// The page reads its settings by the command line's rules: each of them is
// an option of the table, with a value to read.
TEST(OptionTable, EveryRunSettingIsAnOptionWithAValue)
{
    for (const std::string_view name : settings::runSettingNames()) {
        const options::Option* option = options::findOption("--" + std::string(name));
        ASSERT_NE(option, nullptr) << name << " is a setting of the page, but no option";
        EXPECT_NE(option->value, options::ValueKind::None) << name;
        EXPECT_TRUE(settings::runSettingNamed(name).has_value()) << name;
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
    for (const std::string_view name : settings::runSettingNames()) expected.insert(name);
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
    const std::string help = options::helpText();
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
        EXPECT_NE(help.find(option.help, at), std::string::npos) << synopsis;
    }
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
