// The program as a user runs it: the command line, exit codes, what it
// prints, frame logs of scripted runs against the golden logs, and the ways
// a run ends (a front-end that cannot start, a closed or full output,
// signals during a long wait, an encoder that stops reading or dies), each
// with its exit code, its one line on standard error, and recordings that
// hold exactly the frames of the run or the untouched file from before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <thread>

#include "app/heap_setting.h"
#include "app/options.h"
#include "app/saver_request.h"
#include "app/saver_settings.h"
#include "app/settings_file.h"
#include "app/window_id.h"
#include "child_process.h"
#include "front/window/linux/video_drivers.h"
#include "pc/heap.h"
#include "record_decode.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The build must define both macros: the path of the program under test, and the folder that holds
// one golden log for each scripted run.
const std::string binary = VERLUHE_BINARY;
const std::filesystem::path goldenDir = VERLUHE_GOLDEN_DIR;

// The program run as a user runs it. It reads no settings file of whoever
// runs the tests: its settings folder is an empty one unless the test gives one.
ChildResult verluhe(std::vector<std::string> args, std::vector<std::string> environment = {})
{
    args.insert(args.begin(), binary);
    static const struct NoSettings {
        std::filesystem::path folder = freshTempDir("no-settings");
        ~NoSettings() { std::filesystem::remove_all(folder); }
    } noSettings;
    if (std::none_of(environment.begin(), environment.end(),
                     [](const std::string& entry) { return entry.starts_with("XDG_CONFIG_HOME="); }))
        environment.push_back("XDG_CONFIG_HOME=" + noSettings.folder.string());
    return runChild(args, environment);
}

// Counts newline characters, not pieces of text: "a\nb" gives 1 and "a" gives 0. A check for one
// line therefore also demands that the message ends its line.
std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// Compared byte for byte, so the two blank lines after the text are part of what the program must
// print.
const std::string closingLines = "Verluhe   1995\n\n\n";

// Splits at newlines and drops them. Empty text gives no lines, a blank line gives an empty
// string, and a last line without a newline is still returned.
std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The program's own messages on standard error (headless runs also count their frames there).
std::vector<std::string> messages(const std::string& err)
{
    std::vector<std::string> found;
    for (const std::string& line : textLines(err)) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test. The prefix stays in the result, which is why the expected texts in the
        // tests spell out "verluhe: " in full.
        if (line.rfind("verluhe: ", 0) == 0) found.push_back(line);
    }
    return found;
}

// The command for tests that start the program through Child or runChild themselves, because they
// signal it while it runs, time its end or pass it as part of a larger command.
std::vector<std::string> withBinary(std::vector<std::string> args)
{
    args.insert(args.begin(), binary);
    return args;
}

// Runs a shell line with the program's path as $1.
std::vector<std::string> shellLine(const std::string& line) { return {"/bin/bash", "-c", line, "shell", binary}; }
ChildResult shell(const std::string& line) { return runChild(shellLine(line)); }

// A pipe for a child's standard output: its write end is inherited by the
// children started while it is open (redirect() names it to a shell), its
// read end is the test's alone, so that closing it leaves the pipe no reader.
struct OutputPipe {
    int readEnd = -1;
    int writeEnd = -1;
    OutputPipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        readEnd = ends[0];
        writeEnd = ends[1];
        fcntl(writeEnd, F_SETFD, 0);
    }
    ~OutputPipe()
    {
        closeEnd(readEnd);
        closeEnd(writeEnd);
    }
    std::string redirect() const { return ">&" + std::to_string(writeEnd); }
    static void closeEnd(int& end)
    {
        if (end >= 0) close(end);
        end = -1;
    }
};

// The frames of a run as its frame log lists them, against what a GIF holds.
void expectGifHoldsTheLoggedFrames(const fs::path& gif, const fs::path& log)
{
    const DecodedGif decoded = decodeGif(gif.string());
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run and may report more failures from the same cause.
    ASSERT_TRUE(decoded.valid) << gif << ": " << decoded.error;
    const std::vector<std::string> logged = frameLogHashes(log.string());
    // Without this, an empty log and a GIF without frames would compare as equal and the check
    // would pass on nothing.
    ASSERT_FALSE(logged.empty());
    // Repeats are taken out on both sides because the images of a GIF need not match the logged
    // frames one for one: a frame shown longer than one image's delay can hold is stored as
    // several images of the same picture.
    EXPECT_EQ(withoutRepeats(decoded.hashes), withoutRepeats(logged));
}

// Nothing in the folder but the named files: no temporary file left behind.
void expectOnly(const fs::path& dir, std::vector<std::string> names)
{
    // A directory is listed in no fixed order, so both lists are sorted before they are compared.
    // The listing does not go into subfolders: a folder counts as one name, and its contents need
    // a call of their own, as FailedStart makes for "frames".
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
}

// A stand-in for ffmpeg: a script first in PATH that notes its process id.
struct StandInFfmpeg {
    // The folder put at the front of PATH. It and the pid file lie inside the test's own folder,
    // so "bin" and "ffmpeg.pid" turn up in the later expectOnly lists.
    fs::path bin;
    fs::path pidFile;
    StandInFfmpeg(const fs::path& dir, const std::string& body) : bin(dir / "bin"), pidFile(dir / "ffmpeg.pid")
    {
        fs::create_directories(bin);
        // The stream is a temporary, so the script is written out and closed at the end of this
        // statement, before it is made executable and run. The id is noted before the body starts,
        // and a body that uses exec keeps it: with "exec sleep 600" the noted id is that of the
        // sleep itself, which the tests then signal or look up.
        std::ofstream(bin / "ffmpeg") << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\n" << body << "\n";
        fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    }
    std::string path() const { return "PATH=" + bin.string() + ":/usr/bin:/bin"; }
    pid_t pid() const
    {
        // The encoder is started by the program, at a moment the test does not know, so this waits
        // for the script to note its id: at most 500 rounds of 10 ms, about 5 seconds. An empty
        // text after that gives -1, which callers must check before they use the id.
        for (int i = 0; i < 500 && !fs::exists(pidFile); ++i) std::this_thread::sleep_for(10ms);
        const std::string text = readWholeFile(pidFile);
        return text.empty() ? -1 : static_cast<pid_t>(std::stol(text));
    }
};

// Whether the process, or a child of it, runs the program called `name`
// (its command name, as the kernel keeps it).
bool processRuns(pid_t pid, const std::string& name)
{
    const std::string process = "/proc/" + std::to_string(pid);
    if (readWholeFile(process + "/comm") == name + "\n") return true;
    std::istringstream children(readWholeFile(process + "/task/" + std::to_string(pid) + "/children"));
    for (pid_t child = 0; children >> child;)
        if (readWholeFile("/proc/" + std::to_string(child) + "/comm") == name + "\n") return true;
    return false;
}

// Whether the signal sent to the process has reached it (it is pending no
// more), so that the same signal sent again is a second one, not merged with it.
bool signalTaken(pid_t pid, int signalNumber)
{
    for (const std::string pending : {"SigPnd:", "ShdPnd:"}) {
        const std::string mask = processStatus(pid, pending);
        if (!mask.empty() && (std::stoull(mask, nullptr, 16) >> (signalNumber - 1) & 1)) return false;
    }
    return true;
}

bool processGone(pid_t pid)
{
    // In /proc/PID/stat the state letter follows the program's name in parentheses, so ") Z "
    // marks a zombie: a process that has ended but whose parent has not yet collected it. That
    // counts as gone, as does a stat file that gives no text.
    const std::string stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    return stat.empty() || stat.find(") Z ") != std::string::npos;
}

}  // namespace

TEST(CommandLine, BadOptionsAndValuesGiveOneLineNamingThemAndExitCodeTwo)
{
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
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
        {{"--fps", "nan"}, "--fps"},
        {{"--fps", "inf"}, "--fps"},
        {{"--fps", "0.00001"}, "--fps"},
        {{"--fps", "1e-300"}, "--fps"},
        {{"--fps", "1e-400"}, "--fps"},  // below the least double: 0, which would mean unpaced
        {{"--fps", " 5"}, "--fps"},
        {{"--fps", "1e300", "--record", "x.mkv"}, "--fps"},
        {{"--record", ""}, "--record"},
        {{"--frame-log", ""}, "--frame-log"},
        {{"--terminal", "--frame-log", "-"}, "--frame-log"},
        {{"--terminal", "--record", "-"}, "--record -"},
        {{"--headless", "--record", "same.gif", "--frame-log", "same.gif"}, "are one file"},
        {{"--headless", "--screenshot", "5:a.png", "--screenshot", "9:./a.png"}, "are one file"},
        {{"--headless", "--record", "f%03d.png", "--screenshot", "12:f012.png"}, "are one file"},
        {{"--flicker", "0"}, "--flicker"},
        {{"--flicker", "soon"}, "--flicker"},
        {{"--window-id", "12q"}, "--window-id"},
        {{"--window-id", "0"}, "--window-id"},
        {{"--window-id", "0x"}, "--window-id"},
        {{"--window-id", "-5"}, "--window-id"},
        {{"--window-id", "0x100000001"}, "--window-id"},
        {{"--root", "--window-id", "4294967297"}, "--window-id"},
        {{"--root", "--window"}, "--"},
        {{"--window-id", "5", "--headless"}, "--"},
        {{"--scale", "20"}, "--scale"},
        {{"--scale-png", "x"}, "--scale-png"},
        {{"--fps", "5", "--fps", "6"}, "--fps"},
        {{"--press", "5", "6"}, "'6'"},
        {{"--loop", "show"}, "'show'"},
    };
    for (const auto& c : cases) {
        const ChildResult result = verluhe(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args[0];
        EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
        // Said in words a person reads, not the largest double in full.
        EXPECT_LT(result.err.size(), 200u) << result.err;
    }
}

