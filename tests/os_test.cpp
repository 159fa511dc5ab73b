// What differs per operating system: files written whole under a temporary
// name and put in place, never through a link planted at one of the
// program's own names, and never over a file when told not to; a system
// library opened when first needed; the names Windows keeps for devices;
// the user's folders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "os/device_names.h"
#include "os/replace_file.h"
#include "os/special_folders.h"
#include "os/system_library.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Links at the temporary names this process would take next for `target`,
// each to `victim`: what someone who can write in the folder might plant.
void plantLinks(const fs::path& target, const fs::path& victim, int count)
{
    for (int n = 0; n < count; ++n) {
        fs::create_symlink(victim, target.parent_path() / ("." + target.filename().string() + ".verluhe-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(n)));
    }
}

}  // namespace

TEST(NewFile, ReplacesTheTargetWholeAndLeavesNothingBeside)
{
    const fs::path dir = freshTempDir("os-replace");
    const fs::path target = dir / "show.gif";
    std::ofstream(target) << "before";
    for (const bool placed : {false, true}) {
        {
            os::NewFile file;
            ASSERT_EQ(file.create(target.string()), 0);
            EXPECT_EQ(fs::path(file.path()).parent_path(), dir);
            ASSERT_EQ(file.write("after", 5), 0);
            EXPECT_EQ(readWholeFile(target), "before") << "replaced before it was complete";
            if (placed) {
                EXPECT_EQ(file.replace(target.string()), 0);
            }
        }  // dropped unplaced: removed
        EXPECT_EQ(readWholeFile(target), placed ? "after" : "before");
        EXPECT_EQ(entries(dir), std::vector<std::string>{"show.gif"});
    }
    fs::remove_all(dir);
}

TEST(NewFile, ALinkPlantedAtATemporaryNameIsNeverFollowed)
{
    const fs::path dir = freshTempDir("os-planted");
    const fs::path victim = dir / "someone's.txt", target = dir / "show.gif";
    std::ofstream(victim) << "someone's own text";
    plantLinks(target, victim, 20);
    {
        os::NewFile file;
        ASSERT_EQ(file.create(target.string()), 0);
        struct stat status {};
        ASSERT_EQ(lstat(file.path().c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        ASSERT_EQ(file.write("picture", 7), 0);
        ASSERT_EQ(file.replace(target.string()), 0);
    }
    EXPECT_EQ(readWholeFile(victim), "someone's own text");
    EXPECT_EQ(readWholeFile(target), "picture");
    EXPECT_FALSE(fs::is_symlink(target));
    int links = 0;
    for (const auto& entry : fs::directory_iterator(dir)) links += fs::is_symlink(entry.symlink_status());
    EXPECT_EQ(links, 20) << "the planted links are left as they were";
    fs::remove_all(dir);
}

TEST(NewFile, PlacedAsNewItNeverReplacesAFileNorFollowsALink)
{
    const fs::path dir = freshTempDir("os-as-new");
    const fs::path taken = dir / "taken.png", linked = dir / "linked.png", victim = dir / "victim.txt";
    std::ofstream(taken) << "a picture of the user's";
    std::ofstream(victim) << "the victim";
    fs::create_symlink(victim, linked);
    for (const os::NoReplace how : {os::NoReplace::ByLink, os::NoReplace::ByExclusiveCreation}) {
        const std::string what = how == os::NoReplace::ByLink ? "by link" : "by exclusive creation";
        const fs::path fresh = dir / ("fresh-" + std::to_string(static_cast<int>(how)) + ".png");
        std::string bytes(200000, 'x');  // larger than one copy's buffer
        bytes[123457] = 'y';
        os::NewFile file;
        ASSERT_EQ(file.create(fresh.string()), 0) << what;
        ASSERT_EQ(file.write(bytes.data(), bytes.size()), 0) << what;
        EXPECT_EQ(file.placeAsNew(taken.string(), how), EEXIST) << what;
        EXPECT_EQ(file.placeAsNew(linked.string(), how), EEXIST) << what;
        ASSERT_EQ(file.placeAsNew(fresh.string(), how), 0) << what;
        EXPECT_EQ(readWholeFile(fresh), bytes) << what;
        EXPECT_EQ(fs::hard_link_count(fresh), 1u) << what << ": the temporary name is gone";
    }
    EXPECT_EQ(readWholeFile(taken), "a picture of the user's");
    EXPECT_EQ(readWholeFile(victim), "the victim");
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"fresh-0.png", "fresh-1.png", "linked.png", "taken.png", "victim.txt"}));
    fs::remove_all(dir);
}

TEST(NewFile, AFolderThatCannotTakeItSaysWhy)
{
    const fs::path dir = freshTempDir("os-refused");
    std::ofstream(dir / "plain") << "x";
    const struct {
        fs::path target;
        int error;
    } cases[] = {{dir / "missing" / "show.gif", ENOENT}, {dir / "plain" / "show.gif", ENOTDIR}};
    for (const auto& c : cases) {
        os::NewFile file;
        EXPECT_EQ(file.create(c.target.string()), c.error) << c.target;
        EXPECT_EQ(file.descriptor(), -1);
    }
    EXPECT_EQ(entries(dir), std::vector<std::string>{"plain"});
    fs::remove_all(dir);
}

