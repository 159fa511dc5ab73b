/*
 * Turns the arguments a screensaver is started with into a request, and a request that plays into
 * the program's own options. saverRequest takes a mode from the first argument, a window handle
 * where one belongs, and keeps the rest as options; at the first fault it returns early with a
 * line in problem. saverCommandLine does not look at problem, so a caller must do that first.
 */
#include "app/saver_request.h"

#include <cctype>
#include <charconv>

namespace app {

namespace {

// A window handle as the system writes it: decimal (the dialog's way), or 0x... hexadecimal.
bool parseHandle(const std::string& text, unsigned long long& handle)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    // Twenty characters are what the largest 64-bit number needs in decimal. A bare "0x" is too
    // short to count as hexadecimal: it is read as decimal, stops at the x and fails the test for
    // the end below.
    if (first == last || text.size() > 20) return false;
    const auto [end, error] = std::from_chars(first, last, handle, hex ? 16 : 10);
    return error == std::errc() && end == last && handle != 0;
}

}  // namespace

SaverRequest saverRequest(const std::vector<std::string>& arguments)
{
    SaverRequest request;
    std::size_t next = 0;
    // A second dash marks an option of the program: "--loop" is left in place and gives Program,
    // while "-s" is a mode.
    if (next < arguments.size() && arguments[next].size() >= 2 && (arguments[next][0] == '/' || arguments[next][0] == '-') &&
        arguments[next][1] != '-') {
        const std::string& mode = arguments[next++];
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(mode[1])));
        std::string handle;
        bool handleGiven = false;
        if (mode.size() > 2) {
            if (mode[2] != ':' || letter == 's') {
                request.problem = "'" + mode + "' is not a screensaver mode: give /s, /p HWND or /c";
                return request;
            }
            handle = mode.substr(3);
            handleGiven = true;
        } else if (letter == 'p' && next < arguments.size()) {
            // The argument after /p is taken whatever it looks like; after "/c" it stays among the
            // options.
            handle = arguments[next++];
            handleGiven = true;
        }
        switch (letter) {
        case 's': request.mode = SaverMode::FullScreen; break;
        case 'p': request.mode = SaverMode::Preview; break;
        case 'c': request.mode = SaverMode::Settings; break;
        default: request.problem = "'" + mode + "' is not a screensaver mode: give /s, /p HWND or /c"; return request;
        }
        if (request.mode == SaverMode::Preview && !handleGiven) {
            request.problem = "/p needs the preview window: /p HWND";
            return request;
        }
        // Zero is refused too: "/c:0" is a fault, while a plain "/c" leaves window at 0.
        if (handleGiven && !parseHandle(handle, request.window)) {
            request.problem = "'" + handle + "' is not a window handle";
            return request;
        }
    } else if (next < arguments.size()) {
        request.mode = SaverMode::Program;
    }
    request.options.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
    return request;
}

std::vector<std::string> saverCommandLine(const SaverRequest& request)
{
    std::vector<std::string> line;
    if (request.mode == SaverMode::FullScreen) line.push_back("--root");
    if (request.mode == SaverMode::Preview) {
        line.push_back("--window-id");
        // Decimal whichever way it was given: 0x1F becomes "31".
        line.push_back(std::to_string(request.window));
    }
    line.insert(line.end(), request.options.begin(), request.options.end());
    return line;
}

}  // namespace app