TEST(CommandLine, RangesAreSaidInWords)
{
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--fps", "-1"},
         "verluhe: --fps: '-1' is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up\n"},
        {{"--max-frames", "0"}, "verluhe: --max-frames: '0' is not a frame number: give a whole number from 1 up\n"},
        {{"--fps", "2e6", "--record", "x.mp4"}, "verluhe: --fps: a video takes at most 1000000 frames a second, not 2e6\n"},
        // What the parser finds wrong, said as the program says the rest.
        {{"--scale", "17"}, "verluhe: --scale: '17' is not a whole number from 1 to 16\n"},
        {{"--bogus"}, "verluhe: --bogus is not an option of verluhe; verluhe --help lists them\n"},
        {{"--frame-log"}, "verluhe: --frame-log takes a value: --frame-log FILE\n"},
        {{"--window", "--headless"}, "verluhe: --window and --headless: choose one front-end\n"},
        {{"--max-frames", "5", "--max-frames", "6"}, "verluhe: --max-frames: given 2 times; it takes one value\n"},
        {{"--crt", "--headless", "--crt"}, "verluhe: --crt: given 2 times; give it once\n"},
        {{"--loop=3"}, "verluhe: --loop takes no value\n"},
    };
    for (const auto& c : cases) {
        const ChildResult result = verluhe(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, c.message);
    }
}

// A value or a name from the user is shown on the message's one line, with
// what a terminal would act on as \xNN: a control never reaches the terminal.
TEST(CommandLine, ValuesAndNamesAreShownOnOneLineWithTheirControlsAsHex)
{
    const std::string pace = "is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up";
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"--fps", "1\n2"}, 2, "verluhe: --fps: '1\\x0a2' " + pace + "\n"},
        {{"--fps=\x1b[2J"}, 2, "verluhe: --fps: '\\x1b[2J' " + pace + "\n"},
        {{"--scale", "1\r"}, 2, "verluhe: --scale: '1\\x0d' is not a whole number from 1 to 16\n"},
        {{"--b\x1b[2Jx"}, 2, "verluhe: --b\\x1b[2Jx is not an option of verluhe; verluhe --help lists them\n"},
        {{"two\nlines"}, 2, "verluhe: 'two\\x0alines' is no option: verluhe takes options only (verluhe --help lists them)\n"},
        {{"--screenshot", "4\n:a.png"}, 2, "verluhe: --screenshot: '4\\x0a:a.png' is not N:FILE.png\n"},
        {{"--record", "a\x1b[2J.avi"},
         2,
         "verluhe: --record: a\\x1b[2J.avi: records .gif, .mp4, .webm, .mkv or numbered PNGs such as frames/%05d.png\n"},
        {{"--headless", "--record", "/nonexistent/a\x1b]0;owned\x07.gif"},
         1,
         "verluhe: cannot write GIF /nonexistent/a\\x1b]0;owned\\x07.gif: No such file or directory\n"},
        // An accented name is shown as it is.
        {{"--headless", "--frame-log", "/nonexistent/caf\xc3\xa9\n"},
         1,
         "verluhe: cannot write frame log /nonexistent/caf\xc3\xa9\\x0a: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const ChildResult result = verluhe(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_EQ(result.err, c.message);
    }
}

