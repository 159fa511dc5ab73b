// The terminal on Windows: the console that standard output shows, in its
// VT mode (the same escape sequences as a terminal) with UTF-8 output; the
// keys read from the console's input (standard input, or CONIN$ when that
// is elsewhere) as key events, on a thread of their own, since a console
// hands over its keys only to a read that waits for them, and translated
// into the bytes a terminal sends (console_keys.h). The size is the
// console's window, looked at every frame. The console's modes and code
// page are saved first and given back exactly, when the port ends and as
// a last resort at process exit or on std::terminate. A console has no
// stop and no quit: Ctrl+Z and Ctrl+\ do nothing.
#include "front/terminal/terminal_port.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "front/terminal/console_keys.h"
#include "front/terminal/screen_takeover.h"
#include "os/windows/errors.h"

namespace front::terminal {

namespace {

// Output as a terminal's: control characters acted on, lines wrapped, VT sequences followed.
constexpr DWORD PLAYING_OUTPUT = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
// Input raw: no line editing, no echo, Ctrl+C a key; no quick edit either,
// whose selection would hold the show's output.
constexpr DWORD PLAYING_INPUT = ENABLE_EXTENDED_FLAGS;

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

std::string described(DWORD error) { return std::strerror(os::errnoOf(error)); }

// The console's window, in character cells; zero when it cannot tell.
TerminalSize consoleSize(HANDLE output)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) return {};
    return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

}  // namespace

struct TerminalPort::State {
    HANDLE output = INVALID_HANDLE_VALUE;
    HANDLE input = INVALID_HANDLE_VALUE;
    bool ownsInput = false;
    DWORD foundOutputMode = 0;
    DWORD foundInputMode = 0;
    UINT foundCodePage = 0;
    bool active = false;
    bool inputTaken = false;

    // The keyboard's reader and what it has read.
    HANDLE reader = nullptr;
    HANDLE arrived = nullptr;  // set while bytes wait
    std::atomic<bool> stopping{false};
    std::mutex lock;
    std::string bytes;
    std::string lost;

    ~State();
    void takeOutput();
    void takeInput();
    void startReader();
    void takeWaitingKeys();
    void stopReader() noexcept;
    void giveBack() noexcept;

    static DWORD WINAPI readKeys(void* state);

    // The console in play, for the last-resort restore. A process has one
    // console, so this is the process's, not a run's.
    static State* inPlay;
    static std::terminate_handler previousTerminate;
    static void installLastResort();
    static void giveBackInPlay() noexcept;
    [[noreturn]] static void giveBackAndTerminate();
};

TerminalPort::State* TerminalPort::State::inPlay = nullptr;
std::terminate_handler TerminalPort::State::previousTerminate = nullptr;

void TerminalPort::State::giveBackInPlay() noexcept
{
    if (inPlay) inPlay->giveBack();
}

void TerminalPort::State::giveBackAndTerminate()
{
    giveBackInPlay();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void TerminalPort::State::installLastResort()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(giveBackInPlay);
    previousTerminate = std::set_terminate(giveBackAndTerminate);
}

DWORD WINAPI TerminalPort::State::readKeys(void* parameter)
{
    auto& state = *static_cast<State*>(parameter);
    INPUT_RECORD records[64];
    while (!state.stopping) {
        DWORD got = 0;
        if (!ReadConsoleInputW(state.input, records, 64, &got)) {
            const DWORD error = GetLastError();
            if (state.stopping) break;
            std::lock_guard<std::mutex> held(state.lock);
            state.lost = "the console was lost: " + described(error);
            SetEvent(state.arrived);
            break;
        }
        std::string bytes;
        for (DWORD i = 0; i < got; ++i) {
            if (records[i].EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
            appendTerminalBytes({key.bKeyDown != 0, key.wRepeatCount, key.wVirtualKeyCode, static_cast<char16_t>(key.uChar.UnicodeChar),
                                 key.dwControlKeyState},
                                bytes);
        }
        if (bytes.empty()) continue;
        std::lock_guard<std::mutex> held(state.lock);
        state.bytes += bytes;
        SetEvent(state.arrived);
    }
    return 0;
}

void TerminalPort::State::takeOutput()
{
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!isConsole(output)) throw std::runtime_error("standard output is not a terminal");
    GetConsoleMode(output, &foundOutputMode);
    foundCodePage = GetConsoleOutputCP();
    const TerminalSize found = consoleSize(output);
    if (!fitPicture(found)) throw std::runtime_error(unfitReason(found));
}

