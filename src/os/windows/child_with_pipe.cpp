/*
 * Runs a child program that is fed through a pipe on its standard input, while its standard output
 * is discarded and its error messages collect in a temporary file. start fills the shared State;
 * after that the caller alternates writeSome with waitForRoom, and closeInput gives the child its
 * end of input. Only hasEnded notices that the child has finished and stores its exit code, so
 * running, endedWell and ending are no fresher than the last call to it.
 */
#include "os/child_with_pipe.h"

#include <windows.h>

#include <cerrno>

#include "os/windows/errors.h"
#include "os/windows/wide_text.h"

namespace os {

namespace {

// Room for a few frames in the pipe, so that the child's reading and this
// program's writing overlap.
constexpr DWORD PIPE_BYTES = 1 << 20;

// One argument as the C run-time of the child splits its command line
// back: quoted when it holds a space, a tab or a quote; backslashes doubled
// only before a quote.
std::wstring quoted(const std::wstring& argument)
{
    // An empty argument must be quoted too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote,
        // n of them become 2n+1, the last one escaping the quote: one backslash and a quote become
        // three and a quote. Before anything else they stay as they are.
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text.push_back(c);
    }
    // The closing quote follows these, so they are doubled; otherwise a folder name ending in a
    // backslash would escape that quote and swallow the next argument.
    text.append(backslashes * 2, L'\\');
    text.push_back(L'"');
    return text;
}

}  // namespace

struct ChildWithPipe::State {
    HANDLE process = nullptr;
    HANDLE pipe = nullptr;      // the child's standard input
    HANDLE messages = nullptr;  // its standard error: a temporary file, removed when closed
    DWORD exitCode = 0;
    bool running = false;
};

ChildWithPipe::ChildWithPipe() : state_(std::make_unique<State>()) {}

ChildWithPipe::~ChildWithPipe()
{
    // A child still running here is terminated at once, not given time to finish its input. A
    // caller that wants its work completed calls closeInput and waits for hasEnded first.
    closeInput();
    if (running()) {
        makeEnd();
        WaitForSingleObject(state_->process, INFINITE);
        hasEnded();
    }
    if (state_->process) CloseHandle(state_->process);
    if (state_->messages) CloseHandle(state_->messages);
}

int ChildWithPipe::start(const std::vector<std::string>& arguments)
{
    // Handles made with these attributes can be inherited. The write end loses that below: a child
    // holding a copy of it would never see the end of its own input.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, PIPE_BYTES)) return errnoOf(GetLastError());
    // Only the child's end is inherited; this program's end never blocks.
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    SetNamedPipeHandleState(writeEnd, &mode, nullptr, nullptr);

    wchar_t folder[MAX_PATH + 1] = {}, name[MAX_PATH + 1] = {};
    // With 0 as its number GetTempFileNameW also creates the file, so the name is taken before
    // CreateFileW opens it.
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vlh", 0, name) == 0) {
        const int error = errnoOf(GetLastError());
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return error;
    }
    state_->messages = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    if (state_->messages == INVALID_HANDLE_VALUE || nowhere == INVALID_HANDLE_VALUE) {
        const int error = errnoOf(GetLastError());
        // Delete-on-close works only through an open handle, so the file that GetTempFileNameW
        // left is deleted by name.
        if (state_->messages == INVALID_HANDLE_VALUE) DeleteFileW(name);
        for (HANDLE handle : {state_->messages, nowhere})
            if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        // The destructor and errorOutput test for null, not for INVALID_HANDLE_VALUE.
        state_->messages = nullptr;
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return error;
    }

    std::wstring commandLine;
    for (const std::string& argument : arguments) commandLine += (commandLine.empty() ? L"" : L" ") + quoted(wideText(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = nowhere;
    startup.hStdError = state_->messages;
    PROCESS_INFORMATION started{};
    // Its own console group: a Ctrl+C in the console reaches this program only.
    const DWORD flags = CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
    // CreateProcessW may write into the command line, so it gets the string's own buffer. With no
    // application name given, the first argument names the program.
    const BOOL made = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup, &started);
    // Taken before the CloseHandle calls, which may change the last error.
    const DWORD error = GetLastError();
    // The child has its own copy by now. Were this one kept open, writing after the child's end
    // would not fail as a broken pipe.
    CloseHandle(readEnd);
    CloseHandle(nowhere);
    if (!made) {
        // The pipe and process fields are still null here; the messages file stays open until the
        // destructor closes it.
        CloseHandle(writeEnd);
        return errnoOf(error);
    }
    CloseHandle(started.hThread);
    state_->process = started.hProcess;
    state_->pipe = writeEnd;
    state_->running = true;
    return 0;
}

bool ChildWithPipe::running() const { return state_->running; }

long ChildWithPipe::writeSome(const void* bytes, std::size_t size)
{
    DWORD written = 0;
    // A long has 32 bits on Windows, so at most 1 GiB is offered at a time to keep the count
    // positive.
    const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    // A full pipe in PIPE_NOWAIT mode is no error: the call succeeds with 0 bytes written, and the
    // caller waits for room and tries again.
    if (WriteFile(state_->pipe, bytes, part, &written, nullptr)) return static_cast<long>(written);
    errno = errnoOf(GetLastError());
    return -1;
}

void ChildWithPipe::waitForRoom(int milliseconds)
{
    // An anonymous pipe cannot be waited on for room: a short sleep, bounded by the caller's slice.
    Sleep(static_cast<DWORD>(milliseconds < 5 ? milliseconds : 5));
}

void ChildWithPipe::closeInput()
{
    if (!state_->pipe) return;
    CloseHandle(state_->pipe);
    // Null makes a second call harmless, and the destructor makes one in any case.
    state_->pipe = nullptr;
}

bool ChildWithPipe::hasEnded()
{
    if (!state_->running) return true;
    // A timeout of 0 only looks at the process and returns at once.
    if (WaitForSingleObject(state_->process, 0) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(state_->process, &state_->exitCode);
    state_->running = false;
    return true;
}

void ChildWithPipe::askToEnd() { makeEnd(); }

void ChildWithPipe::makeEnd()
{
    // The exit code 1 makes endedWell false for a child ended this way. askToEnd does the same,
    // with no gentler request first.
    if (state_->running) TerminateProcess(state_->process, 1);
}

// The code is 0 from the start, so this means something only once hasEnded has returned true for a
// started child.
bool ChildWithPipe::endedWell() const { return state_->exitCode == 0; }

std::string ChildWithPipe::ending() const { return "ended with exit status " + std::to_string(state_->exitCode); }

std::string ChildWithPipe::errorOutput() const
{
    std::string text;
    if (!state_->messages) return text;
    LARGE_INTEGER start{};
    SetFilePointerEx(state_->messages, start, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(state_->messages, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    // The child's inherited handle shares this file position, so it goes back to the end for later
    // messages to be appended.
    SetFilePointerEx(state_->messages, start, nullptr, FILE_END);
    return text;
}

}  // namespace os
