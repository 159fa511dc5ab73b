#include "front/window/window_frontend.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "front/frontends.h"
#include "front/window/display_loss.h"
#include "front/window/window_keys.h"
#include "host/closing_text.h"
#include "pc/machine.h"
#include "record/screenshot_key.h"

namespace front::window {

namespace {

constexpr const char* WINDOW_TITLE = "Verluhe 1995";
constexpr const char* PAUSED_TITLE = "Verluhe 1995 (paused)";
constexpr int WAIT_SLICE_MS = 50;  // how long one wait for input may sleep

Size desktopSize()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

// Starts SDL's video on the display the environment names (X11 or Wayland),
// or on the driver SDL_VIDEODRIVER asks for; never on a console driver
// that would take over the machine's screen.
void startVideo()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::string where;  // the displays tried, for the message
    if (!asked || !*asked) {
        std::string drivers;
        for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
            const char* display = std::getenv(variable);
            if (!display || !*display) continue;
            drivers += std::string(drivers.empty() ? "" : ",") + driver;
            where += std::string(where.empty() ? " on " : " or ") + variable + "=" + display;
        }
        if (drivers.empty()) throw std::runtime_error("cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error("cannot open a window" + where + ": " + SDL_GetError());
}

}  // namespace

WindowFrontend::WindowFrontend(const FrontendSettings& settings, host::HostControls& controls)
    : settings_(settings), controls_(controls), pacer_(settings.framesPerSecond)
{
    // The program's own handlers turn SIGINT and SIGTERM into its own ways out.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    startVideo();
    sdlStarted_ = true;

    const auto failed = [this](const char* what) {
        std::string reason = std::string("cannot open a window: ") + what + ": " + SDL_GetError();
        close();
        return std::runtime_error(reason);
    };
    const Size size = firstWindowSize(settings.scale, settings.noAspect, desktopSize());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made for OpenGL where it can be, so that the renderer need not make it anew.
    window_.reset(SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags | SDL_WINDOW_OPENGL));
    if (!window_) window_.reset(SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
    if (!window_) throw failed("no window");
    // No vsync: the pace comes from the program's clock, whatever the screen's refresh.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) throw failed("no renderer");
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT));
    if (!frame_) throw failed("no frame texture");
    watchDisplay(window_.get());
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
}

WindowFrontend::~WindowFrontend() { close(); }

template <typename Action>
void WindowFrontend::guarded(Action& action)
{
    if (displayLost_) throw std::runtime_error("the display was lost");
    action();
    const DisplayReport report = takeDisplayReport();
    if (report.trouble == DisplayTrouble::Lost) {
        displayLost_ = true;
        throw std::runtime_error("the display was lost");
    }
    if (report.trouble == DisplayTrouble::Fault && fault_.empty()) fault_ = report.fault;
    if (report.trouble == DisplayTrouble::WindowGone && !closeRequested_) {
        // Destroyed from outside: closed, as by its close button.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    if (!fault_.empty()) throw std::runtime_error(std::exchange(fault_, {}));
}

void WindowFrontend::modeChanged(pc::Pc& pc)
{
    auto step = [&] { present(pc.vga); };
    guarded(step);
}

void WindowFrontend::frameShown(pc::Pc& pc)
{
    auto step = [&] {
        present(pc.vga);
        takeEvents(pc);
    };
    guarded(step);
    answerScreenshot(pc);
    holdWhilePaused(pc);
    pacer_.waitForNextFrame(pc.keyboard.breakRequested);
}

void WindowFrontend::answerScreenshot(const pc::Pc& pc)
{
    if (!std::exchange(controls_.screenshotRequested, false) || pc.vga.mode != pc::MODE_GRAPHICS) return;
    record::answerScreenshotKey(pc.vga, pc.frameNumber, settings_.screenshotScale);
}

// Pause holds the show here, between two frames, until the next key (which
// the host swallows), a break or a signal; the title says so meanwhile.
void WindowFrontend::holdWhilePaused(pc::Pc& pc)
{
    if (!host::holdsFrame(controls_)) return;
    SDL_SetWindowTitle(window_.get(), PAUSED_TITLE);
    auto step = [&] {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, WAIT_SLICE_MS)) handleEvent(pc, event);
        takeEvents(pc);
    };
    do {
        guarded(step);
        answerScreenshot(pc);
    } while (host::holdsFrame(controls_) && !pc::hostSignalNoted());
    SDL_SetWindowTitle(window_.get(), WINDOW_TITLE);
    pacer_.restart();  // no burst of frames to catch up
}

void WindowFrontend::pollInput(pc::Pc& pc)
{
    auto step = [&] { takeEvents(pc); };
    guarded(step);
}