void TerminalPort::State::takeInput()
{
    input = GetStdHandle(STD_INPUT_HANDLE);
    if (!isConsole(input)) {
        // Keys come from the console even when standard input is elsewhere.
        input =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (input == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read the keyboard: CONIN$: " + described(GetLastError()));
        ownsInput = true;
    }
    if (!GetConsoleMode(input, &foundInputMode) || !SetConsoleMode(input, PLAYING_INPUT))
        throw std::runtime_error("cannot put the console in raw mode: " + described(GetLastError()));
    inputTaken = true;
}

void TerminalPort::State::startReader()
{
    arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (arrived) reader = CreateThread(nullptr, 0, readKeys, this, 0, nullptr);
    if (!reader) throw std::runtime_error("cannot read the keyboard: " + described(GetLastError()));
}

void TerminalPort::State::takeWaitingKeys()
{
    // Keys typed before the start wait for the show, as in a terminal's
    // buffer: the reader takes what the console holds before the show
    // begins. It is done once the console holds no more and nothing has
    // come for a moment (Wine's console reads the terminal under it only
    // for a read that waits, so its keys come a little after the reader's
    // first read), and at the latest after a fifth of a second.
    constexpr ULONGLONG QUIET_MS = 30, LONGEST_MS = 200;
    const ULONGLONG start = GetTickCount64();
    ULONGLONG lastCame = start;
    std::size_t seen = 0;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        std::size_t have = 0;
        {
            std::lock_guard<std::mutex> held(lock);
            have = bytes.size();
        }
        if (have != seen) {
            seen = have;
            lastCame = now;
        }
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input, &waiting)) waiting = 0;
        if ((waiting == 0 && now - lastCame >= QUIET_MS) || now - start >= LONGEST_MS) return;
        Sleep(5);
    }
}

void TerminalPort::State::stopReader() noexcept
{
    if (!reader) return;
    stopping = true;
    // The read that waits is woken by an event that carries no key, which
    // it takes and then sees the stop; where that does not wake it, the
    // read is cancelled. (A cancelled read leaves Wine's console waiting to
    // give the next keys to it, none to the shell after the program.)
    for (int attempt = 0; attempt < 100; ++attempt) {
        INPUT_RECORD wake{};
        wake.EventType = FOCUS_EVENT;
        DWORD written = 0;
        WriteConsoleInputW(input, &wake, 1, &written);
        if (attempt >= 5) CancelSynchronousIo(reader);
        if (WaitForSingleObject(reader, 20) == WAIT_OBJECT_0) break;
    }
    CloseHandle(reader);
    reader = nullptr;
}

void TerminalPort::State::giveBack() noexcept
{
    if (!active) return;
    active = false;
    if (inPlay == this) inPlay = nullptr;
    stopReader();
    DWORD written = 0;
    WriteFile(output, LEAVE_SCREEN, static_cast<DWORD>(std::strlen(LEAVE_SCREEN)), &written, nullptr);
    if (inputTaken) SetConsoleMode(input, foundInputMode);
    SetConsoleMode(output, foundOutputMode);
    SetConsoleOutputCP(foundCodePage);
}

TerminalPort::State::~State()
{
    giveBack();
    if (arrived) CloseHandle(arrived);
    if (ownsInput) CloseHandle(input);
}

TerminalPort::TerminalPort() : state_(std::make_unique<State>())
{
    State& state = *state_;
    state.takeOutput();
    if (!SetConsoleMode(state.output, PLAYING_OUTPUT)) {
        SetConsoleMode(state.output, state.foundOutputMode);
        throw std::runtime_error("this console cannot show the picture (it has no VT mode, which came with Windows 10); try --headless");
    }
    // From here on the console is given back whatever fails.
    state.active = true;
    State::installLastResort();
    State::inPlay = &state;
    SetConsoleOutputCP(CP_UTF8);
    state.takeInput();
    if (std::string why = write(ENTER_SCREEN); !why.empty()) throw std::runtime_error("cannot write to the terminal: " + why);
    state.startReader();
    state.takeWaitingKeys();
}

TerminalPort::~TerminalPort() = default;

ColourDepth TerminalPort::depth() const
{
    // The console's VT mode takes 24-bit colours.
    return ColourDepth::TrueColour;
}

TerminalSize TerminalPort::size() const { return consoleSize(state_->output); }

std::string TerminalPort::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD part = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        if (!WriteFile(state_->output, bytes.data(), part, &written, nullptr) || written == 0)
            return "the console was lost: " + described(GetLastError());
        bytes.remove_prefix(written);
    }
    return {};
}

std::string TerminalPort::read(std::string& bytes)
{
    std::lock_guard<std::mutex> held(state_->lock);
    bytes += state_->bytes;
    state_->bytes.clear();
    if (state_->arrived) ResetEvent(state_->arrived);
    return state_->lost;
}

void TerminalPort::waitForInput(int milliseconds) { WaitForSingleObject(state_->arrived, static_cast<DWORD>(milliseconds)); }

bool TerminalPort::followStopAndContinue(std::string&) { return false; }

void TerminalPort::signalKey(SignalKey) {}

void TerminalPort::restore() noexcept { state_->giveBack(); }

}  // namespace front::terminal
