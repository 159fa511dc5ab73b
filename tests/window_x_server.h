// A private X server for the window's end-to-end tests: Xvfb on a display
// number it picks itself, and an Xlib connection to look at what it shows:
// find a window by title, read back its picture, its size, and ask it to
// close as a window manager would.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A window's pixels as the server shows them, 0xRRGGBB (a 24-bit screen in
// 32-bit pixels); empty when the window cannot be read.
inline std::vector<std::uint32_t> shownPixels(Display* display, Window window, int width, int height)
{
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (!image) return pixels;
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
    }
    XDestroyImage(image);
    return pixels;
}

inline bool toolInstalled(const std::string& name)
{
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        if (std::filesystem::exists(std::filesystem::path(dir) / name)) return true;
    }
    return false;
}

class XServer {
public:
    // Starts Xvfb with one screen of the given size; display() is empty on
    // failure. A server of another user (nobody) cannot reach this
    // process's shared memory.
    explicit XServer(const std::string& screenSize = "1280x1024x24", bool asAnotherUser = false)
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return;
        const std::string fd = std::to_string(numberPipe[1]);
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", screenSize, "-nolisten", "tcp", "-noreset"};
        if (asAnotherUser) args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, numberPipe[0]);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(numberPipe[1]);

        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd ready{numberPipe[0], POLLIN, 0};
        while (pid_ > 0 && poll(&ready, 1, 20000) == 1) {
            char c = 0;
            if (read(numberPipe[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(numberPipe[0]);
        if (!number.empty()) display_ = ":" + number;
        if (!display_.empty()) connection_ = XOpenDisplay(display_.c_str());
        if (!connection_) display_.clear();
        // A window that goes away while it is looked at is no failure of the test's own.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    ~XServer()
    {
        if (windowManager_ > 0) {
            kill(windowManager_, SIGKILL);
            waitpid(windowManager_, nullptr, 0);
        }
        if (connection_ && !lost_) XCloseDisplay(connection_);
        stop();
    }

    // Starts openbox, for what only a window manager does (fullscreen);
    // false when it did not come up.
    bool startWindowManager()
    {
        std::string program = "/usr/bin/openbox";
        std::string environment = "DISPLAY=" + display_;
        char* argv[] = {program.data(), nullptr};
        char* envp[] = {environment.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&windowManager_, argv[0], &actions, nullptr, argv, envp) != 0) windowManager_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // It is up once it names itself on the root window.
        const Atom check = XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False);
        for (int attempt = 0; windowManager_ > 0 && attempt < 400; ++attempt) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(connection_, DefaultRootWindow(connection_), check, 0, 1, False, AnyPropertyType, &type, &format, &items,
                               &after, &data);
            if (data) XFree(data);
            if (items > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }
    std::string environment() const { return "DISPLAY=" + display_; }

    // Ends the server at once, as a display that goes away during a run.
    void stop()
    {
        if (pid_ <= 0) return;
        lost_ = true;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // The top-level window with this title, waiting for it up to timeout.
    std::optional<Window> findWindow(const std::string& title, std::chrono::seconds timeout = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto found = windowTitled(title)) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
        std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    };

    // What the server shows of the window now.
    Picture picture(Window window)
    {
        Picture picture;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(connection_, window, &attributes)) return picture;
        XImage* image = XGetImage(connection_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return picture;
        picture.width = image->width;
        picture.height = image->height;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) picture.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return picture;
    }

    std::pair<int, int> size(Window window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(connection_, window, &attributes);
        return {attributes.width, attributes.height};
    }

    // The window's top-left corner on the screen.
    std::pair<int, int> position(Window window)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // What a window manager sends when the user clicks the close button.
    void askToClose(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(connection_, window, False, NoEventMask, &event);
        XFlush(connection_);
    }

private:
    // Searched below the root as deep as a window manager's frames go.
    std::optional<Window> windowTitled(const std::string& title, Window under = 0, int depth = 0)
    {
        if (depth == 0) under = DefaultRootWindow(connection_);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::optional<Window> found;
        if (!XQueryTree(connection_, under, &root, &parent, &children, &count)) return found;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(connection_, children[i], &name) && name) {
                if (title == name && XGetWindowAttributes(connection_, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
            if (!found && depth < 3) found = windowTitled(title, children[i], depth + 1);
        }
        if (children) XFree(children);
        return found;
    }

    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    Display* connection_ = nullptr;
    bool lost_ = false;
};
