#include "front/window/window_frontend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

#include "front/frontends.h"
#include "front/window/display_loss.h"
#include "front/window/unmanaged_screen.h"
#include "front/window/video_start.h"
#include "front/window/window_keys.h"
#include "front/window/window_surface.h"
#include "host/closing_text.h"
#include "host/pause_hold.h"
#include "host/shown_text.h"
#include "look/changed_tiles.h"
#include "os/console.h"
#include "os/path_text.h"
#include "pc/machine.h"
#include "record/screenshot_key.h"

namespace front::window {

namespace {

constexpr const char* WINDOW_TITLE = "Verluhe 1995";
constexpr const char* PAUSED_TITLE = "Verluhe 1995 (paused)";
constexpr int WAIT_SLICE_MS = 50;  // how long one wait for input may sleep
// Behind the pace, at most this many frames in a row go unpresented (a
// quarter of a second at 70 frames a second), so that the picture still
// moves where even the show's own frames cannot keep the pace.
constexpr int MOST_SKIPPED_PRESENTS = 17;
// The textures' pixels, 0xAABBGGRR from look::swapRedAndBlue; with no alpha the
// picture is copied, never blended over what is below.
constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_XBGR8888;

look::Size desktopSize()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

std::vector<look::Rect> displayBounds()
{
    std::vector<look::Rect> displays;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return displays;
}

// The bounds of the display the window is on.
look::Rect displayOf(SDL_Window* window)
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) != 0) return {};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

// Wayland tells a window nothing of where it is, nor lets it choose.
bool placesWindows() { return std::string(SDL_GetCurrentVideoDriver()) != "wayland"; }

}  // namespace

