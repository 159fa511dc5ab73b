// Runs the program as a child process, with its standard output and error
// caught in files, and optionally signals it while it runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

struct ChildResult {
    int exitCode = -1;  // 128 + signal when the child was killed by one
    int signal = 0;     // the signal that ended the child; 0 when it exited
    bool coreDumped = false;
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::filesystem::path freshTempDir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("verluhe-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class Child {
public:
    // args[0] is the program; extraEnvironment holds "NAME=VALUE" entries.
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment = {})
        : dir_(freshTempDir("child-" + std::to_string(counter()++)))
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The program must not find a display it would prefer; the extra
        // entries replace inherited ones of the same name.
        std::vector<std::string> hidden = {"DISPLAY=", "WAYLAND_DISPLAY="};
        for (const std::string& extra : extraEnvironment) hidden.push_back(extra.substr(0, extra.find('=') + 1));
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const bool replaced =
                std::any_of(hidden.begin(), hidden.end(), [&](const std::string& name) { return text.rfind(name, 0) == 0; });
            if (!replaced) environment.push_back(text);
        }
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // Every signal as a program started by a user finds it: a test run from
        // a script's background job would otherwise pass on SIGINT and SIGQUIT ignored.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Child()
    {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(dir_);
    }

    void signal(int signalNumber) const { kill(pid_, signalNumber); }
    pid_t pid() const { return pid_; }

    ChildResult wait()
    {
        ChildResult result;
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
            waited_ = true;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
            if (WIFSIGNALED(status)) result.coreDumped = WCOREDUMP(status);
        }
        result.out = readWholeFile(dir_ / "out");
        result.err = readWholeFile(dir_ / "err");
        return result;
    }

private:
    static int& counter()
    {
        static int value = 0;
        return value;
    }
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

// Asks `condition` every 20 ms until it holds or the deadline passes; says whether it held.
template <typename Condition>
bool pollUntil(Condition condition, std::chrono::milliseconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A line of /proc/PID/status ("SigCgt:", "State:"), without its name; empty once the process is gone.
inline std::string processStatus(pid_t pid, const std::string& name)
{
    std::istringstream status(readWholeFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name, 0) == 0) return line.substr(name.size());
    }
    return {};
}

// Whether the process has handlers of its own for SIGINT and SIGTERM: it can act on them.
inline bool catchesSignals(pid_t pid)
{
    const std::string caught = processStatus(pid, "SigCgt:");
    if (caught.empty()) return false;
    const unsigned long long mask = std::stoull(caught, nullptr, 16);
    return (mask >> (SIGINT - 1) & 1) && (mask >> (SIGTERM - 1) & 1);
}

// Whether the process catches its signals and stays asleep over 100 ms: a
// paced run that has shown a frame and waits for the next.
inline bool asleepBetweenFrames(pid_t pid)
{
    const auto sleeping = [&] { return processStatus(pid, "State:").find('S') != std::string::npos; };
    if (!catchesSignals(pid) || !sleeping()) return false;
    for (int look = 0; look < 5; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!sleeping()) return false;
    }
    return true;
}

// How many files the process has open in the folder (or in folders under it).
inline int openFilesIn(pid_t pid, const std::filesystem::path& folder)
{
    std::error_code error;
    int count = 0;
    const std::string prefix = folder.string() + "/";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

inline ChildResult runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment = {})
{
    Child child(args, extraEnvironment);
    return child.wait();
}

struct TimedResult {
    ChildResult result;
    double seconds = 0;  // from the call to the end
};

// Waits for the child, killing it after the timeout, so that a hang fails rather than blocks.
inline TimedResult timedWait(Child& child, std::chrono::seconds timeout)
{
    const auto started = std::chrono::steady_clock::now();
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        while (!ended && std::chrono::steady_clock::now() - started < timeout) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ended) child.signal(SIGKILL);
    });
    TimedResult timed;
    timed.result = child.wait();
    timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ended = true;
    watchdog.join();
    return timed;
}

inline ChildResult waitAtMost(Child& child, std::chrono::seconds timeout) { return timedWait(child, timeout).result; }

// Standard error without the leak checker's list of the suppressions it used
// (system libraries' leaks, in the sanitizer build), which is no output of ours.
inline std::string programErrors(std::string err)
{
    const std::size_t summary = err.find("-----------------------------------------------------\nSuppressions used:");
    if (summary != std::string::npos) err.erase(summary);
    return err;
}
