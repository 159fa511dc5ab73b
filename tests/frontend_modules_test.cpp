// The window and screensaver front-ends as modules: a run that shows no
// window maps no graphics library; a module that is missing, is not a
// library, lacks its entry or is from another build ends the run in one
// line with its own exit code; and --help and --version load none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "host/run.h"
#include "terminal_tmux.h"

namespace {

const std::string binary = VERLUHE_BINARY;
constexpr auto LONG_WAIT = std::chrono::seconds(60);

// The libraries a graphics front-end brings; a run without one maps none.
const std::vector<std::string> graphicsLibraries = {"libSDL2", "libX11", "libxcb", "libwayland", "libGL", "libEGL", "libXext"};

// Those of `libraries` (by the start of their file names) that the process
// has mapped, from /proc/PID/maps.
std::vector<std::string> mappedOf(pid_t pid, const std::vector<std::string>& libraries)
{
    std::istringstream maps(readWholeFile("/proc/" + std::to_string(pid) + "/maps"));
    std::vector<std::string> found;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash + 1);
        for (const std::string& library : libraries) {
            if (file.rfind(library, 0) == 0 && std::find(found.begin(), found.end(), file) == found.end()) found.push_back(file);
        }
    }
    return found;
}

std::vector<std::string> graphicsMapped(pid_t pid) { return mappedOf(pid, graphicsLibraries); }

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// A headless run maps no graphics library, and of the libraries for the
// recordings and the frame log's hash only those its outputs need, opened
// when they are first needed.
TEST(FrontendModules, AHeadlessRunMapsNoGraphicsLibraryAndOnlyTheLibrariesItsOutputsNeed)
{
    // (zlib comes with libpng, and the sanitizer build has it from the start.)
    const std::vector<std::string> outputLibraries = {"libnettle", "libpng16", "libgif"};
    const std::filesystem::path dir = freshTempDir("modules-outputs");
    const struct {
        const char* what;
        std::vector<std::string> options;
        std::string written;  // a file written whole, waited for before the maps are read
        std::string mapped;   // of outputLibraries, in its order
    } cases[] = {
        {"nothing recorded", {}, "", ""},
        {"a frame log", {"--frame-log", (dir / "frames.log").string()}, "", "libnettle"},
        {"a GIF", {"--record", (dir / "show.gif").string()}, "", "libgif"},
        {"a screenshot", {"--screenshot", "1:" + (dir / "shot.png").string()}, "shot.png", "libpng16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Paced, so that it is held open between its frames while its maps are read.
        std::vector<std::string> args = {binary, "--headless", "--fps", "70"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Child child(args);
        ASSERT_TRUE(pollUntil(
            [&] { return asleepBetweenFrames(child.pid()) && (c.written.empty() || std::filesystem::exists(dir / c.written)); }, LONG_WAIT))
            << "the headless run never showed a frame";
        EXPECT_EQ(joined(graphicsMapped(child.pid())), "");
        std::vector<std::string> mapped;
        for (const std::string& library : outputLibraries) {
            if (!mappedOf(child.pid(), {library}).empty()) mapped.push_back(library);
        }
        EXPECT_EQ(joined(mapped), c.mapped);
        EXPECT_NE(readWholeFile("/proc/" + std::to_string(child.pid()) + "/maps").find("libc.so"), std::string::npos)
            << "the maps were not read";
    }
    std::filesystem::remove_all(dir);
}

TEST(FrontendModules, ATerminalRunMapsNoGraphicsLibrary)
{
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane({80, 30, shellQuoted(binary) + " --terminal --fps 70", true});
    const pid_t pid = pane.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(pollUntil([&] { return asleepBetweenFrames(pid); }, LONG_WAIT)) << pane.capture(false);
    EXPECT_EQ(joined(graphicsMapped(pid)), "");
    kill(pid, SIGTERM);
    EXPECT_TRUE(pane.exitCode(LONG_WAIT).has_value());
}

TEST(FrontendModules, EachModuleLoadsIntoTheProgramAndGetsAsFarAsTheDisplay)
{
    // Loaded with every symbol resolved at once: anything a module needs of
    // the program that the program does not export would stop it here, with
    // exit code 4, before its front-end looks for a display there is not.
    const struct {
        const char* option;
        const char* line;
    } cases[] = {{"--window", "verluhe: cannot open a window: no graphical display"},
                 {"--root", "verluhe: cannot draw into the root window: no X display"}};
    for (const auto& c : cases) {
        const ChildResult result = runChild({binary, c.option});
        EXPECT_EQ(result.exitCode, 1) << c.option << ": " << result.err;
        EXPECT_EQ(result.err.rfind(c.line, 0), 0u) << c.option << ": " << result.err;
    }
}

// The program copied into a prefix of its own, bin/verluhe, with its module
// folder where an installed program looks (lib/<triplet>/verluhe) holding
// what a case puts there.
class CopiedProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefix_ = freshTempDir("modules-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(prefix_ / "bin");
        std::filesystem::create_directories(modules());
        std::filesystem::copy_file(binary, program());
    }
    void TearDown() override { std::filesystem::remove_all(prefix_); }

    std::filesystem::path program() const { return prefix_ / "bin" / "verluhe"; }
    std::filesystem::path modules() const { return (prefix_ / "bin" / VERLUHE_INSTALLED_MODULES).lexically_normal(); }
    void writeModule(const std::string& name, const std::string& text) const { std::ofstream(modules() / name) << text; }
    void copyModule(const std::string& from, const std::string& name) const
    {
        std::filesystem::copy_file(from, modules() / name, std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path prefix_;
};

// Ends with the front-end's own exit code and says it in one line that starts as given.
void expectRefused(const ChildResult& result, const std::string& start, const std::string& part)
{
    EXPECT_EQ(result.exitCode, host::EXIT_FRONTEND_MISSING) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind(start, 0), 0u) << result.err;
    EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
}

TEST_F(CopiedProgram, AModuleThatCannotServeIsRefusedInOneLine)
{
    struct Case {
        const char* what;
        std::string module;  // the file put as window-frontend.so: a module's path, text, or nothing
        bool text;
        std::string start;
        std::string part;
    };
    const std::string cannot = "verluhe: the window front-end cannot be loaded (reinstall verluhe): ";
    const std::string stale =
        "verluhe: the window front-end at " + (modules() / "window-frontend.so").string() + " is from another build (";
    const std::vector<Case> cases = {
        {"missing", "", false,
         "verluhe: the window front-end is not installed: ", (modules() / "window-frontend.so").string() + " is missing"},
        {"not a library", "not a shared object\n", true, cannot, "window-frontend.so"},
        {"empty", " ", true, cannot, "window-frontend.so"},
        {"another module, without the window's entry", VERLUHE_SCREENSAVER_MODULE, false, cannot,
         "has no entry verluhe_window_frontend_entry"},
        {"another ABI", VERLUHE_STALE_ABI_MODULE, false, stale, "; this program's is "},
        {"another version", VERLUHE_STALE_VERSION_MODULE, false, stale, "(verluhe 0.9.0; this is verluhe "},
        {"this version with another PC", VERLUHE_STALE_SHAPE_MODULE, false, stale, " with other types)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(modules() / "window-frontend.so");
        if (c.text) writeModule("window-frontend.so", c.module);
        if (!c.text && !c.module.empty()) copyModule(c.module, "window-frontend.so");
        // Asked for, and chosen because a display is named: refused before any display is opened.
        expectRefused(runChild({program().string(), "--window"}), c.start, c.part);
        expectRefused(runChild({program().string()}, {"DISPLAY=:9999"}), c.start, c.part);
    }
}

TEST_F(CopiedProgram, TheScreensaverWithoutItsModuleSaysSo)
{
    expectRefused(runChild({program().string(), "--root"}), "verluhe: the screensaver front-end is not installed: ",
                  (modules() / "screensaver-frontend.so").string() + " is missing");
}

TEST_F(CopiedProgram, RunsWithoutAWindowNeedNoModuleAndLoadNone)
{
    // Broken modules in place: a run that loaded one would say so.
    writeModule("window-frontend.so", "broken");
    writeModule("screensaver-frontend.so", "broken");
    for (const char* early : {"--help", "--version"}) {
        const ChildResult result = runChild({program().string(), early});
        EXPECT_EQ(result.exitCode, 0) << early << ": " << result.err;
        EXPECT_EQ(result.err, "") << early;
    }
    // --version tells the SDL the window runs with without loading it: the
    // loader's own account of the files it opened names no SDL.
    const ChildResult version = runChild({program().string(), "--version"}, {"LD_DEBUG=files"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("The window runs with SDL "), std::string::npos) << version.out;
    EXPECT_NE(version.err.find("file=libc.so.6"), std::string::npos) << "the loader said nothing";
    EXPECT_EQ(version.err.find("libSDL2"), std::string::npos) << version.err;
    const ChildResult headless = runChild({program().string(), "--headless", "--max-frames", "5"});
    EXPECT_EQ(headless.exitCode, 3) << headless.err;
    EXPECT_EQ(headless.err.find("front-end"), std::string::npos) << headless.err;
}

}  // namespace