WindowFrontend::WindowFrontend(const FrontendSettings& settings, host::HostControls& controls)
    : settings_(settings), controls_(controls), pacer_(settings.pace.framesPerSecond)
{
    // For tests: every present made this many milliseconds slower, as on a slow machine.
    if (const char* delay = std::getenv("VERLUHE_TEST_PRESENT_DELAY_MS")) presentDelay_ = std::atoi(delay);
    // The program's own handlers turn SIGINT and SIGTERM into its own ways out.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    startVideo();
    sdlStarted_ = true;
    watchEvents();
    // The graphics library stays loaded while the process lives, as SDL's
    // video does (see close()): unloaded with the window, it would take the
    // names of its allocations along, which the leak checker needs.
    (void)SDL_GL_LoadLibrary(nullptr);

    const auto failed = [this](const char* what) {
        std::string reason = std::string("cannot open a window: ") + what + ": " + SDL_GetError();
        close();
        return std::runtime_error(reason);
    };
    if (!settings.keptWindowFile.empty()) {
        ParsedKeptWindow read = readKeptWindow(os::pathOf(settings.keptWindowFile));
        // A file the user may have written by hand is not written over when it cannot be read.
        if (!read.problem.empty()) std::fprintf(stderr, "verluhe: %s\n", host::shownText(read.problem).c_str());
        if (!read.problem.empty()) settings_.keptWindowFile.clear();
        kept_ = read.kept.value_or(KeptWindow{});
    }
    desktop_ = {desktopSize(), placesWindows() ? displayBounds() : std::vector<look::Rect>{}, std::nullopt, desktopScale()};
    start_ = windowStart(settings, kept_, desktop_);
    // The whole desktop is asked for only where a kept place lies on none of
    // the displays SDL lists: it may lie on a head SDL does not know.
    const auto onADisplay = [&](Point at, look::Size size) {
        return std::any_of(desktop_.displays.begin(), desktop_.displays.end(), [&](const look::Rect& display) {
            return at.x < display.x + display.width && display.x < at.x + size.width && at.y < display.y + display.height &&
                   display.y < at.y + size.height;
        });
    };
    if (kept_.position && placesWindows() && !onADisplay(*kept_.position, start_.size)) {
        desktop_.whole = wholeDesktop();
        start_ = windowStart(settings, kept_, desktop_);
    }
    settings_.integerScale = start_.integerScale;
    settings_.noAspect = start_.squarePixels;
    windowed_ = {start_.size, start_.position, false, false};
    const look::Size size = start_.size;
    const int x = start_.position ? start_.position->x : SDL_WINDOWPOS_CENTERED,
              y = start_.position ? start_.position->y : SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (start_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made for OpenGL where it can be, so that the renderer need not make it anew.
    window_.reset(SDL_CreateWindow(WINDOW_TITLE, x, y, size.width, size.height, flags | SDL_WINDOW_OPENGL));
    if (!window_) window_.reset(SDL_CreateWindow(WINDOW_TITLE, x, y, size.width, size.height, flags));
    if (!window_) throw failed("no window");
    // Shown and, under a window manager, framed and placed by now: what the
    // user changes from here is theirs.
    SDL_PumpEvents();
    if (start_.fullscreen) placeWithoutWindowManager(window_.get(), displayOf(window_.get()));
    leaveRoomForFrame();
    notePlaced();
    dressWindow(window_.get());
    // No vsync: the pace comes from the program's clock, whatever the screen's refresh.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) throw failed("no renderer");
    // A renderer that draws on the CPU gives way to the window's surface.
    if (showsThroughSurface(renderer_.get())) {
        renderer_.reset();
        throughSurface_ = windowSurface(window_.get(), swapped_) != nullptr;
        if (!throughSurface_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (!throughSurface_ && !renderer_) throw failed("no renderer");
    }
    if (!throughSurface_) {
        frame_.reset(SDL_CreateTexture(renderer_.get(), TEXTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING, pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT));
        if (!frame_) throw failed("no frame texture");
        SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    }
    watchDisplay(window_.get());
    if (throughSurface_) SDL_AddEventWatch(noteSurfaceLost, this);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // Game controllers, whose buttons are keys: each one plugged in, those
    // there already too, is announced by an event and opened then. Without
    // them (no joystick support on this system) the window is the same.
    (void)SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

WindowFrontend::~WindowFrontend() { close(); }

// SDL makes the window's surface anew, blank, after every change of its size
// (told or not): seen as the event is queued, before anything is drawn.
int WindowFrontend::noteSurfaceLost(void* frontend, SDL_Event* event)
{
    auto* const self = static_cast<WindowFrontend*>(frontend);
    if (event->type != SDL_WINDOWEVENT || !self->window_ || event->window.windowID != SDL_GetWindowID(self->window_.get())) return 0;
    const Uint8 what = event->window.event;
    if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED || what == SDL_WINDOWEVENT_EXPOSED)
        self->surfaceStale_ = true;
    return 0;
}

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

// Where presenting cannot keep the pace (a slow machine, a large picture on
// a software GL), a frame that comes when the one after it is due already is
// taken but not presented: the show's frames keep their pace, every one of
// them made and recorded, and the next present shows the newest. The time a
// present took is no stall of the pace.
void WindowFrontend::frameShown(pc::Pc& pc)
{
    const bool skip = pacer_.behind() && skippedPresents_ < MOST_SKIPPED_PRESENTS;
    skippedPresents_ = skip ? skippedPresents_ + 1 : 0;
    double took = 0;
    auto step = [&] {
        if (skip) {
            takeFrame(pc.vga);
        } else {
            const auto started = std::chrono::steady_clock::now();
            present(pc.vga);
            took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        takeEvents(pc);
        // Held here, the window shows the frame it is held at.
        if (skip && controls_.paused) draw();
    };
    guarded(step);
    notePlaced();
    answerScreenshot(pc);
    holdWhilePaused(pc);
    pacer_.waitForNextFrame(pc.keyboard.breakRequested, took);
}

void WindowFrontend::answerScreenshot(const pc::Pc& pc)
{
    if (!std::exchange(controls_.screenshotRequested, false) || pc.vga.mode != pc::MODE_GRAPHICS) return;
    record::answerScreenshotKey(pc.vga, pc.frameNumber, settings_.screenshotScale);
}

// Pause holds the show here, between two frames, as the host rules; the
// title says so meanwhile, and the screenshot key still keeps the picture.
void WindowFrontend::holdWhilePaused(pc::Pc& pc)
{
    host::PauseHold hold;
    hold.waitForInput = [&] {
        waitForInput(pc);
        answerScreenshot(pc);
        return true;
    };
    hold.showHeld = [&](bool held) { SDL_SetWindowTitle(window_.get(), held ? PAUSED_TITLE : WINDOW_TITLE); };
    host::holdWhilePaused(controls_, pacer_.pace(), hold);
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
    std::FILE* const out = settings_.standardOutputTaken ? stderr : stdout;
    host::printTranscript(out, pc.textScreen, os::isTerminal(out));
}

void WindowFrontend::present(const pc::Vga& vga)
{
    takeFrame(vga);
    SDL_PumpEvents();  // the window's end or the display's, if it came during the wait, is known before drawing
    draw();
    if (presentDelay_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(presentDelay_));
}

// The frame taken for the next present, what changed in it kept.
void WindowFrontend::takeFrame(const pc::Vga& vga)
{
    if (vga.mode == pc::MODE_GRAPHICS) {
        look::convertPalette(vga.dac, colours_);
        if (swapped_) look::swapRedAndBlue(colours_);
        takeChangedParts(vga);
        textureStale_ = true;
    }
    showingPicture_ = vga.mode == pc::MODE_GRAPHICS;
}

// The parts of the frame that look different from the last one, converted
// into screen_ and kept for the texture; the whole frame the first time.
void WindowFrontend::takeChangedParts(const pc::Vga& vga)
{
    if (screen_.empty()) {
        screen_.resize(pc::DISPLAY_BYTES);
        look::convertFrame(vga.displayMemory, colours_, screen_.data(), pc::SCREEN_WIDTH * 4);
        wholeTexture_ = true;
    } else {
        const look::ChangedColours changed = look::changedColours(colours_, lastColours_);
        // Through the surface, as the screensaver does: each half tile's
        // change on its own, made again no further than it has to be.
        const auto find = throughSurface_ ? look::changedHalfTiles : look::changedTiles;
        for (const look::Rect& part : find(lastMemory_.data(), vga.displayMemory.data(), changed.orNull())) {
            look::convertFramePart(vga.displayMemory, colours_, screen_.data(), pc::SCREEN_WIDTH * 4, part);
            changedParts_.push_back(part);
        }
    }
    lastMemory_ = vga.displayMemory;
    lastColours_ = colours_;
}

bool WindowFrontend::fullscreen() const { return SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN; }

void WindowFrontend::placeWindow(look::Rect place)
{
    SDL_SetWindowPosition(window_.get(), place.x, place.y);
    SDL_SetWindowSize(window_.get(), place.width, place.height);
    SDL_PumpEvents();
}

void WindowFrontend::updateLayout()
{
    look::Size output;
    if (throughSurface_) {
        // A new surface after every change of the window's size: drawn whole.
        bool swapped = swapped_;
        SDL_Surface* surface = windowSurface(window_.get(), swapped);
        if (!surface || swapped != swapped_) {
            fault_ = std::string("the window has no surface to draw into: ") + SDL_GetError();
            surface = nullptr;
        }
        if (surface != surface_) surfaceStale_ = true;
        surface_ = surface;
        if (surface) output = {surface->w, surface->h};
    } else {
        SDL_GetRendererOutputSize(renderer_.get(), &output.width, &output.height);
    }
    if (output == output_) return;
    output_ = output;
    layout_ = look::layoutPicture(output, settings_.integerScale, settings_.noAspect);
    // The smooth step is blended here into a texture as tall as the picture,
    // so that the graphics only repeat pixels: on a software GL that is the
    // cost of a bare stretch, where a smooth stretch of an enlarged picture
    // costs three times as much.
    blended_.reset();
    madeHere_ = look::needsPictureMaker(layout_, settings_.crt);
    if (madeHere_) {
        maker_ = look::pictureMaker(layout_, settings_.crt);
        if (!throughSurface_) {
            blended_.reset(SDL_CreateTexture(renderer_.get(), TEXTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING, maker_.plan.texture.width,
                                             maker_.plan.texture.height));
            if (blended_) SDL_SetTextureScaleMode(blended_.get(), SDL_ScaleModeNearest);
            madeHere_ = blended_ != nullptr;
        }
        texture_.assign(static_cast<std::size_t>(maker_.plan.texture.width) * static_cast<std::size_t>(maker_.plan.texture.height), 0);
    }
    textureStale_ = wholeTexture_ = surfaceStale_ = true;
}

// Only what changed in the frame is made again and uploaded, the whole
// texture after a new layout.
void WindowFrontend::fillTexture()
{
    textureStale_ = false;
    const bool whole = std::exchange(wholeTexture_, false);
    std::vector<look::Rect> parts = std::exchange(changedParts_, {});
    if (!madeHere_) {
        if (whole) parts = {{0, 0, pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT}};
        if (throughSurface_) {
            if (!whole) parts = look::joinedTiles(parts);
            surfaceParts_.insert(surfaceParts_.end(), parts.begin(), parts.end());
            return;
        }
        for (const look::Rect& part : parts) {
            const SDL_Rect rect{part.x, part.y, part.width, part.height};
            if (SDL_UpdateTexture(frame_.get(), &rect, screen_.data() + part.y * pc::SCREEN_WIDTH + part.x, pc::SCREEN_WIDTH * 4) != 0) {
                fault_ = std::string("the window cannot take a frame: ") + SDL_GetError();
                return;
            }
        }
        return;
    }
    const look::Size texture = maker_.plan.texture;
    if (throughSurface_) {
        // Each half tile's reach made (joined where that makes no more), the
        // tiles side by side put joined: fewer requests, what they cover
        // besides standing as it was.
        const std::vector<look::Rect> made =
            whole ? std::vector<look::Rect>{{0, 0, texture.width, texture.height}} : look::partsToMake(maker_, parts);
        // As large as the picture, the texture is the surface itself: nothing to copy.
        std::uint32_t* target = texture_.data();
        int pitch = texture.width * 4;
        if (makesIntoSurface()) {
            target = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface_->pixels) +
                                                      static_cast<std::ptrdiff_t>(layout_.picture.y) * surface_->pitch) +
                     layout_.picture.x;
            pitch = surface_->pitch;
        }
        for (const look::Rect& part : made) look::makePicturePart(maker_, screen_.data(), part, target, pitch);
        if (whole) {
            surfaceParts_.push_back(made.front());
            return;
        }
        for (const look::Rect& tiles : look::joinedTiles(parts)) {
            const look::Rect part = look::textureReach(maker_, tiles);
            if (part.width > 0) surfaceParts_.push_back(part);
        }
        return;
    }
    if (whole) {
        parts = {{0, 0, texture.width, texture.height}};
    } else {
        for (look::Rect& part : parts) part = look::textureReach(maker_, part);
    }
    for (const look::Rect& part : parts) look::makePicturePart(maker_, screen_.data(), part, texture_.data(), texture.width * 4);
    for (const look::Rect& part : parts) {
        if (part.width <= 0) continue;
        const SDL_Rect rect{part.x, part.y, part.width, part.height};
        const std::uint32_t* pixels = texture_.data() + static_cast<std::size_t>(part.y) * static_cast<std::size_t>(texture.width) + part.x;
        if (SDL_UpdateTexture(blended_.get(), &rect, pixels, texture.width * 4) != 0) {
            fault_ = std::string("the window cannot take a frame: ") + SDL_GetError();
            return;
        }
    }
}

void WindowFrontend::draw()
{
    if (windowUnreachable()) return;
    if (throughSurface_) {
        drawSurface();
        return;
    }
    SDL_Renderer* renderer = renderer_.get();
    updateLayout();
    if (showingPicture_ && textureStale_) fillTexture();
    SDL_Texture* shown = blended_ ? blended_.get() : frame_.get();
    // The whole window cleared, then the picture over it: a clear costs a
    // software GL next to nothing, where painting the bars as rectangles
    // costs as much as drawing their pixels.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (showingPicture_) {
        const SDL_Rect picture{layout_.picture.x, layout_.picture.y, layout_.picture.width, layout_.picture.height};
        SDL_RenderCopy(renderer, shown, nullptr, &picture);
    }
    SDL_RenderPresent(renderer);
}

