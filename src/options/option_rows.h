// The registry's rows, one per option (see option_table.h), visible to the
// compiler: code that needs only a few of their fields (the page's settings)
// takes them when it is compiled, without the help and the manual's text.
#pragma once

#include <iterator>

#include "host/pace.h"
#include "options/option_table.h"

namespace options {

// The rows' own names (the groups, the value kinds), kept out of the rest of options::.
namespace rows {

using enum OptionGroup;
using enum ValueKind;
using settings::RunSetting;

// How the page's address takes an option (?NAME=VALUE): as a setting of the
// run, or as a switch of the same name (not at all when a row says nothing).
inline constexpr PageSetting PAGE_RUN_SETTING{PageUse::Run, ""};
// Sets no page name of its own, so pageSettingName() falls back to the option's long name without
// its two dashes: the --crt row is found as ?crt=1. A row whose page name differs from its
// option's has to spell the pair out instead, as --frame-log does with "log". The choice between
// this and PAGE_RUN_SETTING also decides whether a replay link carries the setting, so a switch
// that came to change frames could not keep this value. A row that names neither stays at
// PageUse::None, and findPageSetting() passes it over.
inline constexpr PageSetting PAGE_SWITCH{PageUse::Switch, ""};

// clang-format off
inline constexpr Option OPTION_ROWS[] = {
    // --- front-ends ---
    {.id = OptionId::Window, .name = "--window", .group = Frontends, .frontendChoice = 1, .inSettingsFile = true,
     .help = "Play in a window (the default with a graphical display)",
     .manual = "Play in a window (the default when *DISPLAY* or *WAYLAND_DISPLAY* is set)."},
    {.id = OptionId::Terminal, .name = "--terminal", .group = Frontends, .frontendChoice = 2, .inSettingsFile = true,
     .help = "Play in this terminal (the default without one)",
     .manual = "Play in this terminal, drawn in Unicode half blocks (the default without a graphical display when standard output is a "
               "terminal)."},
    {.id = OptionId::Headless, .name = "--headless", .group = Frontends, .frontendChoice = 3, .inSettingsFile = true,
     .help = "Play without showing anything, as fast as the machine draws",
     .manual = "Show nothing: run as fast as the machine draws (or at *--fps*), print the number of frames of every formation on standard "
               "error and the closing lines on standard output. Headless runs stop after 100,000 frames unless *--max-frames* says "
               "otherwise: without a key the show waits in the flicker."},
    {.id = OptionId::Root, .name = "--root", .group = Frontends, .frontendChoice = 4,
     .help = "Be a screensaver: draw into $XSCREENSAVER_WINDOW, else the root window",
     .manual = "Be a screensaver: draw into the window named in *XSCREENSAVER_WINDOW*, or into the root window when it is not set, and "
               "play the show again and again. It reads no keys or mouse, and SIGTERM ends it at once and silently. This is how "
               "*xscreensaver*(1) and MATE's screensaver start it."},
    // Read further by the command line (app/window_id.h): how wide an id may be is the system's.
    {.id = OptionId::WindowId, .name = "--window-id", .value = Number, .valueName = "ID", .parse = settings::textValue,
     .group = Frontends, .frontendChoice = 4,
     .help = "Be a screensaver in the X window ID (decimal or 0x...); wins over --root",
     .manual = "As *--root*, into the X window _ID_, in decimal or as *0x* and hex, from 1 to 0x1fffffff (an X id has 29 bits). Given "
               "with *--root*, as the preview of *xscreensaver-settings*(1) gives it, this window wins over *XSCREENSAVER_WINDOW*."},

    // --- pace and keys ---
    {.id = OptionId::Fps, .name = "--fps", .value = Number, .valueName = "N", .parse = settings::paceValue,
     .limits = {.least = host::SLOWEST_PACE}, .defaultValue = "70.086", .group = PaceAndKeys, .inSettingsFile = true,
     .run = RunSetting::Fps,
     .help = "Frames per second, 0 = unpaced (default 70.086; headless: unpaced)",
     .manual = "Frames per second, from 0.0001 up; *0* plays as fast as the machine draws. The default is 70.086, the VGA's refresh "
               "rate in 320 × 200; headless runs are unpaced unless this is given. A video takes at most 1,000,000.",
     .page = PAGE_RUN_SETTING},
    {.id = OptionId::Pretype, .name = "--pretype", .value = KeyList, .valueName = "KEYS", .parse = settings::keyListValue,
     .group = PaceAndKeys, .inSettingsFile = true, .run = RunSetting::Pretype,
     .help = "Comma-separated keys already waiting at the start",
     .manual = "Comma-separated keys already waiting in the keyboard buffer when the program starts.", .page = PAGE_RUN_SETTING},
    {.id = OptionId::Press, .name = "--press", .value = Press, .valueName = "N[:KEY]", .parse = settings::pressValue,
     .group = PaceAndKeys, .repeatable = true, .inSettingsFile = true, .run = RunSetting::Press,
     .help = "Press KEY (default space) right after frame N; repeatable",
     .manual = "Press _KEY_ (default *space*) right after frame _N_. Repeatable.", .page = PAGE_RUN_SETTING},
    {.id = OptionId::Break, .name = "--break", .value = Number, .valueName = "N", .parse = settings::frameNumberValue,
     .group = PaceAndKeys, .repeatable = true, .inSettingsFile = true, .run = RunSetting::Break,
     .help = "A Ctrl-Break right after frame N; repeatable",
     .manual = "A Ctrl-Break right after frame _N_. Repeatable.", .page = PAGE_RUN_SETTING},
    {.id = OptionId::MaxFrames, .name = "--max-frames", .value = Number, .valueName = "N", .parse = settings::frameNumberValue,
     .group = PaceAndKeys, .inSettingsFile = true, .run = RunSetting::MaxFrames,
     .help = "Stop after frame N (exit code 3)",
     .manual = "Stop after frame _N_, with exit code 3.", .page = PAGE_RUN_SETTING},
    {.id = OptionId::Loop, .name = "--loop", .group = PaceAndKeys, .inSettingsFile = true,
     .help = "Play the show again and again, each time on a fresh PC",
     .manual = "Play the show again and again, each time on a fresh PC, until a break, *--max-frames*, a signal or a closed window. "
               "Frame numbers, and the frames of *--press* and *--break*, count on over the whole run; the closing lines are shown "
               "once, at the end."},
    {.id = OptionId::Flicker, .name = "--flicker", .value = Number, .valueName = "SECONDS", .parse = settings::secondsValue,
     .defaultValue = "15", .group = PaceAndKeys, .inSettingsFile = true, .run = RunSetting::Flicker,
     .help = "Press space once the flicker has run SECONDS (in a loop: default 15)",
     .manual = "Press space once the flicker has run _SECONDS_ without a key, counted in frames at the pace in force (70.086 a second "
               "when unpaced). In a loop the default is 15; without one, the flicker waits for a key unless this is given."},

    // --- recording ---
    {.id = OptionId::FrameLog, .name = "--frame-log", .value = File, .valueName = "FILE", .parse = settings::fileNameValue,
     .group = Recording,
     .help = "Write one line per frame: N FORMATION SHA256 (- = standard output)",
     .manual = "Write one line per presented frame: its number, the formation (1–14) that presented it and the SHA-256 of the picture "
               "the viewer saw, as 6-bit red, green and blue per pixel. *-* is standard output (not with *--terminal*, which draws "
               "there); the closing lines then go to standard error, as they do whenever standard output carries an output. Each line "
               "is written whole, so a log that a full disk cuts short ends in a whole line. The same keys give the same log on every "
               "run and every front-end.",
     .page = {PageUse::Switch, "log"}},
    // Read further by the command line (record/record_target.h): what a name records is the recorder's.
    {.id = OptionId::Record, .name = "--record", .value = RecordingFile, .valueName = "FILE", .parse = settings::fileNameValue,
     .group = Recording,
     .help = "Record every frame: .gif, %d.png, .mp4, .webm, .mkv (- = GIF on stdout)",
     .manual = "Record every presented frame; the ending chooses what is made: *.gif* (an animated GIF), a name with one *%d*, *%5d* "
               "or *%05d* ending in *.png* (one PNG per frame, numbered from 1; the folder must exist), *.mp4*, *.webm* or *.mkv* (a "
               "video made by *ffmpeg*(1): H.264, VP9 or lossless FFV1). *-* (or */dev/stdout*) writes a GIF onto standard output "
               "(into a file or a pipe, never onto a terminal); the closing lines then go to standard error. A file recorded again keeps "
               "the permission bits it had; a link is followed to its file, even to one not made yet."},
    {.id = OptionId::Screenshot, .name = "--screenshot", .value = Screenshot, .valueName = "N:FILE",
     .parse = settings::frameAndFileValue, .group = Recording, .repeatable = true,
     .help = "Save frame N as a PNG; repeatable",
     .manual = "Save frame _N_ as an indexed PNG. Repeatable."},
    {.id = OptionId::ScalePng, .name = "--scale-png", .value = Range, .valueName = "K", .parse = settings::wholeValue,
     .limits = {.least = 1, .most = 16}, .defaultValue = "1", .group = Recording, .inSettingsFile = true,
     .help = "Write PNGs K times larger (1-16), 4:3 corrected",
     .manual = "Write PNGs _K_ times larger (1–16), corrected to 4:3: _K_ × 320 by _K_ × 240 pixels."},

    // --- window and screensaver ---
    {.id = OptionId::Scale, .name = "--scale", .value = Range, .valueName = "N", .parse = settings::wholeValue,
     .limits = {.least = 1, .most = 16}, .group = WindowAndScreensaver, .inSettingsFile = true,
     .help = "Open the window N x 320 by N x 240 pixels (1-16)",
     .manual = "Open the window _N_ × 320 by _N_ × 240 pixels (1–16)."},
    {.id = OptionId::Fullscreen, .name = "--fullscreen", .group = WindowAndScreensaver, .inSettingsFile = true,
     .help = "Start the window in fullscreen",
     .manual = "Start the window in fullscreen."},
    {.id = OptionId::IntegerScale, .name = "--integer-scale", .group = WindowAndScreensaver, .inSettingsFile = true,
     .help = "Enlarge the picture by whole multiples only",
     .manual = "Enlarge the picture by whole multiples only."},
    {.id = OptionId::NoAspect, .name = "--no-aspect", .group = WindowAndScreensaver, .inSettingsFile = true,
     .help = "Show square pixels instead of 4:3",
     .manual = "Show square pixels (320 × 200 in shape) instead of 4:3."},
    {.id = OptionId::Crt, .name = "--crt", .group = WindowAndScreensaver, .inSettingsFile = true,
     .help = "Show the picture as a VGA monitor did: two fine scanlines a row",
     .manual = "Show the window (or the screensaver) as a VGA monitor of the time did: each of the 200 screen rows as two thin "
               "scanlines, a fine dark gap after each (bright colours fill it), a little soft across, with a slight glow; colours "
               "keep their average. The scanlines need a picture at least 800 lines tall; a smaller one is only softened. Frame "
               "logs, recordings and screenshots keep the exact picture.",
     .page = PAGE_SWITCH},

    // --- help and version ---
    {.id = OptionId::Help, .name = "--help", .shortName = "-h", .group = HelpAndVersion,
     .help = "Print the options and exit",
     .manual = "Print the options and exit."},
    {.id = OptionId::Version, .name = "--version", .group = HelpAndVersion,
     .help = "Print the version and the licence, and exit",
     .manual = "Print the version and the licence, and exit."},
};
// clang-format on

// The lines of --help that Windows words otherwise: there --root is the
// .scr's full screen and --window-id takes a window handle. Kept beside the
// rows, not in them, so that the rows the page compiles in stay as small.
inline constexpr WindowsHelp WINDOWS_HELP[] = {
    {.id = OptionId::Root, .help = "Be a screensaver over every screen, as verluhe.scr /s is"},
    {.id = OptionId::WindowId, .help = "Be a screensaver in the window whose handle is ID (decimal or 0x...); wins over --root"},
};

// OPTION_COUNT is the number of Version plus one, here 22 + 1 = 23, so this holds only while
// Version is the last enumerator and each id has its row. A new option therefore goes somewhere
// before Version, in the enum and in the rows alike; an id placed after Version would not be
// counted. The check is needed beside the order check below, which looks only at the rows that
// exist and would pass a table whose last row had been left out. The settings file reader sizes
// its list by OPTION_COUNT and indexes it by id, so the two numbers must agree.
static_assert(std::size(OPTION_ROWS) == OPTION_COUNT);

// Each row sits where its id says, so that option(id) is the row itself.
consteval bool rowsInIdOrder()
{
    // Walks the rows by position and compares each position with the id written in the row. The
    // function is consteval, so the walk happens while compiling and costs the program nothing.
    // One row out of place is enough to fail: if the --root row (id 3) were taken out, --window-id
    // with id 4 would move up to position 3, and the walk would stop there. A row given twice
    // fails in the same way, because the second copy carries the id of the position before it.
    for (std::size_t i = 0; i < std::size(OPTION_ROWS); ++i) {
        // The cast is needed because OptionId is a scoped enum, which does not convert to a number
        // by itself. Its enumerators have no numbers written out, so they count up from 0 in the
        // order they are declared, just as array positions do: Window is 0, Fps is 5, Version is
        // 22. A row that forgets its .id gets the value-initialised id, which is 0 and so
        // Window's; that fails here at any position but the first.
        if (static_cast<std::size_t>(OPTION_ROWS[i].id) != i) return false;
    }
    // Reached when no row is out of place, which also rules out duplicates and gaps between the
    // rows. It says nothing about rows absent from the end: a table that stopped after --help
    // would still come out true, and the size check above is what catches that.
    return true;
}
// Several places index by id or by position and look no further. option() turns an id straight
// into an array index with no search and no bounds check, so a swapped pair of rows would silently
// hand out the wrong option, with the wrong parser and limits. readSettingsText() files each
// setting under its option's id, while withCommandLine() reads the same lists by position in the
// table; both mean the same option only as long as this holds. To move an option in --help within
// its group, move its enumerator and its row together.
static_assert(rowsInIdOrder(), "the option table's rows are in the order of OptionId");

}  // namespace rows

}  // namespace options