// X resource ids have 29 bits and are never 0: a wider number would reach
// the server cut to its low bits, and name another window.
TEST(CommandLine, AWindowIdIsAnXIdOrRefused)
{
    const struct {
        const char* text;
        // No value means the text must be refused. The edge lies at 29 bits: 536870911 is
        // 0x1fffffff and passes, 536870912 is 0x20000000 and does not. 4294967297 is 0x100000001,
        // whose low 32 bits are 1, so cutting it down would silently name window 1.
        std::optional<unsigned long> id;
    } cases[] = {
        {"5", 5},
        {"0x1a00004", 0x1a00004},
        {"0X1A00004", 0x1a00004},
        {"536870911", 0x1fffffff},
        {"0x1fffffff", 0x1fffffff},
        {"536870912", std::nullopt},
        {"0x20000000", std::nullopt},
        {"0x100000001", std::nullopt},
        {"4294967297", std::nullopt},
        {"0xffffffffffffffffff", std::nullopt},
        {"0", std::nullopt},
        {"0x0", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {" 5", std::nullopt},
        {"+5", std::nullopt},
        {"5 ", std::nullopt},
        {"0x-5", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::parseWindowId(c.text), c.id) << "'" << c.text << "'";
}

TEST(CommandLine, ABadWindowIdIsShownInOneLineHoweverItIsWritten)
{
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"0x100000001", "'0x100000001'"},
        {"0x1\x1b[31mred\n", "'0x1\\x1b[31mred\\x0a'"},
        {"0x1\x1b[31m\x7f\xc3\xa9", "'0x1\\x1b[31m\\x7f\xc3\xa9'"},  // a character, not a control
        {"0x1\xc2\x9b[2J\xe9", "'0x1\\xc2\\x9b[2J\\xe9'"},
        {"123456789012345678901234567890", "'123456789012345678901234...'"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::quotedWindowId(c.text), c.quoted) << c.text;
    // The daemon's variable is checked as the option is, and named in the message.
    const ChildResult result = verluhe({"--root"}, {"XSCREENSAVER_WINDOW=0x100000001\x1b[2J"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "verluhe: --root: XSCREENSAVER_WINDOW '0x100000001\\x1b[2J' is not an X window id: give a number from 1 to 0x1fffffff, in "
              "decimal or as 0x and hex\n");
    // A window given as an option wins over the variable, which is not read then.
    const ChildResult both = verluhe({"--root", "--window-id", "0x1fffffff"}, {"XSCREENSAVER_WINDOW=junk", "DISPLAY="});
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_EQ(both.err, "verluhe: cannot draw into window 0x1fffffff: no X display (DISPLAY is not set)\n");
}

TEST(CommandLine, TwoNamesForOneFileAreRefusedBeforeTheStart)
{
    const auto dir = freshTempDir("app-same-file");
    const std::string gif = (dir / "show.gif").string(), link = (dir / "link.gif").string(), hard = (dir / "hard.gif").string();
    std::ofstream(gif) << "kept";
    std::filesystem::create_symlink(gif, link);
    std::filesystem::create_hard_link(gif, hard);
    for (const std::string& other : {link, hard, (dir / "." / "show.gif").string()}) {
        const ChildResult result = verluhe({"--headless", "--press", "477", "--record", gif, "--frame-log", other});
        EXPECT_EQ(result.exitCode, 2) << other;
        EXPECT_EQ(result.err,
                  "verluhe: --frame-log " + other + " and --record " + gif + " are one file: each output needs a file of its own\n");
    }
    EXPECT_EQ(readWholeFile(gif), "kept");
    // Standard output is one file, however it is named.
    for (const std::string& other : {std::string("-"), std::string("/dev/stdout")}) {
        const ChildResult result = verluhe({"--headless", "--press", "477", "--record", "-", "--frame-log", other});
        EXPECT_EQ(result.exitCode, 2) << other;
        EXPECT_EQ(result.err, "verluhe: --frame-log " + other + " and --record - are one file: each output needs a file of its own\n");
    }
    std::filesystem::remove_all(dir);
}

// A GIF is never written onto a terminal, which would take its bytes for
// control sequences.
TEST(CommandLine, AGifOntoStandardOutputIsNeverWrittenOntoATerminal)
{
    if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "script (util-linux) is not installed";
    for (const std::string name : {"-", "/dev/stdout"}) {
        const ChildResult result = runChild({"/usr/bin/script", "-qec", binary + " --headless --press 477 --record " + name, "/dev/null"});
        EXPECT_EQ(result.exitCode, 2) << name;
        EXPECT_EQ(result.out, "verluhe: --record " + name + ": standard output is a terminal; send the GIF into a file or a pipe\r\n");
    }
}

TEST(CommandLine, ABadHeapSettingIsRefusedBeforeTheStart)
{
    const struct {
        const char* setting;
        const char* shown;
    } cases[] = {{" -5", " -5"}, {"18446744073709551616", "18446744073709551616"}, {"5\x1b[2J", "5\\x1b[2J"}};
    for (const auto& [setting, shown] : cases) {
        const ChildResult result = verluhe({"--headless", "--max-frames", "5"}, {std::string("VERLUHE_HEAP_BYTES=") + setting});
        EXPECT_EQ(result.exitCode, 2) << "'" << shown << "'";
        EXPECT_EQ(result.err, std::string("verluhe: VERLUHE_HEAP_BYTES: '") + shown + "' is not a number of bytes\n");
    }
}

TEST(CommandLine, ABadEncoderStallSettingIsRefusedBeforeTheStart)
{
    const struct {
        const char* setting;
        const char* shown;
    } cases[] = {{"0", "0"}, {"-1", "-1"}, {"soon", "soon"}, {" 2", " 2"}, {"inf", "inf"}, {"2\n", "2\\x0a"}};
    for (const auto& [setting, shown] : cases) {
        const ChildResult result = verluhe({"--headless", "--max-frames", "5"}, {std::string("VERLUHE_FFMPEG_STALL_SECONDS=") + setting});
        EXPECT_EQ(result.exitCode, 2) << "'" << shown << "'";
        EXPECT_EQ(result.err,
                  std::string("verluhe: VERLUHE_FFMPEG_STALL_SECONDS: '") + shown + "' is not a time: give a number of seconds above 0\n");
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(CommandLine, HelpAndVersion)
{
    const ChildResult help = verluhe({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--window", "--terminal", "--headless", "--fps", "--pretype", "--press", "--break", "--frame-log", "--max-frames", "--record"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Grouped as the manual is, in the program's words, not the parser's.
    std::size_t at = 0;
    for (const char* heading : {"\nFront-ends:\n", "\nPace and keys:\n", "\nRecording:\n", "\nWindow and screensaver:\n"}) {
        const std::size_t found = help.out.find(heading, at);
        EXPECT_NE(found, std::string::npos) << heading;
        at = found == std::string::npos ? at : found;
    }
    for (const char* clutter : {"Excludes", "INT in", "TEXT"}) EXPECT_EQ(help.out.find(clutter), std::string::npos) << clutter;
    EXPECT_NE(help.out.find("See verluhe(6)"), std::string::npos);
    const ChildResult version = verluhe({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The project's version, written once, and the licence.
    EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), std::string("verluhe ") + VERLUHE_VERSION + "\n");
    EXPECT_NE(version.out.find("MIT"), std::string::npos) << version.out;
    // Built from this checkout: its commit, as git names it now.
    const ChildResult head = runChild({"/usr/bin/git", "-C", VERLUHE_SOURCE_DIR, "rev-parse", "--short=12", "HEAD"});
    if (head.exitCode == 0) {
        EXPECT_NE(version.out.find("\nBuilt from commit " + head.out.substr(0, 12) + ".\n"), std::string::npos) << version.out;
    }
    // The SDL the window runs with, in one line of its own.
    EXPECT_NE(version.out.find("\nThe window runs with SDL "), std::string::npos) << version.out;
}

TEST(CommandLine, HeapSettingIsAPlainDecimalNumberOfBytes)
{
    const struct {
        const char* setting;
        // No value means refused. An unset variable and an empty one both give the default, while
        // "0" is a real capacity of no bytes and must not be taken for "not set".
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
    // The unset case is a null pointer, which must not be streamed as text, so the failure message
    // puts a word in its place.
    for (const auto& c : cases) EXPECT_EQ(app::heapCapacitySetting(c.setting), c.capacity) << (c.setting ? c.setting : "(unset)");
}

TEST(Headless, AKeyInTheFlickerPlaysTheWholeShowAndPrintsTheClosingLines)
{
    const ChildResult result = verluhe({"--headless", "--press", "477"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, closingLines);
    for (const char* count : {"formation 1: 22 frames", "formation 4: 100 frames", "formation 10: 175 frames", "formation 13: 40 frames",
                              "formation 14: 30 frames"}) {
        // The counts are read from standard error, where a headless run reports how many frames
        // each formation took. Standard output must stay free for the closing lines, which are
        // compared exactly above.
        EXPECT_NE(result.err.find(count), std::string::npos) << count;
    }
}

TEST(Headless, EndingsAndTheirExitCodes)
{
    // The exit codes kept apart in this test: 3 for a run stopped by its frame bound, 255 for a
    // break, 203 for the program's heap running out and 2 for a setting that is refused. A show
    // that plays to its end gives 0.
    const ChildResult bounded = verluhe({"--headless", "--max-frames", "50"});
    EXPECT_EQ(bounded.exitCode, 3);
    EXPECT_NE(bounded.err.find("stopped after 50 frames"), std::string::npos);
    EXPECT_TRUE(bounded.out.empty());

    const ChildResult unbounded = verluhe({"--headless"});
    EXPECT_EQ(unbounded.exitCode, 3);
    // A headless run without a bound of its own still stops, at 100000 frames. Otherwise a show
    // that waits for a key nobody can press would never end.
    EXPECT_NE(unbounded.err.find("stopped after 100000 frames"), std::string::npos);
    // Without a key the show waits in the flicker: the line says so, and how to end it.
    EXPECT_EQ(lineCount(unbounded.err.substr(unbounded.err.find("verluhe:"))), 1u) << unbounded.err;
    for (const char* said : {"flicker", "--press", "--flicker"}) EXPECT_NE(unbounded.err.find(said), std::string::npos) << said;
    // A bound of the user's own, or a key that came too late, is the user's to know.
    const ChildResult pressedLate = verluhe({"--headless", "--press", "200000"});
    // The key is set for frame 200000, beyond the default bound of 100000, so it never arrives.
    // The hint about --flicker must stay away here, since this user plainly knows how to press a
    // key.
    EXPECT_EQ(pressedLate.exitCode, 3);
    EXPECT_EQ(pressedLate.err.find("--flicker"), std::string::npos) << pressedLate.err;
    EXPECT_EQ(bounded.err.find("--flicker"), std::string::npos) << bounded.err;

    const ChildResult broken = verluhe({"--headless", "--break", "100"});
    EXPECT_EQ(broken.exitCode, 255);
    EXPECT_EQ(broken.out, "^C\n");

    const ChildResult noMemory = verluhe({"--headless"}, {"VERLUHE_HEAP_BYTES=100000"});
    EXPECT_EQ(noMemory.exitCode, 203);
    // Only the start of the line is compared, because what follows "at" is a place in the program
    // and may change. The exit code above repeats the number of the runtime error.
    EXPECT_EQ(noMemory.out.rfind("Runtime error 203 at ", 0), 0u);
    EXPECT_EQ(lineCount(noMemory.out), 1u);

    const ChildResult badSetting = verluhe({"--headless"}, {"VERLUHE_HEAP_BYTES=lots"});
    EXPECT_EQ(badSetting.exitCode, 2);
}

TEST(Headless, ALoopShowsTheClosingLinesOnlyAtTheRealEnd)
{
    // Three rounds and a break in the fourth: the closing lines of the first three are never shown.
    const ChildResult broken = verluhe({"--headless", "--loop", "--flicker", "1", "--break", "1700"});
    // The first three rounds each reach their end, yet only the break's own "^C" may appear on
    // standard output, and the exit code is that of the break, not of a finished show.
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
        // Seconds times pace, and never fewer than one frame. Unpaced, 1 s gives 70.086 and so 70
        // frames, and 0.1 s gives 7. At --fps 700, 0.1 s gives 70. For 0.001 s the product is
        // about 0.07, which is raised to 1.
        std::string flickerFrames;
    } cases[] = {
        {{"--flicker", "1"}, "70"},  // unpaced: counted as 70.086 a second
        {{"--flicker", "0.1"}, "7"},
        {{"--flicker", "0.1", "--fps", "700"}, "70"},  // paced: the pace asked for
        {{"--flicker", "0.001"}, "1"},                 // at least one frame
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult result = verluhe(args);
        EXPECT_EQ(result.exitCode, 0) << c.args[1];
        EXPECT_EQ(result.out, closingLines);  // without a loop the one show ends
        // The text is matched from the colon to the end of the line, so an expected 7 cannot be
        // satisfied by a count of 70, nor an expected 70 by 170.
        EXPECT_NE(result.err.find("formation 13: " + c.flickerFrames + " frames\n"), std::string::npos) << c.args[1] << "\n" << result.err;
    }
}

TEST(CommandLine, TheFrontEndShowsAndTheRecordingsFollowTheOnePaceOfTheRun)
{
    const fs::path noSettings = freshTempDir("pace-no-settings");
    const char* const given = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> before = given ? std::optional<std::string>(given) : std::nullopt;
    setenv("XDG_CONFIG_HOME", noSettings.c_str(), 1);
    const struct {
        std::vector<std::string> args;
        double shown;
        double recorded;
    } cases[] = {
        {{"--headless"}, 0, host::VGA_REFRESH_RATE},  // unpaced, recorded at the VGA's refresh
        {{"--window"}, host::VGA_REFRESH_RATE, host::VGA_REFRESH_RATE},
        {{"--headless", "--fps", "35"}, 35, 35},
        {{"--window", "--fps", "0"}, 0, host::VGA_REFRESH_RATE},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"verluhe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto parsed = app::parseOptions(args);
        ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << c.args.back();
        const app::Options& options = std::get<app::Options>(parsed);
        EXPECT_EQ(options.frontendSettings.pace.framesPerSecond, c.shown) << c.args.back();
        EXPECT_EQ(options.recordSettings.pace.recordingFramesPerSecond, c.recorded) << c.args.back();
    }
    if (before)
        setenv("XDG_CONFIG_HOME", before->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(noSettings);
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
    // An interrupt is a Ctrl-Break: the program ends by itself with the
    // break's exit code. A termination signal ends the process by that
    // signal, once the run is taken down, so that the parent's wait sees it.
    const struct {
        int signalNumber;
        int exitCode;
        int endingSignal;
        std::string out;
        std::string message;
    } cases[] = {
        {SIGINT, 255, 0, "^C\n", ""},  // the flicker takes the zero key
        {SIGTERM, 128 + SIGTERM, SIGTERM, "", "verluhe: terminated by signal 15"},
        {SIGHUP, 128 + SIGHUP, SIGHUP, "", "verluhe: terminated by signal 1"},
        {SIGQUIT, 128 + SIGQUIT, SIGQUIT, "", "verluhe: terminated by signal 3"},
        // What timers, limits and other programs send to stop a program.
        {SIGUSR1, 128 + SIGUSR1, SIGUSR1, "", "verluhe: terminated by signal 10"},
        {SIGUSR2, 128 + SIGUSR2, SIGUSR2, "", "verluhe: terminated by signal 12"},
        {SIGALRM, 128 + SIGALRM, SIGALRM, "", "verluhe: terminated by signal 14"},
        {SIGXCPU, 128 + SIGXCPU, SIGXCPU, "", "verluhe: terminated by signal 24"},  // whose default leaves a core file
        {SIGVTALRM, 128 + SIGVTALRM, SIGVTALRM, "", "verluhe: terminated by signal 26"},
        {SIGPROF, 128 + SIGPROF, SIGPROF, "", "verluhe: terminated by signal 27"},
    };
    const fs::path dir = freshTempDir("signal-ends");
    for (const auto& c : cases) {
        // Where a core file could be written, in this test's own folder: a quit asked for leaves none.
        Child child({"/bin/sh", "-c", "cd \"$1\" && ulimit -c unlimited 2>/dev/null; shift; exec \"$@\"", "sh", dir.string(), binary,
                     "--headless", "--fps", "70"});
        ASSERT_TRUE(pollUntil([&] { return catchesSignals(child.pid()); }, 10s)) << c.signalNumber;
        child.signal(c.signalNumber);
        const ChildResult result = waitAtMost(child, 30s);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.signalNumber << result.err;
        EXPECT_EQ(result.signal, c.endingSignal) << c.signalNumber;
        EXPECT_FALSE(result.coreDumped) << c.signalNumber;
        EXPECT_EQ(result.out, c.out) << c.signalNumber;
        EXPECT_EQ(messages(result.err), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    expectOnly(dir, {});

    // What a shell shows of it: 128 + the signal.
    Child shown({"/bin/bash", "-c",
                 "\"$1\" --headless --fps 70 & until [ \"$(readlink /proc/$!/exe)\" -ef \"$1\" ] && grep -q '^SigCgt:.*[1-9a-f]' "
                 "/proc/$!/status; do sleep 0.02; done; kill -TERM $!; wait $!; echo $?",
                 "shell", binary});
    EXPECT_EQ(waitAtMost(shown, 30s).out, "143\n");
    fs::remove_all(dir);
}

TEST(FrameLog, AnUnwritableLogIsReportedBeforeTheShowStarts)
{
    const ChildResult result = verluhe({"--headless", "--press", "477", "--frame-log", "/nonexistent/folder/frames.log"});
    EXPECT_EQ(result.exitCode, 1);
    // Exactly one line also means that no frame counts were printed, so the show had not begun
    // when the log failed to open.
    EXPECT_EQ(lineCount(result.err), 1u);
    EXPECT_NE(result.err.find("/nonexistent/folder/frames.log"), std::string::npos);
    EXPECT_TRUE(result.out.empty());
}

TEST(FailedStart, AFrontEndThatCannotStartTouchesNoFile)
{
    const fs::path dir = freshTempDir("endings-start");
    const std::string keep = (dir / "keep.gif").string();
    ASSERT_EQ(runChild(withBinary({"--headless", "--press", "477", "--record", keep})).exitCode, 0);
    const std::string kept = readWholeFile(keep);
    ASSERT_GT(kept.size(), 1000000u);
    for (const std::string name : {"keep.mkv", "keep.png"}) std::ofstream(dir / name) << kept;
    fs::create_directories(dir / "frames");
    std::ofstream(dir / "frames" / "001.png") << kept;

    // With no display, a window would be opened on the console where there
    // is a DRM device; the console of a machine that has one may refuse it
    // with SDL's own reason.
    const std::string noWindowLine =
        "verluhe: cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set, and no DRM device in /dev/dri "
        "for "
        "the console)";
    const bool drm = !front::window::drmDevices().empty();
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"window without a display", {"--window", "--record", keep}, noWindowLine},
        {"terminal on a file", {"--terminal", "--record", keep}, "verluhe: standard output is not a terminal"},
        {"video", {"--window", "--record", (dir / "keep.mkv").string()}, noWindowLine},
        {"screenshot and numbered PNGs",
         {"--terminal", "--screenshot", "3:" + (dir / "keep.png").string(), "--record", (dir / "frames/%03d.png").string()},
         "verluhe: standard output is not a terminal"},
    };
    for (const auto& c : cases) {
        const ChildResult result = runChild(withBinary(c.args));
        EXPECT_EQ(result.exitCode, 1) << c.name;
        if (drm && c.message == noWindowLine)
            EXPECT_EQ(result.err.rfind("verluhe: cannot open a window on the console (kmsdrm, ", 0), 0u) << c.name << ": " << result.err;
        else
            EXPECT_EQ(result.err, c.message + "\n") << c.name;
        EXPECT_TRUE(result.out.empty()) << c.name;
    }
    // A recording that cannot start (no ffmpeg) leaves the frame log that was there.
    std::ofstream(dir / "frames.log") << "an earlier log";
    const ChildResult noEncoder = runChild({"/usr/bin/env", "PATH=" + (dir / "nowhere").string(), binary, "--headless", "--press", "477",
                                            "--frame-log", (dir / "frames.log").string(), "--record", (dir / "keep.mkv").string()});
    EXPECT_EQ(noEncoder.exitCode, 1);
    EXPECT_EQ(noEncoder.err, "verluhe: cannot record video " + (dir / "keep.mkv").string() + ": ffmpeg is not installed\n");
    EXPECT_EQ(readWholeFile(dir / "frames.log"), "an earlier log");
    for (const fs::path& file : {dir / "keep.gif", dir / "keep.mkv", dir / "keep.png", dir / "frames" / "001.png"}) {
        EXPECT_EQ(readWholeFile(file), kept) << file;
    }
    expectOnly(dir, {"keep.gif", "keep.mkv", "keep.png", "frames", "frames.log"});
    expectOnly(dir / "frames", {"001.png"});
    fs::remove_all(dir);
}

TEST(Recording, AnEarlierFileStaysUntilTheNewRecordingIsComplete)
{
    const fs::path dir = freshTempDir("endings-rename");
    const fs::path gif = dir / "show.gif", shot = dir / "shot.png", log = dir / "frames.log";
    std::ofstream(gif) << "an earlier recording";
    std::ofstream(shot) << "an earlier screenshot";
    // 60 frames at 70 a second last about 0.86 s. That pace leaves time to look at the earlier
    // files while the run still goes on; unpaced, it could be over before the first look.
    Child child(withBinary({"--headless", "--fps", "70", "--max-frames", "60", "--record", gif.string(), "--screenshot",
                            "60:" + shot.string(), "--frame-log", log.string()}));
    // While the run goes on (its frame log and its recording open), the earlier files stay.
    ASSERT_TRUE(pollUntil([&] { return openFilesIn(child.pid(), dir) >= 2; }, 10s));
    EXPECT_EQ(readWholeFile(gif), "an earlier recording") << "written over while the run goes on";
    EXPECT_EQ(readWholeFile(shot), "an earlier screenshot");
    const TimedResult ended = timedWait(child, 60s);
    EXPECT_EQ(ended.result.exitCode, 3) << ended.result.err;
    expectGifHoldsTheLoggedFrames(gif, log);
    const DecodedPng png = decodePng(shot.string());
    ASSERT_TRUE(png.valid);
    // The screenshot is of frame 60, which is also the bound, so it must match the last hash in
    // the log. An earlier frame's picture would mean the screenshot was taken at the wrong moment.
    EXPECT_EQ(hashOfEightBit(png.rgb.data()), frameLogHashes(log.string()).back());
    expectOnly(dir, {"show.gif", "shot.png", "frames.log"});
    fs::remove_all(dir);
}

// The folder of a recording renamed while the run goes on: the recording is
// completed in that folder, under its name there, and nothing is left beside
// it; a folder made meanwhile under the old name is not touched.
TEST(Recording, AFolderRenamedMidRunKeepsItsRecordingAndNoTemporaryFile)
{
    const fs::path dir = freshTempDir("endings-moved");
    fs::create_directories(dir / "shows");
    const fs::path log = dir / "frames.log";
    Child child(withBinary({"--headless", "--fps", "70", "--max-frames", "60", "--record", (dir / "shows" / "show.gif").string(),
                            "--frame-log", log.string()}));
    ASSERT_TRUE(pollUntil([&] { return !fs::is_empty(dir / "shows"); }, 10s));
    fs::rename(dir / "shows", dir / "moved");
    fs::create_directories(dir / "shows");
    const TimedResult ended = timedWait(child, 60s);
    EXPECT_EQ(ended.result.exitCode, 3) << ended.result.err;
    expectOnly(dir / "moved", {"show.gif"});
    expectGifHoldsTheLoggedFrames(dir / "moved" / "show.gif", log);
    expectOnly(dir / "shows", {});
    fs::remove_all(dir);
}

TEST(ClosedOutput, AClosedPipeIsOneLineAndExitCodeOneWithTheGifComplete)
{
    const fs::path dir = freshTempDir("endings-pipe");
    const fs::path gif = dir / "hp.gif", reference = dir / "reference.log";
    ASSERT_EQ(runChild(withBinary({"--headless", "--press", "477", "--frame-log", reference.string()})).exitCode, 0);
    // The test reads the log's first 100 bytes and closes the pipe. The pipe
    // holds a page of the log's 36 KB: the program, however fast it runs, is
    // still writing the log when its reader goes.
    OutputPipe output;
    ASSERT_GE(fcntl(output.writeEnd, F_SETPIPE_SZ, 4096), 0);
    Child child(shellLine("exec \"$1\" --headless --press 477 --frame-log - --record '" + gif.string() + "' " + output.redirect()));
    OutputPipe::closeEnd(output.writeEnd);
    char taken[100];
    for (std::size_t got = 0; got < sizeof taken;) {
        const ssize_t read = ::read(output.readEnd, taken + got, sizeof taken - got);
        ASSERT_GT(read, 0) << "the log ended before its first 100 bytes";
        got += static_cast<std::size_t>(read);
    }
    OutputPipe::closeEnd(output.readEnd);
    const ChildResult result = waitAtMost(child, 60s);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(messages(result.err), std::vector<std::string>{"verluhe: cannot write frame log (standard output): Broken pipe"})
        << result.err;
    // The frame log is lost with the pipe: the GIF holds the run's first frames, whole.
    const DecodedGif decoded = decodeGif(gif.string());
    ASSERT_TRUE(decoded.valid) << decoded.error;
    const std::vector<std::string> all = withoutRepeats(frameLogHashes(reference.string()));
    const std::vector<std::string> held = withoutRepeats(decoded.hashes);
    ASSERT_FALSE(held.empty());
    ASSERT_LT(held.size(), all.size());
    EXPECT_EQ(held, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(held.size())));
    fs::remove_all(dir);
}

TEST(ClosedOutput, AFailedWriteOfTheClosingLinesIsExitCodeOne)
{
    // A pipe whose reader is closed before the program starts: its first write
    // fails however late the program comes to it.
    OutputPipe readerless;
    ASSERT_GE(readerless.writeEnd, 0);
    OutputPipe::closeEnd(readerless.readEnd);
    const struct {
        const char* name;
        std::string output;
        std::string message;
    } cases[] = {
        {"full disk", ">/dev/full", "verluhe: cannot write the closing lines to standard output: No space left on device"},
        {"closed pipe", readerless.redirect(), "verluhe: cannot write the closing lines to standard output: Broken pipe"},
    };
    for (const auto& c : cases) {
        const ChildResult result = shell("exec \"$1\" --headless --press 477 " + c.output);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_EQ(messages(result.err), std::vector<std::string>{c.message}) << c.name << "\n" << result.err;
    }
}

TEST(Signals, EndALongPacingWaitAtOnceWithTheRecordingComplete)
{
    // One frame every 10,000 s, the slowest pace there is.
    const struct {
        int signalNumber;
        int exitCode;
        std::string message;
        std::string out;
    } cases[] = {
        {SIGTERM, 128 + SIGTERM, "verluhe: terminated by signal 15", ""},
        {SIGQUIT, 128 + SIGQUIT, "verluhe: terminated by signal 3", ""},
        {SIGHUP, 128 + SIGHUP, "verluhe: terminated by signal 1", ""},
        {SIGINT, 255, "", "^C\n"},
    };
    for (const auto& c : cases) {
        const fs::path dir = freshTempDir("endings-slow-" + std::to_string(c.signalNumber));
        const fs::path gif = dir / "slow.gif", log = dir / "frames.log";
        Child child(withBinary({"--headless", "--fps", "0.0001", "--record", gif.string(), "--frame-log", log.string()}));
        // The signal has to arrive during the long wait between two frames, which is the case
        // under test. Sent during start-up or while a frame is drawn, it would say nothing about
        // whether the sleep is cut short.
        ASSERT_TRUE(pollUntil([&] { return asleepBetweenFrames(child.pid()); }, 10s)) << c.signalNumber;
        child.signal(c.signalNumber);
        const TimedResult ended = timedWait(child, 30s);
        EXPECT_EQ(ended.result.exitCode, c.exitCode) << c.signalNumber << ended.result.err;
        EXPECT_EQ(ended.result.signal, c.signalNumber == SIGINT ? 0 : c.signalNumber) << "ended by the signal itself";
        // The sleep would otherwise go on for up to 10,000 s, so an end within a second shows that
        // the signal woke it and did not just wait for the next frame.
        EXPECT_LT(ended.seconds, 1.0) << c.signalNumber;
        EXPECT_EQ(messages(ended.result.err), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(ended.result.out, c.out);
        expectGifHoldsTheLoggedFrames(gif, log);
        // The frame lasted 10,000 s: 1,000,000 hundredths in images of at most 65,535.
        const DecodedGif decoded = decodeGif(gif.string());
        const int images = static_cast<int>(decoded.delays.size());
        // GIF delays count hundredths of a second, so each logged frame must add up to exactly
        // 1,000,000 of them, however it is split. The last frame counts in full too, although the
        // signal cut its wait short.
        EXPECT_EQ(std::accumulate(decoded.delays.begin(), decoded.delays.end(), 0LL),
                  1000000LL * static_cast<long long>(frameLogHashes(log.string()).size()));
        // 15 images of 65,535 hundredths cover 983,025, and the remaining 16,975 need one more, so
        // 16 images for each frame are enough.
        EXPECT_LE(images, 16 * static_cast<int>(frameLogHashes(log.string()).size()));
        fs::remove_all(dir);
    }
}

TEST(Signals, AnEncoderThatStopsReadingFinishesSlowlyOrDiesEndsTheRunWithItsOneLine)
{
    // SignalTwice: the signal, and once it is taken (and the stand-in runs
    // `finishing`, where that is given) the same signal again;
    // SignalTheEncoderToo: once the run has taken it, the same to ffmpeg.
    enum class Then { SignalTheRun, SignalTwice, SignalTheEncoderToo, KillTheEncoder, Wait };
    const std::string notMade = "verluhe: video {} not made: ";
    const struct {
        const char* name;
        std::string encoder;  // the stand-in's script
        std::vector<std::string> args;
        Then then;
        int signalNumber;
        int exitCode;
        std::vector<std::string> messages;  // {} stands for the video's name
        double atLeast, below;              // seconds from what was done (the last signal) to the end
        std::string stallSeconds;           // VERLUHE_FFMPEG_STALL_SECONDS; empty: not set
        std::string reached;                // the program the stand-in (or its child) runs once it is where the case acts
        std::string finishing = "";         // with SignalTwice: what it runs once its input has ended
    } cases[] = {
        // "Stops reading": the stand-in takes the start of the first frame
        // and then no more, so that the run is in the middle of sending a
        // frame when the signal comes (a signal before the first frame would
        // find nothing stuck). The signal that ends the run waits for the
        // frame as long as a stall may last (shortened for the test), then
        // the run ends on its signal.
        {"stops reading, SIGTERM",
         "head -c 1 >/dev/null\nexec sleep 600",
         {"--fps", "70"},
         Then::SignalTheRun,
         SIGTERM,
         128 + SIGTERM,
         {"verluhe: ffmpeg failed making video {}: ffmpeg took no frame for 2 seconds", "verluhe: terminated by signal 15"},
         1.5,
         3,
         "2",
         "sleep"},
        {"stops reading, SIGINT",
         "head -c 1 >/dev/null\nexec sleep 600",
         {"--fps", "70"},
         Then::SignalTheRun,
         SIGINT,
         255,
         {"verluhe: ffmpeg failed making video {}: ffmpeg took no frame for 2 seconds"},
         1.5,
         3,
         "2",
         "sleep"},
        // A further signal while the run waits for the frame hurries it, however long a stall may last.
        {"stops reading, SIGTERM, then a further SIGTERM",
         "head -c 1 >/dev/null\nexec sleep 600",
         {"--fps", "70"},
         Then::SignalTwice,
         SIGTERM,
         128 + SIGTERM,
         {notMade + "a signal ended ffmpeg before it had finished", "verluhe: terminated by signal 15"},
         0,
         1,
         "",
         "sleep"},
        // A service manager stops every process of its service, ffmpeg too,
        // which ends as it does on SIGTERM: the lost video is said, and the
        // run ends on its signal all the same.
        {"stops reading, SIGTERM to the run and to ffmpeg",
         "trap 'kill $!; echo \"Exiting normally, received signal 15.\" >&2; exit 255' TERM\nhead -c 1 >/dev/null\nsleep 600 &\nwait $!",
         {"--fps", "70"},
         Then::SignalTheEncoderToo,
         SIGTERM,
         128 + SIGTERM,
         {"verluhe: ffmpeg failed making video {}: Exiting normally, received signal 15.", "verluhe: terminated by signal 15"},
         0,
         1,
         "",
         "sleep"},
        // Takes every frame, then never finishes: the run has ended by its bound, the signal cuts the wait short.
        {"finishes slowly, SIGTERM",
         "cat >/dev/null\nexec sleep 600",
         {"--max-frames", "20"},
         Then::SignalTheRun,
         SIGTERM,
         3,
         {notMade + "a signal ended ffmpeg before it had finished", "verluhe: stopped after 20 frames"},
         0,
         1,
         "",
         "sleep"},
        // A stand-in that ignores SIGTERM, as a hung program may: it is made to end.
        {"stops reading and ignores SIGTERM, SIGTERM",
         "trap '' TERM\nhead -c 1 >/dev/null\nexec sleep 600",
         {"--fps", "70"},
         Then::SignalTheRun,
         SIGTERM,
         128 + SIGTERM,
         {"verluhe: ffmpeg failed making video {}: ffmpeg took no frame for 2 seconds", "verluhe: terminated by signal 15"},
         1.5,
         3.5,
         "2",
         "sleep"},
        {"finishes slowly and ignores SIGTERM, SIGTERM",
         "trap '' TERM\ncat >/dev/null\nexec sleep 600",
         {"--max-frames", "20"},
         Then::SignalTheRun,
         SIGTERM,
         3,
         {notMade + "a signal ended ffmpeg before it had finished", "verluhe: stopped after 20 frames"},
         0,
         1.5,
         "",
         "sleep"},
        // The stall's deadline, shortened for the test, is kept to: not cut short, not overrun.
        {"stops reading, no signal",
         "exec sleep 600",
         {"--fps", "70"},
         Then::Wait,
         0,
         1,
         {"verluhe: ffmpeg failed making video {}: ffmpeg took no frame for 2 seconds"},
         1.9,
         3,
         "2",
         ""},
        {"stops reading and ignores SIGTERM, no signal",
         "trap '' TERM\nexec sleep 600",
         {"--fps", "70"},
         Then::Wait,
         0,
         1,
         {"verluhe: ffmpeg failed making video {}: ffmpeg took no frame for 2 seconds"},
         1.9,
         3,
         "2",
         ""},
        // Takes every frame, then never finishes however its input ends: the
        // signal comes while it is taking frames, and the run, ending on it,
        // lets ffmpeg finish for as long as a stall may last, and no longer.
        {"takes every frame, never finishes and ignores SIGTERM, SIGTERM",
         "trap '' TERM\ncat >/dev/null\nexec sleep 600",
         {"--fps", "70"},
         Then::SignalTheRun,
         SIGTERM,
         128 + SIGTERM,
         {notMade + "ffmpeg had not finished 2 seconds after the run ended and was ended", "verluhe: terminated by signal 15"},
         1.9,
         3.5,
         "2",
         "cat"},
        // A further signal while it finishes hurries it (Ctrl+C pressed twice).
        {"takes every frame, never finishes, SIGINT, then a further SIGINT while it finishes",
         "cat >/dev/null\nexec sleep 600",
         {"--fps", "70"},
         Then::SignalTwice,
         SIGINT,
         255,
         {notMade + "a signal ended ffmpeg before it had finished"},
         0,
         1,
         "",
         "cat",
         "sleep"},
        {"takes every frame, never finishes and ignores SIGTERM, SIGTERM, then a further SIGTERM while it finishes",
         "trap '' TERM\ncat >/dev/null\nexec sleep 600",
         {"--fps", "70"},
         Then::SignalTwice,
         SIGTERM,
         128 + SIGTERM,
         {notMade + "a signal ended ffmpeg before it had finished", "verluhe: terminated by signal 15"},
         0,
         1.5,
         "",
         "cat",
         "sleep"},
        {"dies",
         "exec cat >/dev/null",
         {"--fps", "70"},
         Then::KillTheEncoder,
         SIGKILL,
         1,
         {"verluhe: ffmpeg failed making video {}: ffmpeg was killed by signal 9 (Killed)"},
         0,
         5,
         "",
         "cat"},
    };
    for (const auto& c : cases) {
        const fs::path dir = freshTempDir("endings-encoder");
        const StandInFfmpeg ffmpeg(dir, c.encoder);
        const fs::path video = dir / "show.mkv";
        std::ofstream(video) << "an earlier video";
        std::vector<std::string> args = {"--headless", "--record", video.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> environment = {ffmpeg.path()};
        if (!c.stallSeconds.empty()) environment.push_back("VERLUHE_FFMPEG_STALL_SECONDS=" + c.stallSeconds);
        Child child(withBinary(args), environment);
        const pid_t encoder = ffmpeg.pid();
        ASSERT_GT(encoder, 0) << c.name;
        if (!c.reached.empty()) {
            ASSERT_TRUE(pollUntil([&] { return processRuns(encoder, c.reached); }, 10s)) << c.name;
        }
        if (c.then == Then::SignalTheRun || c.then == Then::SignalTwice || c.then == Then::SignalTheEncoderToo)
            child.signal(c.signalNumber);
        if (c.then == Then::SignalTheEncoderToo) {
            ASSERT_TRUE(pollUntil([&] { return signalTaken(child.pid(), c.signalNumber); }, 10s)) << c.name;
            kill(encoder, c.signalNumber);
        }
        if (c.then == Then::SignalTwice) {
            ASSERT_TRUE(pollUntil([&] { return signalTaken(child.pid(), c.signalNumber); }, 10s)) << c.name;
            if (!c.finishing.empty()) {
                ASSERT_TRUE(pollUntil([&] { return processRuns(encoder, c.finishing); }, 10s)) << c.name;
            }
            child.signal(c.signalNumber);
        }
        if (c.then == Then::KillTheEncoder) kill(encoder, c.signalNumber);
        const TimedResult ended = timedWait(child, 60s);
        EXPECT_EQ(ended.result.exitCode, c.exitCode) << c.name;
        EXPECT_GE(ended.seconds, c.atLeast) << c.name;
        EXPECT_LT(ended.seconds, c.below) << c.name;
        std::vector<std::string> expected;
        for (std::string line : c.messages) {
            if (const std::size_t at = line.find("{}"); at != std::string::npos) line.replace(at, 2, video.string());
            expected.push_back(line);
        }
        EXPECT_EQ(messages(ended.result.err), expected) << c.name << "\n" << ended.result.err;
        EXPECT_TRUE(processGone(encoder)) << c.name << ": ffmpeg still runs";
        if (!processGone(encoder)) kill(encoder, SIGKILL);
        EXPECT_EQ(readWholeFile(video), "an earlier video") << c.name;
        expectOnly(dir, {"bin", "ffmpeg.pid", "show.mkv"});
        fs::remove_all(dir);
    }
}

TEST(Recording, AnEncoderThatEndsWellIsCheckedForWhatItWrote)
{
    // The stand-in takes every frame, writes `bytes` as the video and ends well.
    const std::string empty, mp4 = "\\000\\000\\000\\040ftypisom", ebml = "\\032\\105\\337\\243\\001";
    const struct {
        const char* name;
        std::string file;
        // The text becomes the format string of the shell's printf, inside single quotes. The
        // doubled backslashes in the C++ literals leave one for printf, which turns the octal
        // escapes into bytes. A percent sign or a single quote in a new case would be taken as
        // syntax.
        std::string bytes;    // as printf(1) writes them
        std::string message;  // empty: the video is made
    } cases[] = {
        {"nothing at all", "show.mkv", empty, "ffmpeg ended well but wrote nothing"},
        {"not an MP4", "show.mp4", "not a video", "ffmpeg ended well but what it wrote is not an MP4 file"},
        {"an MP4 cut before its first box's name", "show.mp4", "\\000\\000\\000\\040ft",
         "ffmpeg ended well but what it wrote is not an MP4 file"},
        {"an MP4 for a WebM", "show.webm", mp4, "ffmpeg ended well but what it wrote is not a WebM file"},
        {"a Matroska for an MP4", "show.mp4", ebml, "ffmpeg ended well but what it wrote is not an MP4 file"},
        {"an MP4", "show.mp4", mp4, ""},
        {"a WebM", "show.webm", ebml, ""},
        {"a Matroska", "show.mkv", ebml, ""},
    };
    for (const auto& c : cases) {
        const fs::path dir = freshTempDir("endings-encoder-wrote");
        // The loop runs through the arguments and leaves the last one, the output's name, in the
        // variable. A "file:" in front is stripped so that the redirection gets a plain path. cat
        // has to take every frame first, or the run would fail on a closed pipe before the written
        // file is looked at.
        const StandInFfmpeg ffmpeg(dir, "for last; do :; done\ncat >/dev/null\nprintf '" + c.bytes + "' >\"${last#file:}\"\nexit 0");
        const fs::path video = dir / c.file;
        std::ofstream(video) << "an earlier video";
        Child child(withBinary({"--headless", "--max-frames", "20", "--record", video.string()}), {ffmpeg.path()});
        const ChildResult result = timedWait(child, 60s).result;
        if (c.message.empty()) {
            // A good video leaves the exit code at 3, because the run still ended by its bound of
            // 20 frames.
            EXPECT_EQ(result.exitCode, 3) << c.name << "\n" << result.err;
            EXPECT_EQ(messages(result.err), std::vector<std::string>{"verluhe: stopped after 20 frames"}) << c.name;
            EXPECT_NE(readWholeFile(video), "an earlier video") << c.name;
        } else {
            // A failed recording outweighs the frame bound: the exit code becomes 1, though both
            // messages are printed, the recording's first.
            EXPECT_EQ(result.exitCode, 1) << c.name;
            EXPECT_EQ(messages(result.err),
                      (std::vector<std::string>{"verluhe: ffmpeg failed making video " + video.string() + ": " + c.message,
                                                "verluhe: stopped after 20 frames"}))
                << c.name;
            EXPECT_EQ(readWholeFile(video), "an earlier video") << c.name;
        }
        expectOnly(dir, {"bin", "ffmpeg.pid", c.file});
        fs::remove_all(dir);
    }
}

// A GIF onto standard output: "-", /dev/stdout, or a link to it, through a
// pipe or into a file the shell opened; the closing lines then go to
// standard error.
TEST(ClosedOutput, WhenStandardOutputCarriesAnOutputTheClosingLinesGoToStandardError)
{
    const fs::path dir = freshTempDir("endings-stdout");
    const fs::path reference = dir / "reference.log", link = dir / "onto-stdout.gif", piped = dir / "piped.gif";
    ASSERT_EQ(runChild(withBinary({"--headless", "--press", "477", "--frame-log", reference.string()})).exitCode, 0);
    fs::create_symlink("/dev/stdout", link);
    const struct {
        std::string name;
        bool throughAPipe;
    } cases[] = {{link.string(), true}, {"-", true}, {"-", false}, {"/dev/stdout", true}, {"/dev/stdout", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.throughAPipe ? " through a pipe" : " into a file"));
        fs::remove(piped);
        const ChildResult result = shell("\"$1\" --headless --press 477 --record '" + c.name + "' " + (c.throughAPipe ? "| cat " : "") +
                                         ">'" + piped.string() + "'; exit ${PIPESTATUS[0]}");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string gif = readWholeFile(piped);
        ASSERT_FALSE(gif.empty());
        EXPECT_EQ(gif.back(), ';') << "the GIF's trailer ends standard output";
        const DecodedGif decoded = decodeGif(piped.string());
        ASSERT_TRUE(decoded.valid) << decoded.error;
        EXPECT_EQ(withoutRepeats(decoded.hashes), withoutRepeats(frameLogHashes(reference.string())));
        ASSERT_GE(result.err.size(), closingLines.size());
        EXPECT_EQ(result.err.substr(result.err.size() - closingLines.size()), closingLines);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    expectOnly(dir, {"onto-stdout.gif", "piped.gif", "reference.log"});
    fs::remove_all(dir);
}

TEST(ClosedOutput, AFrameLogCutShortEndsInAWholeLine)
{
    // The file may grow to 64 KiB (bash counts in KiB), which no line ends at; the whole log is twice that.
    // The limit is met as a failed write, not as the signal that would end the run without a word.
    const fs::path dir = freshTempDir("endings-log-cut");
    const fs::path log = dir / "frames.log", reference = dir / "reference.log";
    ASSERT_EQ(runChild(withBinary({"--headless", "--max-frames", "2000", "--frame-log", reference.string()})).exitCode, 3);
    const std::string whole = readWholeFile(reference);
    ASSERT_GT(whole.size(), 2 * 65536u);
    const ChildResult result = shell("ulimit -f 64; exec \"$1\" --headless --max-frames 2000 --frame-log '" + log.string() + "'");
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(messages(result.err), std::vector<std::string>{"verluhe: cannot write frame log " + log.string() + ": File too large"})
        << result.err;
    const std::string written = readWholeFile(log);
    ASSERT_FALSE(written.empty());
    EXPECT_LE(written.size(), 65536u);
    EXPECT_EQ(written.back(), '\n') << "half a line at the end";
    EXPECT_EQ(whole.compare(0, written.size(), written), 0) << "the lines written are the run's first";
    EXPECT_GT(written.size(), 65536u - 80) << "whole lines lost before the cut";
    fs::remove_all(dir);
}

// Scripted runs through the whole show; their logs were checked against the
// show's frame counts and kept, so that any change that moves a pixel shows.
struct GoldenRun {
    // Used twice: as the name of the golden log, with ".log" added, and as the name of the test
    // case. It therefore has to be unique and made of letters, digits and underscores, which is
    // what GoogleTest accepts.
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* closing;  // the closing lines
};

class GoldenFrameLog : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenFrameLog, MatchesTheKeptLog)
{
    const GoldenRun& run = GetParam();
    // "--frame-log -" sends the log to standard output, where it can be compared whole without a
    // temporary file.
    std::vector<std::string> args = {"--headless", "--frame-log", "-"};
    args.insert(args.end(), run.args.begin(), run.args.end());
    const ChildResult result = verluhe(args);
    EXPECT_EQ(result.exitCode, run.exitCode);
    // Standard output carries the log alone; the closing lines end standard error.
    const std::string log = result.out;
    const std::string closing = run.closing;
    ASSERT_GE(result.err.size(), closing.size()) << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - closing.size()), closing);
    const auto golden = goldenDir / (std::string(run.name) + ".log");
    // Being set is enough, even to an empty value. The golden file is then overwritten with this
    // run's log before the comparison, which compares the log with itself and passes, so look
    // through the changed files before keeping them.
    if (std::getenv("VERLUHE_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << log;
    }
    EXPECT_EQ(log, readWholeFile(golden)) << "golden log " << golden;
}

// A new run needs an entry here and a golden log under its name, which a run with
// VERLUHE_UPDATE_GOLDEN set writes. The last argument names the cases after the runs, so that a
// failure shows which script it was instead of a number.
INSTANTIATE_TEST_SUITE_P(ScriptedRuns, GoldenFrameLog,
                         ::testing::Values(GoldenRun{"key_in_flicker", {"--press", "477"}, 0, "Verluhe   1995\n\n\n"},
                                           GoldenRun{"key_early", {"--press", "30"}, 0, "Verluhe   1995\n\n\n"},
                                           GoldenRun{"pretyped_keys", {"--pretype", "space,ext:72,65"}, 0, "Verluhe   1995\n\n\n"},
                                           GoldenRun{"key_in_fade", {"--press", "477", "--press", "490:enter"}, 0, "Verluhe   1995\n\n\n"},
                                           GoldenRun{"ctrl_break", {"--break", "100"}, 255, "^C\n"}),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) { return std::string(info.param.name); });

// The Windows screensaver's protocol, as the system and the settings dialog
// start a .scr, turned into the program's own command line.
TEST(SaverRequest, ModesHandlesAndTheProgramsOwnOptions)
{
    using app::SaverMode;
    struct Case {
        std::vector<std::string> arguments;
        SaverMode mode;
        // The window handle, 0 where none was given. It is read as decimal or as 0x and hex, after
        // a colon or as the next argument: "/P:0x1f" gives 31.
        unsigned long long window;
        std::vector<std::string> options;
        const char* problem;  // a part of the message; empty: none
    };
    // A mode may start with a slash or a dash and be in either case, and what follows it is handed
    // on as options. Arguments that start with one of the program's own options, such as
    // --headless, are passed through whole in Program mode.
    const std::vector<Case> cases = {
        {{}, SaverMode::Settings, 0, {}, ""},
        {{"/s"}, SaverMode::FullScreen, 0, {}, ""},
        {{"-s"}, SaverMode::FullScreen, 0, {}, ""},
        {{"/S"}, SaverMode::FullScreen, 0, {}, ""},
        {{"/p", "1234"}, SaverMode::Preview, 1234, {}, ""},
        {{"/P:0x1f"}, SaverMode::Preview, 31, {}, ""},
        {{"/c"}, SaverMode::Settings, 0, {}, ""},
        {{"/c:4711"}, SaverMode::Settings, 4711, {}, ""},
        {{"/s", "--frame-log", "f.log"}, SaverMode::FullScreen, 0, {"--frame-log", "f.log"}, ""},
        {{"--headless", "--press", "477"}, SaverMode::Program, 0, {"--headless", "--press", "477"}, ""},
        {{"/p"}, SaverMode::Preview, 0, {}, "/p needs the preview window"},
        {{"/p", "window"}, SaverMode::Preview, 0, {}, "'window' is not a window handle"},
        {{"/p", "0"}, SaverMode::Preview, 0, {}, "'0' is not a window handle"},
        {{"/p:"}, SaverMode::Preview, 0, {}, "'' is not a window handle"},
        {{"/p", "123456789012345678901234"}, SaverMode::Preview, 0, {}, "is not a window handle"},
        {{"/s:5"}, SaverMode::Settings, 0, {}, "'/s:5' is not a screensaver mode"},
        {{"/x"}, SaverMode::Settings, 0, {}, "'/x' is not a screensaver mode"},
        {{"/pp", "5"}, SaverMode::Settings, 0, {}, "'/pp' is not a screensaver mode"},
    };
    for (const Case& c : cases) {
        const std::string given = ::testing::PrintToString(c.arguments);
        const app::SaverRequest request = app::saverRequest(c.arguments);
        // Where a problem is expected, only its message is checked, so the mode, window and
        // options written in those cases have no effect on the test.
        if (*c.problem) {
            EXPECT_NE(request.problem.find(c.problem), std::string::npos) << given << ": " << request.problem;
            continue;
        }
        EXPECT_EQ(request.problem, "") << given;
        EXPECT_EQ(request.mode, c.mode) << given;
        EXPECT_EQ(request.window, c.window) << given;
        EXPECT_EQ(request.options, c.options) << given;
    }
}

TEST(SaverRequest, PlayingModesBecomeTheProgramsScreensaverOptions)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> line;
    };
    const std::vector<Case> cases = {
        {{"/s", "--max-frames", "9"}, {"--root", "--max-frames", "9"}},
        {{"/p", "77"}, {"--window-id", "77"}},
        {{"--headless"}, {"--headless"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::saverCommandLine(app::saverRequest(c.arguments)), c.line) << ::testing::PrintToString(c.arguments);
}

// The dialog's fields are read by the registry's parsers, with its limits;
// the field that is wrong is known by its option, not by words of a message.
TEST(SaverSettings, TheDialogsFieldsAreReadByTheRegistrysParsers)
{
    using options::OptionId;
    const app::SaverSettings defaults = app::saverSettings(options::readSettingsText("", "settings"));
    EXPECT_EQ(defaults, (app::SaverSettings{"70.086", "15", false, false, false}));
    EXPECT_EQ(app::saverSettings(options::readSettingsText("fps 35\r\ncrt\nno-aspect\nscale 4\n", "settings")),
              (app::SaverSettings{"35", "15", false, true, true}));

    struct Case {
        std::string fps, flicker;
        std::optional<OptionId> field;  // none: taken
        const char* message;
    };
    const std::vector<Case> cases = {
        {"0", "15", std::nullopt, ""},
        {"0.0001", "7200", std::nullopt, ""},  // the limits of the command line
        {"0x46", "15", OptionId::Fps, "'0x46' is not a pace: give 0"},
        {"0.00009", "15", OptionId::Fps, "is not a pace"},
        {" 35", "15", OptionId::Fps, "is not a pace"},
        {"35", "0", OptionId::Flicker, "'0' is not a time: give a number of seconds above 0."},
        {"35", "soon", OptionId::Flicker, "is not a time"},
        {"fast", "soon", OptionId::Fps, "is not a pace"},  // the first field that is wrong
    };
    for (const Case& c : cases) {
        const auto fault = app::saverFault(app::SaverSettings{c.fps, c.flicker});
        ASSERT_EQ(fault.has_value(), c.field.has_value()) << c.fps << " " << c.flicker;
        if (!fault) continue;
        EXPECT_EQ(fault->field, *c.field) << c.fps << " " << c.flicker;
        EXPECT_NE(fault->message.find(c.message), std::string::npos) << fault->message;
    }

    // Written into the settings file, at their defaults left out, the other lines kept.
    EXPECT_EQ(app::withSaverSettings("", defaults), "");
    EXPECT_EQ(app::withSaverSettings("# mine\nscale 4\nfps 20\n", app::SaverSettings{"70.0860", "20", true, false, true}),
              "# mine\nscale 4\nflicker 20\ninteger-scale\ncrt\n");
}

// The settings the dialog kept in its own file before are carried into the
// settings file once: what the settings file gives already wins, defaults
// are left out, and the old file is gone.
TEST(SaverSettings, TheOldSaverFileIsCarriedIntoTheSettingsFileOnce)
{
    const std::filesystem::path dir = freshTempDir("saver-settings");
    const os::UserFolders folders{"", dir.string(), ""};
    const std::filesystem::path old = app::oldSaverSettingsFile(folders);
    const std::filesystem::path file = app::settingsFile(folders);
    EXPECT_EQ(old, dir / "verluhe" / "screensaver");
    EXPECT_EQ(file, dir / "verluhe" / "settings");
    EXPECT_EQ(app::carryOldSaverSettings(old, file), "");  // nothing to carry
    EXPECT_FALSE(fs::exists(file));

    fs::create_directories(old.parent_path());
    const std::string oldText =
        "# The settings of verluhe's screensaver; delete a line for its default.\r\n"
        "fps 35\r\nflicker 15\r\nwhole-multiples yes\r\nsquare-pixels no\r\ncrt yes\r\n";
    std::ofstream(old, std::ios::binary) << oldText;
    EXPECT_EQ(app::carryOldSaverSettings(old, file), "");
    EXPECT_EQ(readWholeFile(file), "fps 35\ninteger-scale\ncrt\n");
    EXPECT_FALSE(fs::exists(old));
    // The run reads them: the dialog's saved settings still apply.
    const ChildResult run = verluhe({"--headless", "--max-frames", "2"}, {"XDG_CONFIG_HOME=" + dir.string()});
    EXPECT_EQ(run.exitCode, 3) << run.err;

    // Once more, beside a settings file of the user's own: theirs wins, and stays.
    std::ofstream(old, std::ios::binary) << "fps 0x46\nflicker 20\ncrt yes\n";  // a value the registry refuses stays behind
    std::ofstream(file, std::ios::binary) << "# mine\ncrt\nflicker 30\n";
    EXPECT_EQ(app::carryOldSaverSettings(old, file), "");
    EXPECT_EQ(readWholeFile(file), "# mine\ncrt\nflicker 30\n");
    EXPECT_FALSE(fs::exists(old));

    // A settings file that is none is not written over, and the old file stays for the next time.
    std::ofstream(old, std::ios::binary) << oldText;
    std::ofstream(file, std::ios::binary) << "fps fast\n";
    EXPECT_NE(app::carryOldSaverSettings(old, file).find(file.string() + ":1: fps"), std::string::npos);
    EXPECT_EQ(readWholeFile(file), "fps fast\n");
    EXPECT_TRUE(fs::exists(old));
    std::filesystem::remove_all(dir);
}

// The settings file, as the program reads it at every start: a table of
// files and command lines, and what the run made of them.
TEST(SettingsFile, TheProgramTakesTheFileUnderTheCommandLine)
{
    const fs::path dir = freshTempDir("settings-file");
    const fs::path file = dir / "verluhe" / "settings";
    fs::create_directories(file.parent_path());
    const std::string named = file.string();
    struct Case {
        std::string text;
        std::vector<std::string> args;
        int exitCode;
        std::string said;  // the last line on standard error
    };
    const std::vector<Case> cases = {
        {"max-frames 40\n", {}, 3, "verluhe: stopped after 40 frames"},
        {"max-frames 40\n", {"--max-frames", "7"}, 3, "verluhe: stopped after 7 frames"},  // the command line wins
        {"# mine\r\n\r\nmax-frames 40\r\ncrt\r\n", {}, 3, "verluhe: stopped after 40 frames"},
        {"crt\nfps 0\nscale 16\nscale-png 16\ninteger-scale\nno-aspect\nfullscreen\nloop\nflicker 0.01\nmax-frames 9\n",
         {},
         3,
         "verluhe: stopped after 9 frames"},
        {"press 30\npretype 65\nbreak 9000\n", {}, 0, "formation 14: 30 frames"},
        {"press 30\n", {"--max-frames", "20"}, 3, "verluhe: stopped after 20 frames"},
        {"terminal\nmax-frames 5\n", {}, 3, "verluhe: stopped after 5 frames"},  // --headless wins over the file's front-end
        {"fps 0x46\n",
         {},
         2,
         "verluhe: " + named +
             ":1: fps: '0x46' is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up"},
        {"max-frames 5\nscale 17\n", {"--max-frames", "3"}, 2, "verluhe: " + named + ":2: scale: '17' is not a whole number from 1 to 16"},
        {"fps 35\nfps 36\n", {"--fps", "0"}, 2, "verluhe: " + named + ":2: fps is given again (first on line 1): give it once"},
        {"record show.gif\n", {}, 2, "verluhe: " + named + ":1: record is not for the settings file: give --record on the command line"},
        {std::string(5000, '#'), {}, 2, "verluhe: " + named + ": is not a settings file (larger than 4096 bytes)"},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult result = verluhe(args, {"XDG_CONFIG_HOME=" + dir.string()});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.text << result.err;
        const std::vector<std::string> lines = textLines(result.err);
        ASSERT_FALSE(lines.empty()) << c.text;
        EXPECT_EQ(lines.back(), c.said) << c.text;
        // A bad file is refused before anything runs: one line, nothing of it taken.
        if (c.exitCode == 2) {
            EXPECT_EQ(lines.size(), 1u) << result.err;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "show.gif"));
    // The file's keys play the same frames as the command line's.
    std::ofstream(file, std::ios::trunc) << "press 477\npress 490:enter\n";
    const ChildResult logged = verluhe({"--headless", "--frame-log", "-"}, {"XDG_CONFIG_HOME=" + dir.string()});
    EXPECT_EQ(logged.exitCode, 0);
    EXPECT_EQ(logged.out, readWholeFile(goldenDir / "key_in_fade.log"));

    // Without XDG_CONFIG_HOME, under the home folder's .config.
    std::ofstream(file, std::ios::trunc) << "max-frames 12\n";
    fs::create_directories(dir / "home" / ".config");
    fs::rename(dir / "verluhe", dir / "home" / ".config" / "verluhe");
    const ChildResult underHome = verluhe({"--headless"}, {"XDG_CONFIG_HOME=", "HOME=" + (dir / "home").string()});
    EXPECT_EQ(textLines(underHome.err).back(), "verluhe: stopped after 12 frames");
    EXPECT_EQ(underHome.exitCode, 3);

    // Only a regular file: a folder, and a pipe that nobody writes (no wait for a writer).
    const fs::path folderAt = dir / "home" / ".config" / "verluhe" / "settings";
    fs::remove(folderAt);
    fs::create_directory(folderAt);
    const ChildResult folder = verluhe({"--headless"}, {"XDG_CONFIG_HOME=" + (dir / "home" / ".config").string()});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_EQ(folder.err, "verluhe: " + folderAt.string() + ": is not a settings file (a folder)\n");
    fs::remove(folderAt);
    ASSERT_EQ(mkfifo(folderAt.c_str(), 0600), 0);
    const ChildResult pipe = verluhe({"--headless"}, {"XDG_CONFIG_HOME=" + (dir / "home" / ".config").string()});
    EXPECT_EQ(pipe.exitCode, 2);
    EXPECT_EQ(pipe.err, "verluhe: " + folderAt.string() + ": is not a settings file (not a regular file)\n");
    // --help and --version need no settings file.
    EXPECT_EQ(verluhe({"--help"}, {"XDG_CONFIG_HOME=" + (dir / "home" / ".config").string()}).exitCode, 0);
    fs::remove_all(dir);
}
