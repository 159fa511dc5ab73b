// A private Wayland compositor for the window's end-to-end tests: Debian's
// cage on its headless backend with the software renderer, run as an
// unprivileged user (nobody, when the tests run as root) with a runtime
// folder of its own, one output of 1280 x 720 real pixels at a given scale.
// Cage draws no title bars; it tells the window that the compositor has
// them (-d), or, as a desktop that leaves them to its programs does, that
// the window draws its own.
// The desktop shim (tests/wayland/desktop_shim.c), loaded into cage, gives
// it what a desktop compositor has: a virtual keyboard for wtype to type
// into the focused window, the output's scale, the titles of the windows it
// shows, and closing a window as the user would. grim takes the output's
// picture. Cage runs the idle client as its application and ends with it.
#pragma once

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

extern char** environ;

enum class TitleBars { Compositor, Window };

class WaylandCompositor {
public:
    explicit WaylandCompositor(int scale, TitleBars titleBars = TitleBars::Compositor)
        : dir_(freshTempDir("wayland-" + std::to_string(counter()++))), runtime_(dir_ / "runtime"), windows_(dir_ / "windows")
    {
        std::filesystem::create_directories(runtime_);
        std::filesystem::create_directories(dir_ / "home");
        // The shim is loaded into cage alone: setpriv would load it too, and
        // the shim takes it out of the environment of all that cage starts.
        std::vector<std::string> args = {"/usr/bin/env", std::string("LD_PRELOAD=") + VERLUHE_DESKTOP_SHIM, "/usr/bin/cage"};
        if (titleBars == TitleBars::Compositor) args.push_back("-d");
        args.insert(args.end(), {"--", VERLUHE_IDLE_CLIENT});
        if (geteuid() == 0) {
            // Not as root: the compositor and its folders belong to nobody.
            const passwd* nobody = getpwnam("nobody");
            if (!nobody) return;
            for (const auto& path : {dir_, runtime_, dir_ / "home"}) {
                if (chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
            }
            args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                                       "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"});
        }
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        std::vector<std::string> environment = {"PATH=/usr/bin:/bin",
                                                "HOME=" + (dir_ / "home").string(),
                                                "XDG_RUNTIME_DIR=" + runtime_.string(),
                                                "WLR_BACKENDS=headless",
                                                "WLR_RENDERER=pixman",
                                                "WLR_LIBINPUT_NO_DEVICES=1",
                                                "DESKTOP_SHIM_SCALE=" + std::to_string(scale),
                                                "DESKTOP_SHIM_WINDOWS=" + windows_.string()};
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "compositor.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // A process group of its own: cage and the client it runs end
        // together, and the client comes back to this process to be reaped
        // (so one compositor at a time: stop() ends that).
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
            pid_ = -1;
            prctl(PR_SET_CHILD_SUBREAPER, 0);
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);

        // It is up once its socket is there.
        for (int attempt = 0; pid_ > 0 && attempt < 400 && socket_.empty(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(runtime_, error)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_socket() && name.rfind("wayland-", 0) == 0) socket_ = entry.path().string();
            }
        }
    }

    ~WaylandCompositor()
    {
        stop();
        std::filesystem::remove_all(dir_);
    }

    // Ends the compositor and its client at once, as a desktop that goes
    // away during a run.
    void stop()
    {
        if (pid_ <= 0) return;
        kill(-pid_, SIGKILL);
        while (waitpid(-pid_, nullptr, 0) > 0) {}
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        pid_ = -1;
    }

    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;

    bool running() const { return !socket_.empty(); }
    std::string log() const { return readWholeFile(dir_ / "compositor.log"); }

    // For a client: this compositor, and no X display to fall back on.
    std::vector<std::string> environment() const { return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_.string()}; }

    // A tool talking to the compositor; true when it succeeded.
    bool tool(std::vector<std::string> args) const { return runChild(args, environment()).exitCode == 0; }

    // True once a window with this title is shown, waiting up to timeout.
    bool waitForWindow(const std::string& title, std::chrono::seconds timeout = std::chrono::seconds(20)) const
    {
        return waitForAppId(title, timeout).has_value();
    }

    // The app id of the window with this title once it is shown (empty when
    // it gave none), waiting up to timeout; nothing when none was shown.
    std::optional<std::string> waitForAppId(const std::string& title, std::chrono::seconds timeout = std::chrono::seconds(20)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream list(windows_);
            for (std::string shown; std::getline(list, shown);) {
                const std::size_t tab = shown.find('\t');
                if (shown.substr(0, tab) == title) return tab == std::string::npos ? std::string() : shown.substr(tab + 1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    // Closes the window shown last, as the user closes it.
    void closeWindow() const
    {
        if (pid_ > 0) kill(pid_, SIGUSR1);
    }

private:
    static int& counter()
    {
        static int count = 0;
        return count;
    }

    std::filesystem::path dir_;
    std::filesystem::path runtime_;
    std::filesystem::path windows_;
    std::string socket_;
    pid_t pid_ = -1;
};