TEST(FollowUserName, ALinkLeadsToItsFileAndAnythingElseStays)
{
    const fs::path dir = freshTempDir("os-follow");
    std::ofstream(dir / "real.gif") << "x";
    fs::create_symlink(dir / "real.gif", dir / "link.gif");
    fs::create_symlink(dir / "link.gif", dir / "link-to-link.gif");
    fs::create_directories(dir / "sub");
    fs::create_symlink(dir / "nowhere.gif", dir / "dangling.gif");
    fs::create_symlink("sub/later.gif", dir / "dangling-relative.gif");
    fs::create_symlink("dangling-relative.gif", dir / "to-dangling.gif");
    fs::create_symlink("loop-b.gif", dir / "loop-a.gif");
    fs::create_symlink("loop-a.gif", dir / "loop-b.gif");
    const fs::path real = fs::canonical(dir / "real.gif");
    EXPECT_EQ(os::followUserName((dir / "link.gif").string()), real.string());
    EXPECT_EQ(os::followUserName((dir / "link-to-link.gif").string()), real.string());
    EXPECT_EQ(os::followUserName((dir / "real.gif").string()), (dir / "real.gif").string());
    EXPECT_EQ(os::followUserName((dir / "new.gif").string()), (dir / "new.gif").string());
    // A link whose file is not there yet leads to where that file is to be, as a live link would.
    EXPECT_EQ(os::followUserName((dir / "dangling.gif").string()), (dir / "nowhere.gif").string());
    EXPECT_EQ(os::followUserName((dir / "dangling-relative.gif").string()), (dir / "sub/later.gif").string());
    EXPECT_EQ(os::followUserName((dir / "to-dangling.gif").string()), (dir / "sub/later.gif").string());
    // A loop leads nowhere: the name stays, to be refused when it is tried.
    EXPECT_EQ(os::followUserName((dir / "loop-a.gif").string()), (dir / "loop-a.gif").string());
    fs::remove_all(dir);
}

// A library the run cannot have is one line naming it and why, whether the
// library is missing or lacks the function.
TEST(SystemLibrary, WhatCannotBeHadIsOneLineNamingTheLibrary)
{
    const struct {
        const char* soname;
        const char* function;
        const char* starts;
    } cases[] = {
        {"libverluhe-nothing.so.1", "anything", "cannot load libverluhe-nothing.so.1: "},
        {"libc.so.6", "verluhe_no_such_function", "cannot load libc.so.6: it has no verluhe_no_such_function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        try {
            const os::SystemLibrary library(c.soname);
            library.function<void (*)()>(c.function);
            ADD_FAILURE() << "no fault";
        } catch (const std::runtime_error& fault) {
            const std::string line = fault.what();
            EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
    EXPECT_NE(os::SystemLibrary("libc.so.6").function<void (*)()>("strlen"), nullptr);
}

// The names Windows keeps for its devices, by its own rule: the last part
// of the path, before its extension and less the spaces at its end, in any
// letter case. Names only like one, and names in the device or literal
// namespace, are files. POSIX keeps no such names.
TEST(DeviceNames, WindowsTakesItsDevicesNamesWithAnyExtension)
{
    const struct {
        const char* path;
        const char* device;
    } cases[] = {
        {.path = "aux.gif", .device = "AUX"},
        {.path = "Con", .device = "CON"},
        {.path = "prn.tar.gz", .device = "PRN"},
        {.path = "nul .png", .device = "NUL"},
        {.path = "shots/COM1.png", .device = "COM1"},
        {.path = "C:\\shows\\lpt9.mp4", .device = "LPT9"},
        {.path = "C:aux.gif", .device = "AUX"},
        {.path = "aux:stream", .device = "AUX"},
        {.path = "com\xC2\xB9.gif", .device = "COM\xC2\xB9"},
        {.path = "conout$", .device = "CONOUT$"},
        {.path = "com0.gif", .device = ""},
        {.path = "com10.gif", .device = ""},
        {.path = "auxiliary.gif", .device = ""},
        {.path = "my aux.gif", .device = ""},
        {.path = "aux/show.gif", .device = ""},
        {.path = "conout$.gif", .device = ""},
        {.path = "\\\\.\\NUL", .device = ""},
        {.path = "\\\\?\\C:\\shows\\aux.gif", .device = ""},
        {.path = "", .device = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(os::windowsDeviceNamed(c.path), c.device);
    }
    EXPECT_EQ(os::deviceInPlaceOfFile("aux.gif"), "");
}

// The user's folders as the environment names them: only absolute ones. A
// relative one is passed over (the next choice, ~/.config or ~/Pictures, is
// then taken by those who ask), never used from the current folder.
TEST(UserFolders, OnlyAbsoluteFoldersOfTheEnvironmentAreTaken)
{
    const struct {
        const char* pictures;  // null: unset
        const char* settings;
        const char* home;
        os::UserFolders expected;
    } cases[] = {
        {"/p", "/c", "/h", {.pictures = "/p", .settings = "/c", .home = "/h"}},
        {nullptr, nullptr, nullptr, {}},
        {"", "", "", {}},
        {"pics", "relcfg", "/h", {.pictures = "", .settings = "", .home = "/h"}},
        {"./pics", "../cfg", "home", {}},
        {"~/pics", "~/.config", "~", {}},
        {" /p", "/c/", "/", {.pictures = "", .settings = "/c/", .home = "/"}},
    };
    const char* names[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::vector<std::optional<std::string>> kept;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        kept.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    const auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    for (const auto& c : cases) {
        set(names[0], c.pictures);
        set(names[1], c.settings);
        set(names[2], c.home);
        const os::UserFolders folders = os::userFolders();
        const std::string trace =
            std::string(c.pictures ? c.pictures : "unset") + " " + (c.settings ? c.settings : "unset") + " " + (c.home ? c.home : "unset");
        EXPECT_EQ(folders.pictures, c.expected.pictures) << trace;
        EXPECT_EQ(folders.settings, c.expected.settings) << trace;
        EXPECT_EQ(folders.home, c.expected.home) << trace;
    }
    for (std::size_t at = 0; at < kept.size(); ++at) set(names[at], kept[at] ? kept[at]->c_str() : nullptr);
}