bool WindowFrontend::waitForInput(pc::Pc& pc)
{
    auto step = [&] {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, WAIT_SLICE_MS)) handleEvent(pc, event);
        takeEvents(pc);
    };
    guarded(step);
    return true;
}

void WindowFrontend::programEnded(pc::Pc& pc, int /*exitCode*/)
{
    close();
    host::printTranscript(stdout, pc.textScreen, isatty(STDOUT_FILENO));
}

void WindowFrontend::present(const pc::Vga& vga)
{
    if (vga.mode == pc::MODE_GRAPHICS) uploadFrame(vga);
    showingPicture_ = vga.mode == pc::MODE_GRAPHICS;
    draw();
}

bool WindowFrontend::fullscreen() const { return SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN; }

void WindowFrontend::uploadFrame(const pc::Vga& vga)
{
    convertPalette(vga.dac, colours_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_.get(), nullptr, &pixels, &pitch) != 0) {
        fault_ = std::string("the window cannot take a frame: ") + SDL_GetError();
        return;
    }
    convertFrame(vga.displayMemory, colours_, static_cast<std::uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(frame_.get());
}

void WindowFrontend::draw()
{
    SDL_Renderer* renderer = renderer_.get();
    Size output;
    SDL_GetRendererOutputSize(renderer, &output.width, &output.height);
    if (output != output_) {
        output_ = output;
        layout_ = layoutPicture(output, settings_.integerScale, settings_.noAspect);
        prescaled_.reset();
        if (layout_.smoothStep && SDL_RenderTargetSupported(renderer)) {
            prescaled_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               pc::SCREEN_WIDTH * layout_.prescaleX, pc::SCREEN_HEIGHT * layout_.prescaleY));
            if (prescaled_) SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
        }
    }

    // Whole multiples first, nearest-neighbour; then the one smooth step.
    SDL_Texture* shown = frame_.get();
    if (showingPicture_ && prescaled_) {
        SDL_SetRenderTarget(renderer, prescaled_.get());
        SDL_RenderCopy(renderer, frame_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        shown = prescaled_.get();
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (showingPicture_) {
        // Only the bars are painted black: the picture covers the rest, and
        // each pixel less to fill counts where the graphics are software.
        for (const Rect& bar : letterboxBars(output_, layout_.picture)) {
            const SDL_Rect area{bar.x, bar.y, bar.width, bar.height};
            SDL_RenderFillRect(renderer, &area);
        }
        const SDL_Rect picture{layout_.picture.x, layout_.picture.y, layout_.picture.width, layout_.picture.height};
        SDL_RenderCopy(renderer, shown, nullptr, &picture);
    } else {
        SDL_RenderClear(renderer);
    }
    SDL_RenderPresent(renderer);
}

void WindowFrontend::takeEvents(pc::Pc& pc)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(pc, event);
}

void WindowFrontend::handleEvent(pc::Pc& pc, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Also follows the close of the last window, which has raised its break already.
        if (!closeRequested_) deliver(pc, host::HostCommand::Break);
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            deliver(pc, host::HostCommand::Break);
            closeRequested_ = true;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
        break;
    case SDL_KEYDOWN: {
        const KeyAction action = keyPressAction(event.key.keysym);
        const bool command = action && std::holds_alternative<host::HostCommand>(*action);
        // A held key repeats; a held command key does its work once.
        if (action && !(command && event.key.repeat)) deliver(pc, *action);
        break;
    }
    case SDL_TEXTINPUT:
        if (!textCounts(SDL_GetModState())) break;
        for (const std::uint8_t code : textCodes(event.text.text)) deliver(pc, pc::characterKey(code));
        break;
    default: break;
    }
}

void WindowFrontend::deliver(pc::Pc& pc, const host::UserInput& input)
{
    if (host::deliver(pc, controls_, input) == host::HostCommand::Fullscreen) toggleFullscreen();
}

void WindowFrontend::toggleFullscreen()
{
    if (SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        fault_ = std::string("the window cannot change to or from fullscreen: ") + SDL_GetError();
    }
}

void WindowFrontend::close()
{
    if (displayLost_) {
        // Nothing may talk to a lost display: the process ends soon and takes these along.
        (void)prescaled_.release();
        (void)frame_.release();
        (void)renderer_.release();
        (void)window_.release();
        return;
    }
    // The window goes; SDL's video stays up until the process ends, for
    // SDL_Quit would unload the graphics driver, leaving its allocations
    // without a name that the leak checker could be told about.
    prescaled_.reset();
    frame_.reset();
    renderer_.reset();
    window_.reset();
    if (sdlStarted_) SDL_PumpEvents();  // let the window's going reach the display
    sdlStarted_ = false;
}

}  // namespace front::window

namespace front {

std::unique_ptr<pc::Frontend> makeWindowFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return std::make_unique<window::WindowFrontend>(settings, controls);
}

}  // namespace front
