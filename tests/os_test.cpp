// What differs per operating system: files written whole under a temporary
// name and put in place, never through a link planted at one of the
// program's own names, and never over a file when told not to; a system
// library opened when first needed; the names Windows keeps for devices;
// the user's folders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "os/device_names.h"
#include "os/new_file.h"
#include "os/special_folders.h"
#include "os/system_library.h"
#include "os/translation.h"

namespace fs = std::filesystem;

namespace {

// Sorted because directory_iterator gives no fixed order, and the tests compare the result with a
// list written in sorted order. Links are listed under their own names, and so is a temporary file
// left behind.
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
    // For show.gif and process 4242 the first link is .show.gif.verluhe-4242-0 and the second ends
    // in -1. The pattern has to match the names that os::NewFile tries; if it drifted, the links
    // would stand in nobody's way and the test would prove nothing.
    for (int n = 0; n < count; ++n) {
        fs::create_symlink(victim, target.parent_path() / ("." + target.filename().string() + ".verluhe-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(n)));
    }
}

// The steps of the file helper a stand-in can fail.
enum class Step { None, Create, Write, Copy, Sync, Close, KeepPermissions, Rename, Link };

// The system's own calls, but for one named step, which fails with `error`
// on its `onCall`-th call: a step that writes or closes does its work and
// then reports the failure (as a disk that fills, or a network or quota
// file system that tells only at close, does); a step that gives a name
// fails without giving it. `withoutHardLinks` makes the folder one of a
// file system without hard links (FAT), as link() says there.
class FailingStep final : public os::FileCalls {
public:
    FailingStep(Step step, int error, int onCall = 1, bool withoutHardLinks = false)
        : step_(step), error_(error), onCall_(onCall), withoutHardLinks_(withoutHardLinks)
    {}

    int openFolder(const std::string& path, os::Folder& folder) override { return real_.openFolder(path, folder); }
    void closeFolder(os::Folder& folder) noexcept override { real_.closeFolder(folder); }
    int createNew(const os::Folder& folder, const std::string& name, int& error) override
    {
        if (fails(Step::Create)) {
            error = error_;
            return -1;
        }
        return real_.createNew(folder, name, error);
    }
    int writeWhole(int descriptor, const void* bytes, std::size_t size) override
    {
        return late(Step::Write, real_.writeWhole(descriptor, bytes, size));
    }
    int copyFile(int from, int to) override
    {
        // Half the file copied, then the disk is full.
        if (!fails(Step::Copy)) return real_.copyFile(from, to);
        char half[4096];
        const ssize_t got = ::pread(from, half, sizeof half, 0);
        if (got > 0) real_.writeWhole(to, half, static_cast<std::size_t>(got) / 2);
        return error_;
    }
    int syncFile(int descriptor) override { return late(Step::Sync, real_.syncFile(descriptor)); }
    int closeFile(int descriptor) override { return late(Step::Close, real_.closeFile(descriptor)); }
    int keepPermissions(const os::Folder& folder, const std::string& name, int descriptor) override
    {
        return late(Step::KeepPermissions, real_.keepPermissions(folder, name, descriptor));
    }
    int renameOver(const os::Folder& folder, const std::string& from, const std::string& to) override
    {
        return fails(Step::Rename) ? error_ : real_.renameOver(folder, from, to);
    }
    int linkNew(const os::Folder& folder, const std::string& existing, const std::string& name) override
    {
        if (withoutHardLinks_) return EPERM;
        return fails(Step::Link) ? error_ : real_.linkNew(folder, existing, name);
    }
    bool noHardLinks(int error) const override { return real_.noHardLinks(error); }
    void removeName(const os::Folder& folder, const std::string& name) noexcept override { real_.removeName(folder, name); }
    void syncFolder(const os::Folder& folder) noexcept override { real_.syncFolder(folder); }

private:
    bool fails(Step step) { return step == step_ && ++calls_ == onCall_; }
    int late(Step step, int result) { return fails(step) ? error_ : result; }

    os::FileCalls& real_ = os::systemFileCalls();
    Step step_;
    int error_;
    int onCall_;
    bool withoutHardLinks_;
    int calls_ = 0;
};

}  // namespace

// Every step of the file helper failing in turn, with each error a disk
// gives: what the helper says, and what it leaves in the folder. A file
// under the user's name is the old one or the whole new one, never a part,
// and no temporary file is left.
TEST(NewFile, EachFailingStepIsReportedAndLeavesOnlyWholeFiles)
{
    enum class Way { Replace, ByLink, ByLinkWithoutHardLinks, ByExclusiveCreation };
    const struct {
        Way way;
        Step step;
        int onCall;
        int error;
        int said;                            // what the helper returns (0: placed)
        std::vector<std::string> left;       // the folder's files afterwards
        const char* whatIsThere = "before";  // the content of show.gif afterwards
    } cases[] = {
        // Replacing show.gif, which holds "before".
        {.way = Way::Replace, .step = Step::None, .onCall = 1, .error = 0, .said = 0, .left = {"show.gif"}, .whatIsThere = "after"},
        {.way = Way::Replace, .step = Step::Create, .onCall = 1, .error = EDQUOT, .said = EDQUOT, .left = {"show.gif"}},
        {.way = Way::Replace, .step = Step::Write, .onCall = 1, .error = ENOSPC, .said = ENOSPC, .left = {"show.gif"}},
        {.way = Way::Replace, .step = Step::Sync, .onCall = 1, .error = EIO, .said = EIO, .left = {"show.gif"}},
        {.way = Way::Replace, .step = Step::Close, .onCall = 1, .error = EDQUOT, .said = EDQUOT, .left = {"show.gif"}},
        {.way = Way::Replace, .step = Step::KeepPermissions, .onCall = 1, .error = EIO, .said = EIO, .left = {"show.gif"}},
        {.way = Way::Replace, .step = Step::Rename, .onCall = 1, .error = EIO, .said = EIO, .left = {"show.gif"}},
        // Placed as the new file fresh.png, beside show.gif.
        {.way = Way::ByLink, .step = Step::None, .onCall = 1, .error = 0, .said = 0, .left = {"fresh.png", "show.gif"}},
        {.way = Way::ByLink, .step = Step::Sync, .onCall = 1, .error = EIO, .said = EIO, .left = {"show.gif"}},
        {.way = Way::ByLink, .step = Step::Link, .onCall = 1, .error = EIO, .said = EIO, .left = {"show.gif"}},
        // The file's own close, after its second name was made: the error is the file's.
        {.way = Way::ByLink, .step = Step::Close, .onCall = 1, .error = EDQUOT, .said = EDQUOT, .left = {"show.gif"}},
        {.way = Way::ByLinkWithoutHardLinks, .step = Step::None, .onCall = 1, .error = 0, .said = 0, .left = {"fresh.png", "show.gif"}},
        {.way = Way::ByLinkWithoutHardLinks, .step = Step::Create, .onCall = 2, .error = EDQUOT, .said = EDQUOT, .left = {"show.gif"}},
        {.way = Way::ByLinkWithoutHardLinks, .step = Step::Copy, .onCall = 1, .error = ENOSPC, .said = ENOSPC, .left = {"show.gif"}},
        {.way = Way::ByLinkWithoutHardLinks, .step = Step::Sync, .onCall = 2, .error = EIO, .said = EIO, .left = {"show.gif"}},
        // The copy's close, then the temporary file's, whose bytes are already copied and on the disk.
        {.way = Way::ByLinkWithoutHardLinks, .step = Step::Close, .onCall = 1, .error = EDQUOT, .said = EDQUOT, .left = {"show.gif"}},
        {.way = Way::ByLinkWithoutHardLinks, .step = Step::Close, .onCall = 2, .error = EIO, .said = 0, .left = {"fresh.png", "show.gif"}},
        {.way = Way::ByExclusiveCreation, .step = Step::Copy, .onCall = 1, .error = EIO, .said = EIO, .left = {"show.gif"}},
        {.way = Way::ByExclusiveCreation, .step = Step::Close, .onCall = 1, .error = ENOSPC, .said = ENOSPC, .left = {"show.gif"}},
    };
    const fs::path dir = freshTempDir("os-failing");
    std::string bytes(100000, 'n');  // more than one copy's buffer
    bytes.back() = 'w';
    for (const auto& c : cases) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(c.way)) + ", step " + std::to_string(static_cast<int>(c.step)) + " call " +
                     std::to_string(c.onCall) + ": " + std::strerror(c.error));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path target = dir / "show.gif", fresh = dir / "fresh.png";
        std::ofstream(target) << "before";
        FailingStep calls(c.step, c.error, c.onCall, c.way == Way::ByLinkWithoutHardLinks);
        int said = 0;
        {
            os::NewFile file(calls);
            const bool replacing = c.way == Way::Replace;
            said = file.create((replacing ? target : fresh).string());
            if (said == 0) said = file.write(replacing ? "after" : bytes.data(), replacing ? 5 : bytes.size());
            if (said == 0 && replacing) said = file.replace(target.string());
            if (said == 0 && !replacing) {
                said = file.placeAsNew(fresh.string(),
                                       c.way == Way::ByExclusiveCreation ? os::NoReplace::ByExclusiveCreation : os::NoReplace::ByLink);
            }
        }  // dropped: whatever was not placed is removed
        EXPECT_EQ(said, c.said) << std::strerror(said);
        EXPECT_EQ(entries(dir), c.left);
        EXPECT_EQ(readWholeFile(target), c.whatIsThere);
        if (fs::exists(fresh)) {
            EXPECT_TRUE(readWholeFile(fresh) == bytes) << "only a whole picture has the name";
        }
    }
    fs::remove_all(dir);
}