// Whether the picture is made straight into the window's surface: a texture as large as the picture.
bool WindowFrontend::makesIntoSurface() const
{
    return throughSurface_ && madeHere_ && maker_.plan.texture == look::Size{layout_.picture.width, layout_.picture.height};
}

// Through the window's surface: the picture put whole after a new surface,
// an uncovering or a change to or from the picture, else only the parts of
// the texture made again, each put where it lies.
void WindowFrontend::drawSurface()
{
    updateLayout();
    if (!surface_) return;
    const bool whole = surfaceStale_ || showingPicture_ != surfaceShowsPicture_;
    const bool direct = makesIntoSurface();
    if (whole) {
        clearSurface(surface_);
        if (direct) wholeTexture_ = textureStale_ = true;  // the picture made again where it is shown
    }
    if (showingPicture_ && textureStale_) fillTexture();
    const look::Size texture = madeHere_ ? maker_.plan.texture : look::Size{pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT};
    const std::uint32_t* pixels = madeHere_ ? texture_.data() : screen_.data();
    std::vector<look::Rect> parts = std::exchange(surfaceParts_, {});
    if (whole) {
        surfaceStale_ = false;
        surfaceShowsPicture_ = showingPicture_;
        if (showingPicture_ && !direct && !screen_.empty())
            putRepeated(surface_, layout_.picture, texture, pixels, {0, 0, texture.width, texture.height});
        if (SDL_UpdateWindowSurface(window_.get()) != 0) fault_ = std::string("the window cannot take a frame: ") + SDL_GetError();
        return;
    }
    if (!showingPicture_ || parts.empty()) return;
    std::vector<SDL_Rect> put;
    put.reserve(parts.size());
    for (const look::Rect& part : parts) {
        put.push_back(direct ? SDL_Rect{layout_.picture.x + part.x, layout_.picture.y + part.y, part.width, part.height}
                             : putRepeated(surface_, layout_.picture, texture, pixels, part));
    }
    if (SDL_UpdateWindowSurfaceRects(window_.get(), put.data(), static_cast<int>(put.size())) != 0)
        fault_ = std::string("the window cannot take a frame: ") + SDL_GetError();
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
        if (waylandConnectionBroken(window_.get())) {
            displayLost_ = true;
            fault_ = "the display was lost";
            break;
        }
        // Also follows the close of the last window, which has raised its break already.
        if (!closeRequested_) deliver(pc, host::HostCommand::Break);
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            deliver(pc, host::HostCommand::Break);
            closeRequested_ = true;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            surfaceStale_ = true;  // what the window showed may be gone
            draw();
        }
        break;
    case SDL_KEYDOWN: {
        const KeyAction action = keyPressAction(event.key.keysym);
        const bool command = action && std::holds_alternative<host::HostCommand>(*action);
        // A held key repeats; a held command key does its work once.
        if (action && !(command && event.key.repeat)) deliver(pc, *action);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN: deliver(pc, buttonPressKey()); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: followControllers(event.cdevice); break;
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

// Opens a game controller once it is announced (by its device index) and
// closes it once it is gone (by its instance id).
void WindowFrontend::followControllers(const SDL_ControllerDeviceEvent& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        if (Controller controller{SDL_GameControllerOpen(event.which)}) controllers_.push_back(std::move(controller));
        return;
    }
    std::erase_if(controllers_, [&](const Controller& controller) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get())) == event.which;
    });
}

