// A real terminal for end-to-end tests: a private tmux server with one pane
// of a fixed size, running a shell script that notes the terminal settings
// before and after the command, its exit code and its process id, and then
// keeps the pane open so that what stands in it can be looked at.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

inline bool tmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Quotes text for the shell.
inline std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

struct PaneSetup {
    int columns = 160;
    int rows = 60;
    std::string command;     // run in the pane, after the settings are noted
    bool trueColour = true;  // COLORTERM=truecolor, else no COLORTERM
    bool waitForGo = false;  // the command starts only once go() was called
};

class TmuxPane {
public:
    explicit TmuxPane(const PaneSetup& setup)
        : dir_(freshTempDir("tmux-" + std::to_string(counter()++))),
          socket_("verluhe-test-" + std::to_string(getpid()) + "-" + dir_.filename().string())
    {
        const std::string d = shellQuoted(dir_.string());
        std::ofstream script(dir_ / "run.sh");
        script << "cd " << d << "\n"
               << "unset DISPLAY WAYLAND_DISPLAY TMUX\n"
               << (setup.trueColour ? "export COLORTERM=truecolor\n" : "unset COLORTERM\n") << "stty -a > before\n"
               << "touch ready\n"
               << (setup.waitForGo ? "while [ ! -f go ]; do sleep 0.02; done\n" : "")
               << "sh -c 'echo $$ > pid.tmp && mv pid.tmp pid && exec \"$0\" \"$@\"' " << setup.command << "\n"
               << "echo $? > code.tmp\n"
               << "stty -a > after\n"
               << "mv code.tmp code\n"
               << "exec sleep 600\n";
        script.close();
        tmux("-f /dev/null new-session -d -x " + std::to_string(setup.columns) + " -y " + std::to_string(setup.rows) + " " +
             shellQuoted("sh " + shellQuoted((dir_ / "run.sh").string())));
        waitForFile("ready", std::chrono::seconds(30));
    }

    ~TmuxPane()
    {
        tmux("kill-server");
        std::filesystem::remove_all(dir_);
    }

    // Runs a tmux command on this pane's server; returns what it printed.
    std::string tmux(const std::string& arguments) const
    {
        return commandOutput("env -u TMUX tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
    }

    std::string capture(bool escapes) const { return tmux(std::string("capture-pane -p -N -J") + (escapes ? " -e" : "")); }
    std::string format(const std::string& text) const { return tmux("display-message -p " + shellQuoted(text)); }
    void sendKeys(const std::string& keys) const { tmux("send-keys " + keys); }
    void go() const { std::ofstream(dir_ / "go").close(); }

    // Polls the pane until `test` holds for what stands in it; false on timeout.
    bool waitForPane(const std::function<bool(const std::string&)>& test, bool escapes, std::chrono::seconds timeout) const
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (test(capture(escapes))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool waitForFile(const std::string& name, std::chrono::seconds timeout) const
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(dir_ / name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    pid_t programPid() const
    {
        if (!waitForFile("pid", std::chrono::seconds(30))) return -1;
        return static_cast<pid_t>(std::stol(readWholeFile(dir_ / "pid")));
    }

    // The command's exit code, once it has ended; nothing on timeout.
    std::optional<int> exitCode(std::chrono::seconds timeout) const
    {
        if (!waitForFile("code", timeout)) return std::nullopt;
        return std::stoi(readWholeFile(dir_ / "code"));
    }

    std::string settingsBefore() const { return readWholeFile(dir_ / "before"); }
    std::string settingsAfter() const { return readWholeFile(dir_ / "after"); }
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

private:
    static int& counter()
    {
        static int value = 0;
        return value;
    }
    std::filesystem::path dir_;
    std::string socket_;
};