TEST(NewFile, ReplacesTheTargetWholeAndLeavesNothingBeside)
{
    const fs::path dir = freshTempDir("os-replace");
    const fs::path target = dir / "show.gif";
    std::ofstream(target) << "before";
    // The order matters: the pass that drops its file must still find "before", which the pass
    // that places it then overwrites for good.
    for (const bool placed : {false, true}) {
        {
            // The inner block ends the file's life before the checks below, so they see the folder
            // after the destructor has run.
            os::NewFile file;
            ASSERT_EQ(file.create(target.string()), 0);
            // A temporary in the target's own folder can be renamed onto it, and a rename does not
            // work across file systems.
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
    // Twenty links take up the first twenty names, so create() has to step past them to find a
    // free one.
    plantLinks(target, victim, 20);
    {
        os::NewFile file;
        ASSERT_EQ(file.create(target.string()), 0);
        struct stat status {};
        // lstat looks at the name itself. With stat, a link to the victim would be followed and
        // would pass as a regular file too.
        ASSERT_EQ(lstat(file.path().c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        ASSERT_EQ(file.write("picture", 7), 0);
        ASSERT_EQ(file.replace(target.string()), 0);
    }
    EXPECT_EQ(readWholeFile(victim), "someone's own text");
    EXPECT_EQ(readWholeFile(target), "picture");
    EXPECT_FALSE(fs::is_symlink(target));
    // Each true adds one. symlink_status() does not follow the entry, so a planted link that was
    // deleted or replaced to make room would lower the count.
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
    // Both ways of placing a file must give the same results, so the same steps run for each, with
    // a fresh target name per pass.
    for (const os::NoReplace how : {os::NoReplace::ByLink, os::NoReplace::ByExclusiveCreation}) {
        const std::string what = how == os::NoReplace::ByLink ? "by link" : "by exclusive creation";
        const fs::path fresh = dir / ("fresh-" + std::to_string(static_cast<int>(how)) + ".png");
        std::string bytes(200000, 'x');  // larger than one copy's buffer
        // One odd byte far into the data makes a block that was lost, repeated or put in the wrong
        // place show up in the comparison.
        bytes[123457] = 'y';
        os::NewFile file;
        ASSERT_EQ(file.create(fresh.string()), 0) << what;
        ASSERT_EQ(file.write(bytes.data(), bytes.size()), 0) << what;
        // A refused placement must leave the temporary file whole: the same object is refused
        // twice here and then placed with its full contents.
        EXPECT_EQ(file.placeAsNew(taken.string(), how), EEXIST) << what;
        // The link's own name counts as taken, although it leads elsewhere. Following it would
        // have written into victim.txt.
        EXPECT_EQ(file.placeAsNew(linked.string(), how), EEXIST) << what;
        ASSERT_EQ(file.placeAsNew(fresh.string(), how), 0) << what;
        EXPECT_EQ(readWholeFile(fresh), bytes) << what;
        // Placing by link gives one file two names, a count of 2, until the temporary name is
        // removed. The NewFile is still alive here, so placeAsNew() itself must have removed it,
        // not the destructor.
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
    // The parent folder is missing in the first case and is a plain file in the second. create()
    // reports the system's error number for each.
    const struct {
        fs::path target;
        int error;
    } cases[] = {{dir / "missing" / "show.gif", ENOENT}, {dir / "plain" / "show.gif", ENOTDIR}};
    for (const auto& c : cases) {
        os::NewFile file;
        EXPECT_EQ(file.create(c.target.string()), c.error) << c.target;
        EXPECT_EQ(file.descriptor(), -1);
    }
    // The failed attempts left nothing behind, and the missing folder was not created on the way.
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

// A file replaced keeps the permission bits it had, so that a private file
// stays private; a file new to its name takes the usual ones.
TEST(NewFile, AReplacedFileKeepsItsPermissionBits)
{
    const fs::path dir = freshTempDir("os-permissions");
    const mode_t mask = ::umask(022);
    for (const mode_t bits : {0600, 0640, 0604, 0755}) {
        const fs::path target = dir / "show.gif";
        std::ofstream(target) << "before";
        ASSERT_EQ(::chmod(target.c_str(), bits), 0);
        os::NewFile file;
        ASSERT_EQ(file.create(target.string()), 0);
        ASSERT_EQ(file.write("after", 5), 0);
        ASSERT_EQ(file.replace(target.string()), 0);
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, bits) << std::oct << bits;
        EXPECT_EQ(readWholeFile(target), "after");
        fs::remove(target);
    }
    os::NewFile fresh;
    ASSERT_EQ(fresh.create((dir / "new.gif").string()), 0);
    ASSERT_EQ(fresh.replace((dir / "new.gif").string()), 0);
    struct stat status {};
    ASSERT_EQ(::stat((dir / "new.gif").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    ::umask(mask);
    fs::remove_all(dir);
}

// A folder renamed while its file is being written is still the one the
// file is placed in, or cleaned up from: nothing is left behind in it, and
// a folder that now has the old name is not touched.
TEST(NewFile, AFolderRenamedMeanwhileIsStillTheFilesFolder)
{
    const fs::path dir = freshTempDir("os-renamed");
    for (const bool placed : {false, true}) {
        fs::create_directories(dir / "shows");
        os::NewFile file;
        ASSERT_EQ(file.create((dir / "shows" / "show.gif").string()), 0);
        const std::string temporary = fs::path(file.path()).filename().string();
        ASSERT_EQ(file.write("picture", 7), 0);
        fs::rename(dir / "shows", dir / "moved");
        // Someone makes a folder of the old name, with a file of the temporary one.
        fs::create_directories(dir / "shows");
        std::ofstream(dir / "shows" / temporary) << "someone else's";
        if (placed) {
            EXPECT_EQ(file.replace((dir / "shows" / "show.gif").string()), 0);
        } else {
            file.remove();
        }
        EXPECT_EQ(entries(dir / "moved"), placed ? std::vector<std::string>{"show.gif"} : std::vector<std::string>{}) << placed;
        if (placed) {
            EXPECT_EQ(readWholeFile(dir / "moved" / "show.gif"), "picture");
        }
        EXPECT_EQ(entries(dir / "shows"), std::vector<std::string>{temporary}) << placed;
        EXPECT_EQ(readWholeFile(dir / "shows" / temporary), "someone else's");
        fs::remove_all(dir / "shows");
        fs::remove_all(dir / "moved");
    }
    fs::remove_all(dir);
}

// A message's values put in place of its %s and %N$s, as a translation
// orders them; anything else with a percent sign is kept as written.
TEST(Translation, ValuesGoWhereTheMessageSays)
{
    struct Case {
        std::string_view pattern;
        std::initializer_list<std::string_view> values;
        std::string_view filled;
    };
    const Case cases[] = {
        {"%s: '%s' %s", {"--fps", "x", "is not a pace"}, "--fps: 'x' is not a pace"},
        {"%1$s takes a value: %1$s %2$s", {"--scale", "N"}, "--scale takes a value: --scale N"},
        {"%2$s, %1$s", {"a", "b"}, "b, a"},
        {"100%% of %s", {"it"}, "100% of it"},
        {"frames/%05d.png and %d, %5d from %s", {"x.png"}, "frames/%05d.png and %d, %5d from x.png"},
        {"%s and %s", {"one"}, "one and %s"},  // a value missing: the directive kept, never read past the values
        {"%3$s", {"a"}, "%3$s"},
        {"a trailing %", {}, "a trailing %"},
        {"%s", {"a %s in a value"}, "a %s in a value"},
    };
    for (const Case& c : cases) EXPECT_EQ(os::filledIn(c.pattern, c.values), c.filled) << c.pattern;
    // Untranslated before the user's language is taken.
    EXPECT_EQ(os::translated("%s takes no value", {"--loop"}), "--loop takes no value");
}