void WindowFrontend::toggleFullscreen()
{
    const bool leaving = fullscreen();
    if (!leaving) windowed_ = windowEnd();  // its size and place to come back to, and to keep
    if (SDL_SetWindowFullscreen(window_.get(), leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        fault_ = std::string("the window cannot change to or from fullscreen: ") + SDL_GetError();
    }
    placeWithoutWindowManager(window_.get(), leaving ? windowedPlace() : displayOf(window_.get()));
    windowed_.fullscreenToggled = true;
}

// Where the window goes back to from fullscreen: its size when it left, where it was, else the display's middle.
look::Rect WindowFrontend::windowedPlace() const
{
    const look::Rect display = displayOf(window_.get());
    const look::Size size = windowed_.windowedSize;
    const Point at =
        windowed_.position.value_or(Point{display.x + (display.width - size.width) / 2, display.y + (display.height - size.height) / 2});
    return {at.x, at.y, size.width, size.height};
}

// A kept place was brought onto the displays for the window's own size;
// under a window manager its frame (a title bar, borders) needs room too,
// which is known only once the window is framed: the window is moved so
// that the frame lies wholly on the display as well.
void WindowFrontend::leaveRoomForFrame()
{
    if (!kept_.position || !start_.position || start_.fullscreen) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0) return;
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
    const look::Size framed{start_.size.width + left + right, start_.size.height + top + bottom};
    const std::optional<Point> place = openingPlace(kept_.position, framed, desktop_.displays, desktop_.whole);
    if (!place || *place == *start_.position) return;
    // A new window opens with its frame at the place it is given; SDL moves
    // one already framed by the place of its inside.
    SDL_SetWindowPosition(window_.get(), place->x + left, place->y + top);
    SDL_PumpEvents();
    start_.position = place;
}

