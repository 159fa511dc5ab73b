#include "options/option_table.h"

namespace options {

namespace {

using enum OptionGroup;
using enum ValueKind;

// How the page's address takes an option (?NAME=VALUE): not at all, as a
// setting of the run, or as a switch of the same name.
constexpr PageSetting OFF_PAGE{PageUse::None, ""};
constexpr PageSetting PAGE_RUN_SETTING{PageUse::Run, ""};
constexpr PageSetting PAGE_SWITCH{PageUse::Switch, ""};

// clang-format off
constexpr Option table[] = {
    // --- front-ends ---
    {"--window", "", None, "", Frontends, 1, false, 0, 0,
     "Play in a window (the default with a graphical display)",
     "Play in a window (the default when *DISPLAY* or *WAYLAND_DISPLAY* is set).", OFF_PAGE},
    {"--terminal", "", None, "", Frontends, 2, false, 0, 0,
     "Play in this terminal (the default without one)",
     "Play in this terminal, drawn in Unicode half blocks (the default without a graphical display when standard output is a "
     "terminal).", OFF_PAGE},
    {"--headless", "", None, "", Frontends, 3, false, 0, 0,
     "Play without showing anything, as fast as the machine draws",
     "Show nothing: run as fast as the machine draws (or at *--fps*), print the number of frames of every formation on standard "
     "error and the closing lines on standard output. Headless runs stop after 100,000 frames unless *--max-frames* says "
     "otherwise: without a key the show waits in the flicker.", OFF_PAGE},
    {"--root", "", None, "", Frontends, 4, false, 0, 0,
     "Be a screensaver: draw into $XSCREENSAVER_WINDOW, else the root window",
     "Be a screensaver: draw into the window named in *XSCREENSAVER_WINDOW*, or into the root window when it is not set, and "
     "play the show again and again. It reads no keys or mouse, and SIGTERM ends it at once and silently. This is how "
     "*xscreensaver*(1) and MATE's screensaver start it.", OFF_PAGE},
    {"--window-id", "", Number, "ID", Frontends, 4, false, 0, 0,
     "Be a screensaver in the X window ID (decimal or 0x...); wins over --root",
     "As *--root*, into the X window _ID_, in decimal or as *0x* and hex, from 1 to 0x1fffffff (an X id has 29 bits). Given "
     "with *--root*, as the preview of *xscreensaver-settings*(1) gives it, this window wins over *XSCREENSAVER_WINDOW*.", OFF_PAGE},

    // --- pace and keys ---
    {"--fps", "", Number, "N", PaceAndKeys, 0, false, 0, 0,
     "Frames per second, 0 = unpaced (default 70.086; headless: unpaced)",
     "Frames per second, from 0.0001 up; *0* plays as fast as the machine draws. The default is 70.086, the VGA's refresh "
     "rate in 320 × 200; headless runs are unpaced unless this is given. A video takes at most 1,000,000.", PAGE_RUN_SETTING},
    {"--pretype", "", KeyList, "KEYS", PaceAndKeys, 0, false, 0, 0,
     "Comma-separated keys already waiting at the start",
     "Comma-separated keys already waiting in the keyboard buffer when the program starts.", PAGE_RUN_SETTING},
    {"--press", "", Press, "N[:KEY]", PaceAndKeys, 0, true, 0, 0,
     "Press KEY (default space) right after frame N; repeatable",
     "Press _KEY_ (default *space*) right after frame _N_. Repeatable.", PAGE_RUN_SETTING},
    {"--break", "", Number, "N", PaceAndKeys, 0, true, 0, 0,
     "A Ctrl-Break right after frame N; repeatable",
     "A Ctrl-Break right after frame _N_. Repeatable.", PAGE_RUN_SETTING},
    {"--max-frames", "", Number, "N", PaceAndKeys, 0, false, 0, 0,
     "Stop after frame N (exit code 3)",
     "Stop after frame _N_, with exit code 3.", PAGE_RUN_SETTING},
    {"--loop", "", None, "", PaceAndKeys, 0, false, 0, 0,
     "Play the show again and again, each time on a fresh PC",
     "Play the show again and again, each time on a fresh PC, until a break, *--max-frames*, a signal or a closed window. "
     "Frame numbers, and the frames of *--press* and *--break*, count on over the whole run; the closing lines are shown "
     "once, at the end.", OFF_PAGE},
    {"--flicker", "", Number, "SECONDS", PaceAndKeys, 0, false, 0, 0,
     "Press space once the flicker has run SECONDS (in a loop: default 15)",
     "Press space once the flicker has run _SECONDS_ without a key, counted in frames at the pace in force (70.086 a second "
     "when unpaced). In a loop the default is 15; without one, the flicker waits for a key unless this is given.", OFF_PAGE},

    // --- recording ---
    {"--frame-log", "", File, "FILE", Recording, 0, false, 0, 0,
     "Write one line per frame: N FORMATION SHA256 (- = standard output)",
     "Write one line per presented frame: its number, the formation (1–14) that presented it and the SHA-256 of the picture "
     "the viewer saw, as 6-bit red, green and blue per pixel. *-* is standard output (not with *--terminal*, which draws "
     "there); the closing lines then go to standard error, as they do whenever standard output carries an output. Each line "
     "is written whole, so a log that a full disk cuts short ends in a whole line. The same keys give the same log on every "
     "run and every front-end.", {PageUse::Switch, "log"}},
    {"--record", "", RecordingFile, "FILE", Recording, 0, false, 0, 0,
     "Record every frame: .gif, %d.png, .mp4, .webm, .mkv (- = GIF on stdout)",
     "Record every presented frame; the ending chooses what is made: *.gif* (an animated GIF), a name with one *%d*, *%5d* "
     "or *%05d* ending in *.png* (one PNG per frame, numbered from 1; the folder must exist), *.mp4*, *.webm* or *.mkv* (a "
     "video made by *ffmpeg*(1): H.264, VP9 or lossless FFV1). *-* (or */dev/stdout*) writes a GIF onto standard output "
     "(into a file or a pipe, never onto a terminal); the closing lines then go to standard error. A file recorded again keeps "
     "the permission bits it had; a link is followed to its file, even to one not made yet.", OFF_PAGE},
    {"--screenshot", "", Screenshot, "N:FILE", Recording, 0, true, 0, 0,
     "Save frame N as a PNG; repeatable",
     "Save frame _N_ as an indexed PNG. Repeatable.", OFF_PAGE},
    {"--scale-png", "", Range, "K", Recording, 0, false, 1, 16,
     "Write PNGs K times larger (1-16), 4:3 corrected",
     "Write PNGs _K_ times larger (1–16), corrected to 4:3: _K_ × 320 by _K_ × 240 pixels.", OFF_PAGE},

    // --- window and screensaver ---
    {"--scale", "", Range, "N", WindowAndScreensaver, 0, false, 1, 16,
     "Open the window N x 320 by N x 240 pixels (1-16)",
     "Open the window _N_ × 320 by _N_ × 240 pixels (1–16).", OFF_PAGE},
    {"--fullscreen", "", None, "", WindowAndScreensaver, 0, false, 0, 0,
     "Start the window in fullscreen",
     "Start the window in fullscreen.", OFF_PAGE},
    {"--integer-scale", "", None, "", WindowAndScreensaver, 0, false, 0, 0,
     "Enlarge the picture by whole multiples only",
     "Enlarge the picture by whole multiples only.", OFF_PAGE},
    {"--no-aspect", "", None, "", WindowAndScreensaver, 0, false, 0, 0,
     "Show square pixels instead of 4:3",
     "Show square pixels (320 × 200 in shape) instead of 4:3.", OFF_PAGE},
    {"--crt", "", None, "", WindowAndScreensaver, 0, false, 0, 0,
     "Show the picture as a VGA monitor did: two fine scanlines a row",
     "Show the window (or the screensaver) as a VGA monitor of the time did: each of the 200 screen rows as two thin "
     "scanlines, a fine dark gap after each (bright colours fill it), a little soft across, with a slight glow; colours "
     "keep their average. The scanlines need a picture at least 800 lines tall; a smaller one is only softened. Frame "
     "logs, recordings and screenshots keep the exact picture.", PAGE_SWITCH},

    // --- help and version ---
    {"--help", "-h", None, "", HelpAndVersion, 0, false, 0, 0,
     "Print the options and exit",
     "Print the options and exit.", OFF_PAGE},
    {"--version", "", None, "", HelpAndVersion, 0, false, 0, 0,
     "Print the version and the licence, and exit",
     "Print the version and the licence, and exit.", OFF_PAGE},
};
// clang-format on

constexpr std::string_view endings[] = {"gif", "png", "mp4", "webm", "mkv"};

}  // namespace

std::span<const Option> optionTable() { return table; }

const Option* findOption(std::string_view name)
{
    for (const Option& option : table) {
        if (option.name == name || (!option.shortName.empty() && option.shortName == name)) return &option;
    }
    return nullptr;
}

std::string_view pageSettingName(const Option& option) { return option.page.name.empty() ? option.name.substr(2) : option.page.name; }

const Option* findPageSetting(std::string_view name)
{
    for (const Option& option : table) {
        if (option.page.use != PageUse::None && pageSettingName(option) == name) return &option;
    }
    return nullptr;
}

std::string_view groupTitle(OptionGroup group)
{
    switch (group) {
    case Frontends: return "Front-ends";
    case PaceAndKeys: return "Pace and keys";
    case Recording: return "Recording";
    case WindowAndScreensaver: return "Window and screensaver";
    case HelpAndVersion: return "Help and version";
    }
    return "";
}

std::span<const std::string_view> recordingEndings() { return endings; }

}  // namespace options
