// A program this one starts and feeds through a pipe (ffmpeg for a video):
// started with an argument vector, never through a shell, found on the
// PATH; its standard input is the pipe, its standard output goes nowhere,
// and what it writes on its standard error is kept for a message. It runs
// in a group of its own (a process group; on Windows a console group), so
// that a Ctrl-C at the terminal reaches only this program, which then ends
// the child's input properly. Writes never wait, so that a wait for room in
// the pipe gives way to a signal.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace os {

class ChildWithPipe {
public:
    ChildWithPipe();
    // Closes the pipe; a child still running is ended and waited for.
    ~ChildWithPipe();
    ChildWithPipe(const ChildWithPipe&) = delete;
    ChildWithPipe& operator=(const ChildWithPipe&) = delete;

    // Starts arguments[0]. 0, or the errno of the failure: ENOENT when no
    // such program is on the PATH.
    int start(const std::vector<std::string>& arguments);

    // Started, and not yet seen to have ended.
    bool running() const;

    // Writes what the pipe takes now: the number of bytes taken (0 when the
    // pipe is full), or -1 with errno set (EPIPE: the child reads no more).
    long writeSome(const void* bytes, std::size_t size);
    // Waits until the pipe has room, for at most `milliseconds`; a signal
    // cuts the wait short.
    void waitForRoom(int milliseconds);
    // The end of the child's input.
    void closeInput();

    // Whether the child has ended, without waiting for it.
    bool hasEnded();
    // Asks the child to end (SIGTERM; Windows has no such request for a
    // program without a window, and ends it at once) or makes it (SIGKILL).
    void askToEnd();
    void makeEnd();

    // Once it has ended: whether it exited with status 0, and how it ended
    // in words ("ended with exit status 1", "was killed by signal 9 (Killed)").
    bool endedWell() const;
    std::string ending() const;

    // All it has written on its standard error.
    std::string errorOutput() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace os