// The window as the desktop reports it the first time it is seen out of
// fullscreen: once it opened, or once a frame was shown after it left
// fullscreen for the first time.
void WindowFrontend::notePlaced()
{
    if (placed_ || fullscreen()) return;
    const WindowEnd seen = windowEnd();
    placed_ = WindowPlaced{seen.windowedSize, seen.position};
}

WindowEnd WindowFrontend::windowEnd() const
{
    WindowEnd end = windowed_;
    end.fullscreen = fullscreen();
    if (end.fullscreen) return end;
    SDL_GetWindowSize(window_.get(), &end.windowedSize.width, &end.windowedSize.height);
    if (placesWindows()) {
        Point position;
        SDL_GetWindowPosition(window_.get(), &position.x, &position.y);
        end.position = position;
    }
    return end;
}

// The window's size, place and fullscreen kept for the next run, when they changed.
void WindowFrontend::keepWindow()
{
    if (settings_.keptWindowFile.empty() || !window_) return;
    const WindowEnd end = windowEnd();
    // Never seen out of fullscreen: nothing but fullscreen can have changed.
    const WindowPlaced placed = placed_.value_or(WindowPlaced{end.windowedSize, end.position});
    const KeptWindow kept = keptAfterRun(settings_, kept_, start_, placed, end);
    if (kept == kept_ && std::filesystem::exists(os::pathOf(settings_.keptWindowFile))) return;
    const std::string problem = writeKeptWindow(os::pathOf(settings_.keptWindowFile), kept);
    if (!problem.empty()) std::fprintf(stderr, "verluhe: %s\n", host::shownText(problem).c_str());
    kept_ = kept;
}

void WindowFrontend::close()
{
    SDL_DelEventWatch(noteSurfaceLost, this);
    if (displayLost_) {
        // Nothing may talk to a lost display: the process ends soon and takes these along.
        for (Controller& controller : controllers_) (void)controller.release();
        (void)blended_.release();
        (void)frame_.release();
        (void)renderer_.release();
        (void)window_.release();
        return;
    }
    keepWindow();
    // The window goes; SDL's video stays up until the process ends, for
    // SDL_Quit would unload the graphics driver, leaving its allocations
    // without a name that the leak checker could be told about.
    controllers_.clear();
    blended_.reset();
    frame_.reset();
    renderer_.reset();
    window_.reset();
    if (sdlStarted_) SDL_PumpEvents();  // let the window's going reach the display
    sdlStarted_ = false;
}

}  // namespace front::window

namespace front::window {

std::unique_ptr<pc::Frontend> makeFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return std::make_unique<WindowFrontend>(settings, controls);
}

}  // namespace front::window
