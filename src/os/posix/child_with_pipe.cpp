/*
 * Runs another program with a pipe into its standard input and its error output collected in an
 * unnamed temporary file. After start(), the caller feeds bytes through writeSome(), using
 * waitForRoom() when the pipe is full, and closeInput() gives the child its end of file.
 * hasEnded() polls without blocking and stores the wait status that endedWell() and ending() read,
 * so those two count only once it has returned true.
 */
#include "os/child_with_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace os {

struct ChildWithPipe::State {
    // Back to -1 once the child is reaped, so that no signal goes to a process that has since been
    // given the same number.
    pid_t child = -1;
    int pipe = -1;                  // the child's standard input
    std::FILE* messages = nullptr;  // its standard error
    int status = 0;                 // its wait status, once it has ended
};

ChildWithPipe::ChildWithPipe() : state_(std::make_unique<State>()) {}

ChildWithPipe::~ChildWithPipe()
{
    closeInput();
    if (running()) {
        // SIGKILL cannot be caught or ignored; the loop then reaps the child, so that no zombie is
        // left.
        makeEnd();
        while (running() && !hasEnded()) ::usleep(1000);
    }
    if (state_->messages) std::fclose(state_->messages);
}

int ChildWithPipe::start(const std::vector<std::string>& arguments)
{
    // A write to a child that has gone must fail, not end this program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    int ends[2];
    // Both ends close on exec, and dup2 gives the child a copy of the reading end without that
    // flag. A child that inherited the writing end would never see its input end.
    if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
    // A file, not a second pipe: the child can write many messages without blocking while nobody
    // reads them.
    state_->messages = std::tmpfile();
    if (!state_->messages) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        return error;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(state_->messages), 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Every signal at its default, as a program a user starts finds them:
    // none of what this program ignores (SIGPIPE, SIGXFSZ) or what its
    // parent left ignored is passed on.
    sigset_t defaults;
    sigfillset(&defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 puts the child in a group of its own, so Ctrl+C at the terminal does not reach it
    // directly.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&state_->child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (spawned != 0) {
        state_->child = -1;
        ::close(ends[1]);
        return spawned;
    }
    state_->pipe = ends[1];
    ::fcntl(state_->pipe, F_SETFL, ::fcntl(state_->pipe, F_GETFL) | O_NONBLOCK);
    return 0;
}

bool ChildWithPipe::running() const { return state_->child > 0; }

long ChildWithPipe::writeSome(const void* bytes, std::size_t size)
{
    const ssize_t written = ::write(state_->pipe, bytes, size);
    // May be less than asked: with 4096 bytes of room, a write of 10000 can return 4096, and the
    // caller sends the other 5904 later.
    if (written >= 0) return written;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return -1;
}

void ChildWithPipe::waitForRoom(int milliseconds)
{
    pollfd ready{state_->pipe, POLLOUT, 0};
    ::poll(&ready, 1, milliseconds);
}

void ChildWithPipe::closeInput()
{
    if (state_->pipe < 0) return;
    ::close(state_->pipe);
    state_->pipe = -1;
}

bool ChildWithPipe::hasEnded()
{
    if (!running()) return true;
    const pid_t waited = ::waitpid(state_->child, &state_->status, WNOHANG);
    // waitpid gives 0 while the child still runs; an error other than EINTR means there is no
    // child left to wait for.
    if (waited == state_->child || (waited < 0 && errno != EINTR)) {
        state_->child = -1;
        return true;
    }
    return false;
}

void ChildWithPipe::askToEnd()
{
    if (running()) ::kill(state_->child, SIGTERM);
}

void ChildWithPipe::makeEnd()
{
    if (running()) ::kill(state_->child, SIGKILL);
}

bool ChildWithPipe::endedWell() const { return WIFEXITED(state_->status) && WEXITSTATUS(state_->status) == 0; }

std::string ChildWithPipe::ending() const
{
    const int status = state_->status;
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "ended with exit status " + std::to_string(WEXITSTATUS(status));
}

std::string ChildWithPipe::errorOutput() const
{
    std::string text;
    if (!state_->messages) return text;
    // The child's standard error shares this file position, so rewinding is for after it has
    // ended.
    std::rewind(state_->messages);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, state_->messages)) > 0) text.append(buffer, got);
    return text;
}

}  // namespace os
