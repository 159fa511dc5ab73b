// Recordings: the file names they take, what changed between pictures, the
// GIF's images, tables and delays, PNG scaling, and whole runs recorded and
// read back (giflib, libpng, ffprobe) against the frames of the same run,
// including every way a run can end.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "record/gif_recorder.h"
#include "record/images/gif_frame.h"
#include "record/images/gif_images.h"
#include "record/images/gif_pace.h"
#include "record/output_file.h"
#include "record/png_sequence.h"
#include "record/png_writer.h"
#include "record/record_target.h"
#include "record/recorders.h"
#include "record/screenshot_key.h"
#include "record/video_recorder.h"
#include "record_decode.h"
#include "show_run.h"

using namespace record;
namespace fs = std::filesystem;

namespace {

// The whole-run tests start this program as a child process, while the in-process tests call the
// recorders and helpers directly. Some tests change the folder or empty PATH before starting it,
// so it has to be an absolute path.
const std::string binary = VERLUHE_BINARY;

// The binary goes in front of the arguments, so callers list only what a user would type after the
// program's name. The entries of `environment` have the form NAME=value.
ChildResult verluhe(std::vector<std::string> args, const std::vector<std::string>& environment = {})
{
    args.insert(args.begin(), binary);
    return runChild(args, environment);
}

// Counts newline characters, so a last line without a newline is not counted. A test that expects
// 1 therefore also requires the message to end its line.
std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// `command -v` is built into the shell and exits with 0 only if it finds the tool, so nothing of
// the tool itself runs. The name goes into the shell command unquoted, so pass only plain fixed
// names.
bool toolInstalled(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Collects standard output alone. The exit status is dropped, so a command that fails without
// printing gives the same empty string as one that could not be started; callers must judge by the
// text.
std::string commandOutput(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// The program run as an unprivileged user: as nobody, with a home of its
// own, when the tests run as root (as CI does), who may write anything.
ChildResult verluheUnprivileged(std::vector<std::string> args, const fs::path& home)
{
    args.insert(args.begin(), binary);
    // This goes in front of the binary, so setpriv becomes the program that is started and runs
    // the rest of the list as its command. Clearing the supplementary groups matters as much as
    // the user id: a group kept from root could still grant the access a test expects to be
    // refused.
    if (geteuid() == 0) args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    return runChild(args, {"HOME=" + home.string()});
}

// Runs `attempt` in a child process as an unprivileged user (nobody, when
// the tests run as root) and gives back what it said.
std::string saidUnprivileged(const std::function<std::string()>& attempt)
{
    // The child's answer comes back through a pipe, since a forked child's memory is a copy and a
    // string set there would not reach the parent. Problems in the setup come back as text too, so
    // a comparison with the expected message fails and shows what went wrong.
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string said;
        const passwd* nobody = getpwnam("nobody");
        // The order is fixed: groups first, then the group id, and the user id last. Once setuid
        // has given up root, the process may no longer change its groups. When the tests do not
        // run as root, the short circuit skips all of it and `attempt` runs as the current user.
        if (geteuid() == 0 && (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) {
            said = "cannot become nobody";
        } else {
            said = attempt();
        }
        (void)!write(ends[1], said.data(), said.size());
        // _exit ends the child without running exit handlers or flushing stdio buffers copied from
        // the parent. With a plain return the child would go on through the remaining tests as a
        // second test process.
        _exit(0);
    }
    // The parent must close its own writing end before it reads. The read loop ends at end of
    // file, which comes only when no process holds that end open any more.
    close(ends[1]);
    std::string said;
    char buffer[512];
    // Reads to the end before waiting for the child. In the other order a child with more to say
    // than the pipe holds would block in its write while the parent blocked in waitpid.
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return said;
}

// A folder the unprivileged user may write in, though not the files in it.
void letUnprivilegedWrite(const fs::path& folder)
{
    // Only the folder changes hands; files made in it earlier still belong to root. The user may
    // then create, rename and delete entries there but not write into a read-only file. Without
    // root there is nothing to do, because the folder already belongs to the user running the
    // tests.
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && nobody) {
        // A failed ASSERT returns from this helper only, and the calling test goes on with the
        // failure recorded.
        ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
}

// A key after frame 10 cuts every formation short: a short run that still
// goes through the white palette, a flicker tint and the whole fade-out.
constexpr long SHORT_SHOW_KEY = 10;

// Runs the show in-process with `sink` riding along, and keeps the hash of
// every frame's picture.
std::vector<std::string> recordInProcess(pc::FrameSink& sink, long keyAfter, std::vector<int>* formations = nullptr)
{
    // The probe hands the machine to the sink while the show runs, so the sink and the returned
    // hashes describe the same frames. Entry i of the result belongs to frame i + 1. `formations`,
    // if given, gets one entry per frame and so runs parallel to the hashes.
    RunSetup setup;
    setup.keyScript = pressAfter(keyAfter);
    setup.hashes = true;
    setup.probe = [&](const pc::Pc& machine) { sink.frameShown(machine); };
    const ShowRun run = runShow(setup);
    // finish() must come before a caller reads the file back: a recorder may complete its output
    // only once it knows that no further frame follows.
    sink.finish();
    std::vector<std::string> hashes;
    for (const FrameRecord& frame : run.frames) {
        hashes.push_back(frame.hash);
        if (formations) formations->push_back(frame.formation);
    }
    return hashes;
}

// The frame-log hashes of a lossless video's frames: each 5 x 6 block is one pixel of the screen.
std::vector<std::string> losslessVideoFrames(const std::string& file, const fs::path& scratch)
{
    // ffmpeg shrinks each 1600 x 1200 frame to 320 x 200 by picking single pixels
    // (flags=neighbor). Any smoothing would mix neighbouring blocks and change the hashes. If
    // ffmpeg fails, the result is an empty list, which cannot match a log that holds frames.
    const std::string raw = (scratch / "frames.rgb").string();
    std::vector<std::string> hashes;
    if (std::system(("ffmpeg -v error -i '" + file + "' -vf 'crop=320*5:200*6,scale=320:200:flags=neighbor' -f rawvideo -pix_fmt rgb24 '" +
                     raw + "'")
                        .c_str()) != 0)
        return hashes;
    const std::string frames = readWholeFile(raw);
    // The raw frames go as soon as they are in memory, since callers pass the recording's own
    // folder as scratch and then check that nothing extra is left in it.
    fs::remove(raw);
    // The raw file is frames laid end to end without headers, so frame n starts at n times the
    // image size. The condition leaves out an incomplete frame at the end, which then shows as a
    // wrong count rather than a read past the buffer.
    for (std::size_t at = 0; at + host::RGB_IMAGE_BYTES <= frames.size(); at += host::RGB_IMAGE_BYTES)
        hashes.push_back(hashOfEightBit(reinterpret_cast<const std::uint8_t*>(frames.data()) + at));
    return hashes;
}

// How many frames a video holds, as ffprobe reads them (0: not a video it can read).
std::size_t videoFrameCount(const std::string& file)
{
    // -count_frames has ffprobe decode the stream and count what comes out, so a file whose header
    // promises more than it holds is found out. csv=p=0 leaves the bare number without a section
    // name.
    const std::string count =
        commandOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 '" + file + "'");
    // Output that is empty or does not begin with a digit gives 0, where std::stoul would throw.
    // For a number, stoul stops at the newline after it.
    return count.empty() || !std::isdigit(static_cast<unsigned char>(count[0])) ? 0 : std::stoul(count);
}

// The program's own lines on standard error (a headless run also counts its frames there).
std::vector<std::string> messages(const std::string& err)
{
    std::vector<std::string> found;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        // Comparing with 0 keeps only lines that start with the prefix. A line with "verluhe: "
        // somewhere in its middle is not taken.
        if (line.rfind("verluhe: ", 0) == 0) found.push_back(line);
    }
    return found;
}

// Nothing in the folder but the named files: no temporary file left behind.
void expectOnlyFiles(const fs::path& dir, std::vector<std::string> names)
{
    // Directory order is unspecified, so both lists are sorted before they are compared; `names`
    // is taken by value for that reason. The listing does not go into subfolders: a folder counts
    // as one name.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
}

// Builds a screen from the pixels that matter; the others keep index 0. An offset is row * 320 +
// column, so {5 * 320 + 7, 15} puts palette index 15 at column 7 of row 5.
pc::Vga screenOf(std::initializer_list<std::pair<int, std::uint8_t>> pixels, pc::Palette palette = pc::defaultPalette())
{
    pc::Vga vga;
    vga.dac = palette;
    for (const auto& [offset, index] : pixels) vga.displayMemory[offset] = index;
    return vga;
}

// Returns by value what colourPicture writes into its second argument, so a picture can be made
// inside an expression. A ColourPicture stands for the colours seen, not for the palette indices
// behind them.
ColourPicture pictureOf(const pc::Vga& vga)
{
    ColourPicture picture;
    colourPicture(vga, picture);
    return picture;
}

}  // namespace

// --- file names -------------------------------------------------------------

TEST(RecordTarget, TheEndingChoosesTheRecording)
{
    // Only the last ending decides, in upper or lower case, and folders before the name play no
    // part. Standard output has no ending to go by, whether written as "-" or as /dev/stdout, and
    // is taken as a GIF. `video` stays None for anything that is not a video.
    const struct {
        std::string file;
        RecordKind kind;
        VideoFormat video;
    } cases[] = {
        {"show.gif", RecordKind::Gif, VideoFormat::None},
        {"SHOW.GIF", RecordKind::Gif, VideoFormat::None},
        {"a/b/show.mp4", RecordKind::Video, VideoFormat::Mp4},
        {"show.webm", RecordKind::Video, VideoFormat::Webm},
        {"show.MKV", RecordKind::Video, VideoFormat::Mkv},
        {"frames/%05d.png", RecordKind::PngSequence, VideoFormat::None},
        {"-", RecordKind::Gif, VideoFormat::None},
        {"/dev/stdout", RecordKind::Gif, VideoFormat::None},
    };
    for (const auto& c : cases) {
        const RecordTarget target = recordTarget(c.file);
        EXPECT_EQ(target.kind, c.kind) << c.file;
        EXPECT_EQ(target.video, c.video) << c.file;
    }
}

// The pattern is the user's text with the frame number put into it, so the set of accepted forms
// is kept narrow: a decimal integer with an optional width, padded with zeros or spaces, and %%
// for a percent sign.
TEST(RecordTarget, NumberedNamesTakeExactlyOneIntegerAndNothingElseAfterAPercentSign)
{
    // The width is a minimum and does not cut: %02d with frame 1234 gives all four digits. %3d
    // pads with spaces, so frame 5 becomes "f  5.png". In "100%%-%d.png" the doubled sign becomes
    // one percent sign and does not count as the number.
    const struct {
        std::string file;
        long frame;
        std::string name;
    } good[] = {
        {"frames/%05d.png", 7, "frames/00007.png"}, {"f%d.png", 123, "f123.png"},      {"f%3d.png", 5, "f  5.png"},
        {"f%02d.png", 1234, "f1234.png"},           {"100%%-%d.png", 9, "100%-9.png"},
    };
    for (const auto& c : good) EXPECT_EQ(sequenceFileName(recordTarget(c.file).pattern, c.frame), c.name) << c.file;

    // Each name breaks one rule: another conversion, two numbers, a precision, a length modifier,
    // a width taken from an argument, a flag, an unfinished conversion, no number at all (%%
    // alone), a number in a GIF's name, no .png ending, or an excessive width.
    for (const std::string bad : {"f%s.png", "f%d%d.png", "f%.3d.png", "f%ld.png", "f%*d.png", "f%x.png", "f%n.png", "f%-5d.png", "f%5.png",
                                  "f%.png", "f%%.png", "f%d.gif", "frames/%05d", "f%999d.png"}) {
        EXPECT_THROW(recordTarget(bad), std::invalid_argument) << bad;
    }
    // "show.gif.tmp" is refused because .gif is not its last ending. A refusal is
    // std::invalid_argument, thrown before any output is touched.
    for (const std::string bad : {"show.txt", "show", "show.gif.tmp"}) EXPECT_THROW(recordTarget(bad), std::invalid_argument) << bad;
}

// --- what changed -----------------------------------------------------------

TEST(PictureChange, TheRectangleHoldsEveryPixelWhoseColourChanged)
{
    // Two equal pictures give an empty optional rather than a rectangle of size zero, so callers
    // must test the result before they use it.
    const pc::Vga plain = screenOf({});
    EXPECT_FALSE(changedRectangle(pictureOf(plain), pictureOf(plain)));

    // Offset 5 * 320 + 7 is row 5, column 7, and the rectangle reads left, top, width, height,
    // hence {7, 5, 1, 1}.
    const auto one = changedRectangle(pictureOf(plain), pictureOf(screenOf({{5 * 320 + 7, 15}})));
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, (Rectangle{7, 5, 1, 1}));

    // Offset 319 is the top right corner and 199 * 320 the bottom left one. Only two pixels
    // changed, but the one rectangle that holds both is the whole screen, so a rectangle may
    // contain many unchanged pixels.
    const auto corners = changedRectangle(pictureOf(plain), pictureOf(screenOf({{319, 15}, {199 * 320, 15}})));
    ASSERT_TRUE(corners);
    EXPECT_EQ(*corners, WHOLE_SCREEN);

    // A palette change recolours a pixel whose index stayed.
    const pc::Vga before = screenOf({{10 * 320 + 20, 12}, {30 * 320 + 40, 13}});
    pc::Vga after = before;
    // Only entry 13 changes, so of the two drawn pixels just the one at column 40, row 30 is
    // affected. The pixel of index 12 lies outside the rectangle, which shows that a palette
    // change does not by itself mark the whole screen.
    after.dac[13] = {1, 2, 3};
    const auto recoloured = changedRectangle(pictureOf(before), pictureOf(after));
    ASSERT_TRUE(recoloured);
    EXPECT_EQ(*recoloured, (Rectangle{40, 30, 1, 1}));

    // A new index with the same colour is no change at all.
    pc::Vga sameColour = before;
    // Entry 200 becomes a copy of entry 12 and the pixel moves from 12 to 200. The display memory
    // differs and the picture does not. Comparing indices instead of colours would add an image to
    // the GIF that shows nothing new.
    sameColour.dac[200] = sameColour.dac[12];
    sameColour.displayMemory[10 * 320 + 20] = 200;
    EXPECT_FALSE(changedRectangle(pictureOf(before), pictureOf(sameColour)));
}

// --- the GIF's images -------------------------------------------------------

TEST(GifFrames, TheFirstImageDrawsAllWithOnlyTheColoursOnScreenPlusASpareSlot)
{
    // The frame's pixels are positions in the GIF's colour table, not VGA palette indices. That is
    // why the checks look each one up in fileColours() and compare colours, without relying on the
    // order of the table.
    GifFrameMaker maker;
    const GifFrame first = maker.first(screenOf({{0, 15}, {1, 4}, {2, 15}}));
    EXPECT_EQ(first.area, WHOLE_SCREEN);
    EXPECT_FALSE(first.ownTable);
    EXPECT_EQ(first.transparentIndex, NO_TRANSPARENT_INDEX);
    // Three colours are on screen, because the untouched pixels are black, and the fourth slot is
    // the spare that later images use for transparency. This first image has nothing beneath it to
    // show through, so it declares no transparent index.
    ASSERT_EQ(maker.fileColours().size(), 4u);  // black, white, red and the spare
    EXPECT_EQ(maker.fileColours()[first.pixels[0]], pc::defaultPalette()[15]);
    EXPECT_EQ(maker.fileColours()[first.pixels[1]], pc::defaultPalette()[4]);
    EXPECT_EQ(first.pixels[0], first.pixels[2]);
    EXPECT_EQ(maker.fileColours()[first.pixels[3]], pc::defaultPalette()[0]);
}

// next() is given the picture before, the picture after, the screen behind the second one and the
// area to draw. Within that area a pixel is either drawn in its new colour or marked with the
// transparent index, which leaves the earlier pixel standing.
TEST(GifFrames, UnchangedPixelsAreTransparentAndNewColoursBringATable)
{
    GifFrameMaker maker;
    const pc::Vga start = screenOf({{0, 15}, {1, 4}});
    maker.first(start);
    // Black, white and red take slots 0 to 2 of the file's table, so the spare comes last, at 3.
    const int spare = 3;

    // Same colours as the file's table: no table of its own.
    const pc::Vga moved = screenOf({{1, 15}, {2, 4}});
    // All three pixels of the area change: white to black, red to white, black to red. Each new
    // colour is already in the file's table, so no table is needed, and none of the three may use
    // the spare slot.
    const GifFrame step = maker.next(pictureOf(start), pictureOf(moved), moved, Rectangle{0, 0, 3, 1});
    EXPECT_FALSE(step.ownTable);
    EXPECT_EQ(step.transparentIndex, spare);
    EXPECT_NE(step.pixels[0], spare);  // white became black
    EXPECT_EQ(maker.fileColours()[step.pixels[1]], pc::defaultPalette()[15]);
    EXPECT_EQ(maker.fileColours()[step.pixels[2]], pc::defaultPalette()[4]);

    // The palette turns index 4 into a colour the file's table lacks.
    pc::Vga tinted = moved;
    tinted.dac[4] = {1, 2, 3};
    // The area is a single pixel, so its own table holds just the tint at 0 and the spare at 1.
    // Entries of `pixels` are counted from the area's corner: pixels[0] is column 2 of the screen
    // here.
    const GifFrame tint = maker.next(pictureOf(moved), pictureOf(tinted), tinted, Rectangle{2, 0, 1, 1});
    EXPECT_TRUE(tint.ownTable);
    ASSERT_EQ(tint.ownColours.size(), 2u);  // the tint and the spare
    EXPECT_EQ(tint.ownColours[tint.pixels[0]], (pc::DacColour{1, 2, 3}));
    EXPECT_EQ(tint.transparentIndex, 1);

    // Unchanged pixels inside the rectangle are transparent.
    const GifFrame ends = maker.next(pictureOf(start), pictureOf(moved), moved, Rectangle{0, 0, 320, 1});
    for (int x = 3; x < 320; ++x) ASSERT_EQ(ends.pixels[x], ends.transparentIndex) << x;
}

// A GIF colour table has at most 256 entries. When a picture needs all of them, no entry is free
// to mean transparent, and the maker has to draw each pixel of the area instead.
TEST(GifFrames, TwoHundredFiftySixColoursLeaveNoSpareSlotSoEveryPixelIsDrawn)
{
    pc::Palette rainbow{};
    // The 256 colours must all differ. Red runs through 0 to 63 and green counts the rounds: entry
    // 70 is {6, 1, 9}. Both stay within the DAC's six bits per component.
    for (int i = 0; i < pc::PALETTE_ENTRIES; ++i) rainbow[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 64), 9};
    pc::Vga before;
    before.dac = rainbow;
    pc::Vga after = before;
    // The row is 320 pixels wide and an index has 8 bits, so `after` runs through all 256 indices
    // and then wraps round to repeat the first 64. `before` is one index ahead in each column, so
    // each pixel of the row changes colour.
    for (int x = 0; x < 320; ++x) {
        before.displayMemory[x] = static_cast<std::uint8_t>(x + 1);
        after.displayMemory[x] = static_cast<std::uint8_t>(x);
    }
    GifFrameMaker maker;
    maker.first(before);
    const GifFrame frame = maker.next(pictureOf(before), pictureOf(after), after, Rectangle{0, 0, 320, 1});
    EXPECT_TRUE(frame.ownTable);
    EXPECT_EQ(frame.transparentIndex, NO_TRANSPARENT_INDEX);
    ASSERT_EQ(frame.ownColours.size(), 256u);
    for (int x = 0; x < 320; ++x) ASSERT_EQ(frame.ownColours[frame.pixels[x]], after.dac[after.displayMemory[x]]) << x;
}

// A GIF counts its delays in whole hundredths of a second, while a frame of the show lasts about
// 1.43 of them. The pace therefore remembers what it has given out so far and sets each delay
// against the show's own clock, so that rounding errors do not add up.
TEST(GifPace, DelaysAreAtLeastTwoHundredthsAndCatchUpWithTheShowsClock)
{
    // The second argument of nextGifDelay is the show's frame count at the end of the image, not
    // the number of frames the image lasted. After three images the GIF stands at 6 hundredths;
    // frame 23 is at 32.8, which rounds to 33, so that image gets 33 - 6 = 27.
    GifPace pace = gifPace(host::VGA_REFRESH_RATE);
    // Frame after frame changes: the floor of two hundredths holds, the GIF falls behind.
    EXPECT_EQ(nextGifDelay(pace, 1), 2);  // the show is at 1.43
    EXPECT_EQ(nextGifDelay(pace, 2), 2);  // 2.85
    EXPECT_EQ(nextGifDelay(pace, 3), 2);  // 4.28
    // An image that lasts 20 frames brings the GIF back onto the show's clock.
    EXPECT_EQ(nextGifDelay(pace, 23), 33 - 6);  // 23 frames are 32.8 hundredths
    // `elapsed` is the sum of the delays given out: 2 + 2 + 2 + 27.
    EXPECT_EQ(pace.elapsed, 33);
    // Exact at other paces, and unpaced runs record at the VGA's rate.
    GifPace fifty = gifPace(50);
    // At 50 frames a second a frame lasts exactly two hundredths, so the floor and the clock agree
    // and no debt builds up.
    for (long frame = 1; frame <= 5; ++frame) EXPECT_EQ(nextGifDelay(fifty, frame), 2);
    GifPace unpaced = gifPace(0);
    EXPECT_DOUBLE_EQ(unpaced.hundredthsPerFrame, 100.0 / host::VGA_REFRESH_RATE);
}

// --- PNG --------------------------------------------------------------------

TEST(GifPace, ADelayBeyondTheFieldGoesOnInImagesThatShowNothingNew)
{
    // The delay field of a GIF image has 16 bits, so a longer wait has to be split. MAX_GIF_DELAY
    // + 1 becomes two images with MAX_GIF_DELAY and 1. That last 1 is below the usual floor of two
    // hundredths, but the parts must add up to the whole delay.
    const struct {
        long long delay;
        std::vector<long long> held;
    } cases[] = {
        {2, {2}},
        {MAX_GIF_DELAY, {MAX_GIF_DELAY}},
        {MAX_GIF_DELAY + 1, {MAX_GIF_DELAY, 1}},
        {3 * MAX_GIF_DELAY + 5, {MAX_GIF_DELAY, MAX_GIF_DELAY, MAX_GIF_DELAY, 5}},
    };
    for (const auto& c : cases) {
        GifImage image;
        image.frame.area = Rectangle{10, 20, 3, 2};
        image.frame.pixels = {1, 2, 3, 4, 5, 6};
        image.delay = c.delay;
        const std::vector<GifImage> images = withinDelayField(image);
        std::vector<long long> held;
        for (const GifImage& one : images) held.push_back(one.delay);
        EXPECT_EQ(held, c.held) << c.delay;
        // The real picture comes first and takes the first share of the delay. The images after it
        // are a single transparent pixel, so the picture stays on screen unchanged while they run.
        EXPECT_EQ(images.front().frame.area, image.frame.area);
        for (std::size_t i = 1; i < images.size(); ++i) {
            EXPECT_EQ(images[i].frame.pixels.size(), 1u);
            EXPECT_EQ(images[i].frame.transparentIndex, images[i].frame.pixels[0]) << "shows nothing new";
        }
    }
}

// At scale 1 the picture keeps its 320 x 200 pixels. From scale 2 on it gets the 4:3 shape, 320 x
// 240 times the scale, so 200 rows have to fill 240 * scale rows and cannot always be repeated
// equally often.
TEST(PngScale, RowsRepeatAsEvenlyAsPossibleForFourToThree)
{
    EXPECT_EQ(pngSize(1).width, 320);
    EXPECT_EQ(pngSize(1).height, 200);
    for (int scale = 2; scale <= 16; ++scale) {
        const PngSize size = pngSize(scale);
        EXPECT_EQ(size.width, 320 * scale);
        EXPECT_EQ(size.height, 240 * scale);
        std::vector<int> repeats(pc::SCREEN_HEIGHT);
        int previous = 0;
        for (int row = 0; row < size.height; ++row) {
            const int source = sourceRow(row, size.height);
            // The source row may stay or move on by one, never go back or jump. That keeps the
            // rows in order and rules out leaving one out in the middle.
            ASSERT_GE(source, previous);
            ASSERT_LE(source, previous + 1);
            previous = source;
            ++repeats[source];
        }
        // At scale 2 there are 480 rows for 200, which is 2 each with 80 left over: 80 rows appear
        // three times and 120 twice. At scale 5 there are 1200, exactly 6 each, so there the upper
        // bound allows no extra row.
        const int fewest = size.height / pc::SCREEN_HEIGHT;
        for (int count : repeats) {
            EXPECT_GE(count, fewest) << scale;
            EXPECT_LE(count, fewest + (size.height % pc::SCREEN_HEIGHT ? 1 : 0)) << scale;
        }
    }
}

// The three drawn pixels are the first one, one inside at column 1 of row 1, and the last one, so
// an offset wrong by a row or a column shows at either end. Scale 3 gives 720 rows, where some
// rows appear three times and others four.
TEST(PngWriter, AScaledScreenshotIsIndexedAndShowsEachPixelAsABlock)
{
    const fs::path dir = freshTempDir("record-png");
    pc::Vga vga = screenOf({{0, 15}, {321, 4}, {199 * 320 + 319, 14}});
    // The values cover both ends and the middle of the DAC's range of 0 to 63, so the widening to
    // 8 bits is tested at its limits too.
    vga.dac[14] = {63, 0, 31};
    for (const int scale : {1, 3}) {
        const std::string file = (dir / ("shot" + std::to_string(scale) + ".png")).string();
        writePng(file, vga, scale);
        const DecodedPng png = decodePng(file);
        ASSERT_TRUE(png.valid);
        EXPECT_TRUE(png.indexed);
        EXPECT_EQ(png.paletteEntries, 16) << "the palette ends at the highest entry used, 15";
        const PngSize size = pngSize(scale);
        ASSERT_EQ(png.width, size.width);
        ASSERT_EQ(png.height, size.height);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                // Works backwards from the output pixel to the screen: columns divide evenly by
                // the scale, rows go through sourceRow because their repeats are uneven.
                const pc::DacColour& colour = vga.dac[vga.displayMemory[sourceRow(y, size.height) * 320 + x / scale]];
                const std::uint8_t* pixel = png.rgb.data() + 3 * (y * size.width + x);
                ASSERT_EQ(pixel[0], host::expandIntensity(colour.red)) << x << "," << y;
                ASSERT_EQ(pixel[1], host::expandIntensity(colour.green)) << x << "," << y;
                ASSERT_EQ(pixel[2], host::expandIntensity(colour.blue)) << x << "," << y;
            }
        }
    }
    fs::remove_all(dir);
}

// The palette runs from entry 0 to the highest index used and keeps the unused entries between, so
// pixels keep their VGA indices. Index 199 alone among zeros gives 200 entries, not 2. The pixel
// comparison then shows that cutting the palette lost no colour.
TEST(PngWriter, ThePaletteEndsAtTheHighestEntryThePictureUses)
{
    const fs::path dir = freshTempDir("record-png-palette");
    const struct {
        const char* what;
        pc::Vga vga;
        int entries;
    } cases[] = {
        {"all of entry 0", screenOf({}), 1},
        {"entries 0 and 1", screenOf({{64000 - 1, 1}}), 2},
        {"a high entry alone among zeros", screenOf({{160, 199}}), 200},
        {"the last entry", screenOf({{0, 255}, {1, 3}}), 256},
    };
    for (const auto& c : cases) {
        const std::string file = (dir / "shot.png").string();
        writePng(file, c.vga, 2);
        const DecodedPng png = decodePng(file);
        ASSERT_TRUE(png.valid) << c.what;
        EXPECT_EQ(png.paletteEntries, c.entries) << c.what;
        std::vector<std::uint8_t> expected;
        const PngSize size = pngSize(2);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const host::Rgb8 colour = host::expandColour(c.vga.dac[c.vga.displayMemory[sourceRow(y, size.height) * 320 + x / 2]]);
                expected.insert(expected.end(), {colour.red, colour.green, colour.blue});
            }
        }
        EXPECT_TRUE(png.rgb == expected) << c.what << ": the pixels changed";
    }
    fs::remove_all(dir);
}

// --- whole runs, read back --------------------------------------------------

TEST(ScreenshotKey, TheUserDirsFileIsWhereTheConfigurationIs)
{
    // The arguments are the configuration folder and the home. An empty configuration folder
    // counts as unset and gives way to .config under the home. With neither there is no place to
    // look, and the result is an empty path rather than one relative to the current folder.
    EXPECT_EQ(userDirsFile("/c", "/h"), fs::path("/c/user-dirs.dirs"));
    EXPECT_EQ(userDirsFile("", "/h"), fs::path("/h/.config/user-dirs.dirs"));
    EXPECT_EQ(userDirsFile(nullptr, "/h"), fs::path("/h/.config/user-dirs.dirs"));
    EXPECT_EQ(userDirsFile(nullptr, nullptr), fs::path());
}

// An accepted value stands in double quotes and begins with $HOME/ or with a slash. Blanks before
// the name, a carriage return at the end and a last line without a newline are allowed, and the
// last matching line wins. Anything else gives an empty path, which callers read as "not named
// here".
TEST(ScreenshotKey, TheUserDirsFileNamesThePicturesFolderUnderHomeOrAbsolute)
{
    const struct {
        const char* text;
        const char* home;
        fs::path expected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h", "/h/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Mes images\"\r\n", "/h", "/h/Mes images"},
        {"XDG_PICTURES_DIR=\"/srv/pics\"", "/h", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/a\\\"b\"\n", "/h", "/h/a\"b"},  // a quote kept by its backslash
        {"XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_PICTURES_DIR=\"$HOME/last\"\n", "/h", "/h/last"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/h", ""},           // the home itself: none of its own
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, ""},  // no home to put it under
        {"XDG_PICTURES_DIR=\"relative/Bilder\"\n", "/h", ""},
        {"XDG_PICTURES_DIR=\"${HOME}/Bilder\"\n", "/h", ""},
        {"XDG_PICTURES_DIR=\"~/Bilder\"\n", "/h", ""},
        {"XDG_PICTURES_DIR=$HOME/Bilder\n", "/h", ""},    // unquoted
        {"XDG_PICTURES_DIR=\"$HOME/a\"b\"\n", "/h", ""},  // a quote inside
        {"XDG_PICTURES_DIRS=\"/srv/pics\"\n", "/h", ""},
        {"XDG_MUSIC_DIR=\"/srv/music\"\n", "/h", ""},
        {"", "/h", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(picturesDirNamedIn(c.text, c.home), c.expected) << c.text;
}

// Tries the candidates in order and takes the first that is an existing folder. The file wins over
// the environment: `german` together with `chosen` gives Bilder. A candidate whose folder does not
// exist falls through to the next.
TEST(ScreenshotKey, PicturesGoToTheUserDirsFolderElseTheEnvironmentsElsePicturesElseHome)
{
    const fs::path dir = freshTempDir("screenshot-folders");
    const fs::path home = dir / "home", bare = dir / "bare";
    fs::create_directories(home / "Bilder");
    fs::create_directories(home / "Pictures");
    fs::create_directories(bare);
    fs::create_directories(dir / "chosen");
    fs::create_directories(dir / "a-folder.dirs");
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    const fs::path german = write("german.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const fs::path absolute = write("absolute.dirs", "XDG_PICTURES_DIR=\"" + (dir / "chosen").string() + "\"\n");
    const fs::path gone = write("gone.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    const fs::path strange = write("strange.dirs", "XDG_PICTURES_DIR=\"Bilder\"\n");
    // The first line alone would be accepted. The 9000 characters after it make the file too large
    // to be taken, so the expected folder is Pictures and not Bilder.
    const fs::path large = write("large.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n" + std::string(9000, '#') + "\n");
    // Opening a FIFO for reading normally waits until someone opens it for writing, and here
    // nobody does. A lookup that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.dirs").c_str(), 0600), 0);  // never waited on
    // These strings must outlive the table below, which keeps only the pointers from c_str().
    // Calling string().c_str() inside the table would leave pointers to destroyed temporaries.
    const std::string chosen = (dir / "chosen").string(), missing = (dir / "missing").string();
    const std::string homeText = home.string(), bareText = bare.string();
    const struct {
        fs::path userDirs;
        const char* xdgPicturesDir;
        const char* home;
        fs::path expected;
    } cases[] = {
        {german, chosen.c_str(), homeText.c_str(), home / "Bilder"},
        {absolute, nullptr, homeText.c_str(), dir / "chosen"},
        {gone, nullptr, homeText.c_str(), home / "Pictures"},  // names a folder that is not there
        {gone, chosen.c_str(), homeText.c_str(), dir / "chosen"},
        {strange, nullptr, homeText.c_str(), home / "Pictures"},
        {large, nullptr, homeText.c_str(), home / "Pictures"},
        {dir / "pipe.dirs", nullptr, homeText.c_str(), home / "Pictures"},
        {dir / "a-folder.dirs", nullptr, homeText.c_str(), home / "Pictures"},
        {dir / "none.dirs", chosen.c_str(), homeText.c_str(), dir / "chosen"},
        {{}, chosen.c_str(), homeText.c_str(), dir / "chosen"},
        {{}, nullptr, homeText.c_str(), home / "Pictures"},
        {{}, "", homeText.c_str(), home / "Pictures"},
        {{}, missing.c_str(), homeText.c_str(), home / "Pictures"},
        {german, nullptr, bareText.c_str(), bare},  // the home, never the current folder
        {{}, nullptr, bareText.c_str(), bare},
        {{}, nullptr, missing.c_str(), fs::path()},
        {{}, nullptr, nullptr, fs::path()},
    };
    // With the home `bare` there is neither a Bilder nor a Pictures folder, so the home itself is
    // the answer. If the home does not exist or is unset, the path is empty.
    for (const auto& c : cases) {
        EXPECT_EQ(picturesFolder(c.userDirs, c.xdgPicturesDir, c.home), c.expected)
            << c.userDirs << " " << (c.xdgPicturesDir ? c.xdgPicturesDir : "unset") << " " << (c.home ? c.home : "unset");
    }
    fs::remove_all(dir);
}

// The name is verluhe-, the frame and .png, with -2, -3 and so on added when it is taken. Both
// ways of claiming a name have to find the taken ones without overwriting them, so the same steps
// run once for each.
TEST(ScreenshotKey, AScreenshotNeverReplacesAFileAndAppearsOnlyWhole)
{
    // Where the folder has hard links, and where it has none (FAT): the same names.
    for (const os::NoReplace how : {os::NoReplace::ByLink, os::NoReplace::ByExclusiveCreation}) {
        const std::string what = how == os::NoReplace::ByLink ? "by link" : "by exclusive creation";
        const fs::path dir = freshTempDir("screenshot-names");
        pc::Vga vga;
        pc::switchMode(vga, pc::MODE_GRAPHICS);
        vga.displayMemory[0] = 4;
        {
            std::ofstream(dir / "verluhe-229.png") << "someone's own picture";
        }
        // verluhe-229.png is someone else's file, so the first picture of frame 229 gets -2 and
        // the second -3. Frame 230 has its plain name free and gets no number.
        EXPECT_EQ(keepScreenshot(vga, 229, 2, dir, how), dir / "verluhe-229-2.png") << what;
        EXPECT_EQ(keepScreenshot(vga, 229, 2, dir, how), dir / "verluhe-229-3.png") << what;
        EXPECT_EQ(keepScreenshot(vga, 230, 2, dir, how), dir / "verluhe-230.png") << what;
        EXPECT_EQ(readWholeFile(dir / "verluhe-229.png"), "someone's own picture") << what;
        const DecodedPng kept = decodePng((dir / "verluhe-229-2.png").string());
        EXPECT_TRUE(kept.valid && kept.indexed) << what;
        EXPECT_EQ(kept.width, 640);
        EXPECT_EQ(kept.height, 480);
        // The four entries are the foreign file, the two pictures of frame 229 and the one of
        // frame 230. A temporary file left behind would be a fifth.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4) << what << ": nothing half-made is left";
        try {
            // The message names the folder as the caller gave it and ends with the system's
            // reason, without the name of a temporary file.
            keepScreenshot(vga, 1, 2, dir / "missing", how);
            ADD_FAILURE() << "a missing folder took a picture";
        } catch (const std::runtime_error& fault) {
            EXPECT_EQ(std::string(fault.what()),
                      "cannot write a screenshot in " + (dir / "missing").string() + ": No such file or directory");
        }
        fs::remove_all(dir);
    }
}

// Each link points at the same notes file, so a write that went through any one of them would
// change its text. keepScreenshot runs in this very process, so getpid() gives the number it would
// use for a temporary name.
TEST(ScreenshotKey, LinksPlantedInThePicturesFolderAreNeverFollowed)
{
    const fs::path dir = freshTempDir("screenshot-planted");
    const fs::path victim = dir / "notes.txt";
    std::ofstream(victim) << "the user's own notes";
    // At every name the picture might be written under first, and at the name it would take.
    const std::string pid = std::to_string(getpid());
    fs::create_symlink(victim, dir / (".verluhe-" + pid + "-77.png"));
    for (int n = 0; n < 20; ++n) fs::create_symlink(victim, dir / (".verluhe-77.png.verluhe-" + pid + "-" + std::to_string(n)));
    fs::create_symlink(victim, dir / "verluhe-77.png");
    pc::Vga vga;
    pc::switchMode(vga, pc::MODE_GRAPHICS);
    const fs::path kept = keepScreenshot(vga, 77, 2, dir);
    // The link at verluhe-77.png counts as a taken name although it is no picture, so the
    // screenshot moves on to -2.
    EXPECT_EQ(kept, dir / "verluhe-77-2.png");
    EXPECT_EQ(readWholeFile(victim), "the user's own notes");
    EXPECT_FALSE(fs::is_symlink(kept));
    // A count of 1 means that no temporary name still refers to the picture and that it was not
    // made as a second name for the notes.
    EXPECT_EQ(fs::hard_link_count(kept), 1u) << "the picture is no second name of anything";
    EXPECT_TRUE(decodePng(kept.string()).valid);
    int links = 0;
    // symlink_status looks at the entry itself and does not follow it. The expected 22 are the one
    // link at the plain temporary name, the 20 numbered ones and the one at the final name, so
    // none was removed or replaced.
    for (const auto& entry : fs::directory_iterator(dir)) links += fs::is_symlink(entry.symlink_status());
    EXPECT_EQ(links, 22);
    fs::remove_all(dir);
}

// Records a whole show in-process and compares the decoded GIF with the frame hashes of the same
// run. A frame equal to the one before gets no image of its own, only a longer delay, so the log
// is reduced with withoutRepeats before the comparison.
TEST(GifRecording, EveryFrameOfTheWholeShowIsInTheFileAtTheShowsPace)
{
    const fs::path dir = freshTempDir("record-gif");
    const std::string file = (dir / "show.gif").string();
    std::vector<int> formations;
    std::vector<std::string> frames;
    {
        // The recorder's scope ends before the file is decoded, so nothing it holds open or still
        // has to write can affect what is read back.
        GifRecorder recorder(file, host::VGA_REFRESH_RATE);
        frames = recordInProcess(recorder, 477, &formations);
    }
    ASSERT_EQ(frames.size(), 507u);
    const DecodedGif gif = decodeGif(file);
    ASSERT_TRUE(gif.valid) << gif.error;
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.hashes, withoutRepeats(frames));  // every picture, in order, none extra

    // The white palette, the flicker tints and the fade-out bring colours of their own.
    std::size_t image = 0;
    bool ownTableLate = false;
    for (std::size_t frame = 1; frame < frames.size(); ++frame) {
        if (frames[frame] == frames[frame - 1]) continue;
        ++image;
        if (formations[frame] >= 12 && gif.ownTables[image]) ownTableLate = true;
        // Image 0 is left out because the loop starts at the second frame: the first image draws
        // the whole screen and has no transparent index.
        EXPECT_NE(gif.transparentIndices[image], NO_TRANSPARENT_COLOR) << image;
    }
    EXPECT_TRUE(ownTableLate);

    long total = 0;
    for (int delay : gif.delays) {
        EXPECT_GE(delay, MIN_GIF_DELAY);
        total += delay;
    }
    // 507 frames at 100 / 70.086 hundredths each are about 723. The total may fall short of that
    // by at most one hundredth for rounding. It may run longer, because a row of changing frames
    // is held to two hundredths each, but not beyond 1014.
    const double showHundredths = 507 * 100.0 / host::VGA_REFRESH_RATE;
    EXPECT_GE(total, showHundredths - 1);
    EXPECT_LE(total, 2 * 507);  // never slower than two hundredths a frame
    fs::remove_all(dir);
}

// The recorder takes the pattern as text and in its parsed form, and writes at scale 1. Files are
// numbered from 1 while the hashes start at 0, so f001.png belongs to frames[0].
TEST(PngRecording, ANumberedPngPerFrameHoldsThatFramesPicture)
{
    const fs::path dir = freshTempDir("record-sequence");
    const std::string pattern = (dir / "f%03d.png").string();
    PngSequenceRecorder recorder(pattern, recordTarget(pattern).pattern, 1);
    const std::vector<std::string> frames = recordInProcess(recorder, SHORT_SHOW_KEY);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%03zu.png", i + 1);
        const DecodedPng png = decodePng((dir / name).string());
        ASSERT_TRUE(png.valid) << name;
        EXPECT_TRUE(png.indexed) << name;
        // At scale 1 the PNG has exactly one pixel for each byte of display memory. hashOfEightBit
        // takes only a pointer, so the size must be established before the hash is taken.
        ASSERT_EQ(png.width * png.height, pc::DISPLAY_BYTES);
        EXPECT_EQ(hashOfEightBit(png.rgb.data()), frames[i]) << name;
    }
    EXPECT_FALSE(fs::exists(dir / ("f" + std::to_string(frames.size() + 1) + ".png")));
    fs::remove_all(dir);
}

// A recording only watches: the same show with and without one must give the same log byte for
// byte. The two runs differ in nothing but the recording, the screenshot and the log's name.
TEST(Recording, TheFrameLogIsTheSameWithARecording)
{
    const fs::path dir = freshTempDir("record-log");
    const std::string plain = (dir / "plain.log").string(), recorded = (dir / "recorded.log").string();
    ASSERT_EQ(verluhe({"--headless", "--press", "477", "--frame-log", plain}).exitCode, 0);
    const ChildResult run = verluhe({"--headless", "--press", "477", "--frame-log", recorded, "--record", (dir / "show.gif").string(),
                                     "--screenshot", "450:" + (dir / "shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readWholeFile(plain), readWholeFile(recorded));
    const std::vector<std::string> frames = frameLogHashes(recorded);
    EXPECT_EQ(decodeGif((dir / "show.gif").string()).hashes, withoutRepeats(frames));
    const DecodedPng shot = decodePng((dir / "shot.png").string());
    ASSERT_TRUE(shot.valid);
    // Screenshots number frames from 1, so the picture asked for with 450 is entry 449 of the log.
    EXPECT_EQ(hashOfEightBit(shot.rgb.data()), frames[449]);
    fs::remove_all(dir);
}

TEST(Recording, ALoopedRecordingHoldsEveryRound)
{
    // Three rounds of 537 frames and a part of the fourth, the flicker ended by the host after 70.
    const fs::path dir = freshTempDir("record-loop");
    const std::string log = (dir / "frames.log").string();
    const ChildResult run = verluhe({"--headless", "--loop", "--flicker", "1", "--max-frames", "1700", "--frame-log", log, "--record",
                                     (dir / "show.gif").string(), "--screenshot", "1100:" + (dir / "shot.png").string()});
    // Exit code 3 is the expected end here: --loop goes on without end, and --max-frames is what
    // stops the run.
    ASSERT_EQ(run.exitCode, 3) << run.err;
    const std::vector<std::string> frames = frameLogHashes(log);
    ASSERT_EQ(frames.size(), 1700u);
    const DecodedGif gif = decodeGif((dir / "show.gif").string());
    ASSERT_TRUE(gif.valid) << gif.error;
    EXPECT_EQ(gif.hashes, withoutRepeats(frames));
    const DecodedPng shot = decodePng((dir / "shot.png").string());
    ASSERT_TRUE(shot.valid);
    EXPECT_EQ(hashOfEightBit(shot.rgb.data()), frames[1100 - 1]);
    // Index 1099 minus two rounds of 537 is 25, the 26th frame of the first round. That the two
    // agree shows that a new round begins from the same state as the first.
    EXPECT_EQ(frames[1100 - 1], frames[1100 - 1 - 2 * 537]) << "frame 1100 is the third round's 26th";
    fs::remove_all(dir);
}

TEST(Recording, EveryWayOutLeavesEachKindOfRecordingWholeWithEveryFrameSoFar)
{
    // Every signal that ends a run ends it mid-show, at the VGA's pace; an
    // interrupt is a break, each of the others ends the process by itself.
    const struct {
        std::string name;
        std::vector<std::string> args;
        int signal;
        int exitCode;
        int endingSignal;
    } ways[] = {
        {"normal end", {"--press", "30"}, 0, 0, 0},
        {"max frames", {"--max-frames", "45"}, 0, 3, 0},
        {"break", {"--break", "25"}, 0, 255, 0},
        {"SIGINT", {"--fps", "70"}, SIGINT, 255, 0},
        {"SIGTERM", {"--fps", "70"}, SIGTERM, 128 + SIGTERM, SIGTERM},
        {"SIGHUP", {"--fps", "70"}, SIGHUP, 128 + SIGHUP, SIGHUP},
        {"SIGQUIT", {"--fps", "70"}, SIGQUIT, 128 + SIGQUIT, SIGQUIT},
        {"SIGUSR1", {"--fps", "70"}, SIGUSR1, 128 + SIGUSR1, SIGUSR1},
        {"SIGUSR2", {"--fps", "70"}, SIGUSR2, 128 + SIGUSR2, SIGUSR2},
        {"SIGALRM", {"--fps", "70"}, SIGALRM, 128 + SIGALRM, SIGALRM},
        {"SIGXCPU", {"--fps", "70"}, SIGXCPU, 128 + SIGXCPU, SIGXCPU},
        {"SIGVTALRM", {"--fps", "70"}, SIGVTALRM, 128 + SIGVTALRM, SIGVTALRM},
        {"SIGPROF", {"--fps", "70"}, SIGPROF, 128 + SIGPROF, SIGPROF},
    };
    // Four kinds of recording and 13 ways to end make 52 runs, each in a fresh folder. What can be
    // checked depends on the kind: GIF, PNG and the lossless video are compared picture by
    // picture, the MP4 only by its number of frames.
    enum class Kind { Gif, PngSequence, LosslessVideo, Mp4 };
    const struct {
        Kind kind;
        std::string file;
    } kinds[] = {
        {Kind::Gif, "show.gif"},
        {Kind::PngSequence, "f%04d.png"},
        {Kind::LosslessVideo, "show.mkv"},
        {Kind::Mp4, "show.mp4"},
    };
    // Both tools are needed, as one makes the videos and the other counts their frames. Without
    // them the GIF and PNG runs still take place, so the test is not skipped as a whole.
    const bool withFfmpeg = toolInstalled("ffmpeg") && toolInstalled("ffprobe");
    if (!withFfmpeg) std::fprintf(stderr, "ffmpeg is not installed: the videos are not tried\n");
    for (const auto& kind : kinds) {
        const bool video = kind.kind == Kind::LosslessVideo || kind.kind == Kind::Mp4;
        if (video && !withFfmpeg) continue;
        for (const auto& way : ways) {
            const std::string what = way.name + ", " + kind.file;
            const fs::path dir = freshTempDir("record-ways");
            const std::string file = (dir / kind.file).string(), log = (dir / "frames.log").string();
            std::vector<std::string> args = {binary, "--headless", "--record", file, "--frame-log", log};
            args.insert(args.end(), way.args.begin(), way.args.end());
            Child child(args);
            if (way.signal) {
                // Once the show is under way (its handlers are in place by then).
                ASSERT_TRUE(pollUntil([&] { return frameLogHashes(log).size() >= 20; }, std::chrono::seconds(20))) << what;
                child.signal(way.signal);
            }
            // The wait has a limit, so a program that ignores its signal or hangs while completing
            // the recording fails the test and does not stop the whole suite.
            const ChildResult result = waitAtMost(child, std::chrono::seconds(60));
            EXPECT_EQ(result.exitCode, way.exitCode) << what << ": " << result.err;
            EXPECT_EQ(result.signal, way.endingSignal) << what;
            EXPECT_EQ(result.err.find("not made"), std::string::npos) << what << ": " << result.err;
            const std::vector<std::string> frames = frameLogHashes(log);
            EXPECT_GE(frames.size(), 20u) << what;
            std::vector<std::string> files = {"frames.log"};
            switch (kind.kind) {
            case Kind::Gif: {
                const DecodedGif decoded = decodeGif(file);
                EXPECT_TRUE(decoded.valid) << what << ": " << decoded.error;
                EXPECT_EQ(decoded.hashes, withoutRepeats(frames)) << what;
                files.push_back(kind.file);
                break;
            }
            case Kind::PngSequence:
                for (std::size_t i = 0; i < frames.size(); ++i) {
                    char name[32];
                    std::snprintf(name, sizeof name, "f%04zu.png", i + 1);
                    const DecodedPng png = decodePng((dir / name).string());
                    EXPECT_TRUE(png.valid) << what << ": " << name;
                    // Only a PNG that could be decoded has pixels to hash. The guard lets the loop
                    // go on to the remaining files after a bad one.
                    if (png.valid) {
                        EXPECT_EQ(hashOfEightBit(png.rgb.data()), frames[i]) << what << ": " << name;
                    }
                    files.push_back(name);
                }
                break;
            case Kind::LosslessVideo:
                EXPECT_EQ(losslessVideoFrames(file, dir), frames) << what;
                files.push_back(kind.file);
                break;
            case Kind::Mp4:
                // H.264 in yuv420p does not keep exact colours, so the frames cannot be matched by
                // hash. Their number still shows whether the last frames reached the file before
                // the run ended.
                EXPECT_EQ(videoFrameCount(file), frames.size()) << what;
                files.push_back(kind.file);
                break;
            }
            expectOnlyFiles(dir, files);  // no temporary file left
            fs::remove_all(dir);
        }
    }
}

// A screenshot asked for beyond the last frame turns the outcome into exit code 1, even where the
// run would otherwise end with 0 or, at the frame bound, with 3. The GIF, the log and the
// screenshot that was reached in time are still complete.
TEST(Recording, AScreenshotWhoseFrameNeverCameFailsTheRunAndWhatWasRecordedStays)
{
    const fs::path dir = freshTempDir("record-late");
    const std::string late = (dir / "late.png").string(), later = (dir / "later.png").string(), early = (dir / "early.png").string();
    const std::string gif = (dir / "show.gif").string(), log = (dir / "frames.log").string();
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> messages;
    } cases[] = {
        {"after the show's end",
         {"--press", "477", "--screenshot", "100000:" + late},
         {"verluhe: screenshot " + late + " (frame 100000) not written: the run ended after 507 frames"}},
        {"after the frame bound",
         {"--max-frames", "5", "--screenshot", "9:" + late, "--screenshot", "12:" + later},
         {"verluhe: screenshots " + late + " (frame 9), " + later + " (frame 12) not written: the run ended after 5 frames",
          "verluhe: stopped after 5 frames"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--record", gif, "--frame-log", log, "--screenshot", "3:" + early};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult result = verluhe(args);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        std::vector<std::string> messages;
        std::istringstream lines(result.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("verluhe: ", 0) == 0) messages.push_back(line);
        }
        EXPECT_EQ(messages, c.messages) << c.what;
        EXPECT_FALSE(fs::exists(late)) << c.what;
        const std::vector<std::string> frames = frameLogHashes(log);
        EXPECT_EQ(decodeGif(gif).hashes, withoutRepeats(frames)) << c.what;
        const DecodedPng shot = decodePng(early);
        ASSERT_TRUE(shot.valid) << c.what;
        // Frame 3 is index 2. at() throws if the log is shorter than that, where [] would read
        // past its end.
        EXPECT_EQ(hashOfEightBit(shot.rgb.data()), frames.at(2)) << c.what;
        // The next case writes to the same path. Without the removal its check could pass on the
        // picture left from this one.
        fs::remove(early);
    }
    fs::remove_all(dir);
}

// --- outputs that cannot be written -------------------------------------------

TEST(Recording, AnOutputThatCannotBeWrittenIsReportedInOneLineBeforeTheShow)
{
    // The refusals are tested as an unprivileged user, because root may write regardless of
    // permission bits and would find nothing refused in the locked places.
    const fs::path dir = freshTempDir("record-unwritable");
    fs::create_directories(dir / "home");
    letUnprivilegedWrite(dir / "home");
    std::ofstream(dir / "plain-file") << "x";
    fs::create_directories(dir / "locked");
    chmod((dir / "locked").c_str(), 0555);
    // Files the user may not write, in a folder where they could replace them.
    fs::create_directories(dir / "read-only");
    // f0001.png is the first file that the pattern f%04d.png would write, so a numbered recording
    // meets a read-only file here as well.
    for (const std::string name : {"show.gif", "f0001.png", "show.mp4", "shot.png"}) {
        std::ofstream(dir / "read-only" / name) << "kept";
        chmod((dir / "read-only" / name).c_str(), 0444);
    }
    letUnprivilegedWrite(dir / "read-only");
    const std::vector<std::string> places = {(dir / "no-such-folder").string(), (dir / "plain-file").string(), (dir / "locked").string(),
                                             (dir / "read-only").string()};
    for (const std::string& place : places) {
        for (const std::string name : {"show.gif", "f%04d.png", "show.mp4"}) {
            const std::string file = place + "/" + name;
            for (const bool screenshot : {false, true}) {
                // The screenshot's path does not depend on `name`, so one run for each place is
                // enough.
                if (screenshot && name != "show.gif") continue;
                const std::string shot = place + "/shot.png";
                const ChildResult result =
                    verluheUnprivileged(screenshot ? std::vector<std::string>{"--headless", "--press", "477", "--screenshot", "3:" + shot}
                                                   : std::vector<std::string>{"--headless", "--press", "477", "--record", file},
                                        dir / "home");
                EXPECT_EQ(result.exitCode, 1) << file;
                // A headless run also counts its frames on standard error. Exactly one line
                // therefore means that the error was reported and that no frame was counted.
                EXPECT_EQ(lineCount(result.err), 1u) << result.err;
                // For numbered PNGs the message has to contain the pattern as the user typed it,
                // not the name of the first file.
                EXPECT_NE(result.err.find(screenshot ? shot : file), std::string::npos) << result.err;
                EXPECT_TRUE(result.out.empty()) << file;  // the show never started
            }
        }
    }
    // The user owns this folder and could replace its files by renaming others over them. Their
    // unchanged content shows that a file's own write permission is respected and not only the
    // folder's.
    for (const auto& entry : fs::directory_iterator(dir / "read-only")) EXPECT_EQ(readWholeFile(entry.path()), "kept") << entry.path();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "read-only"), fs::directory_iterator()), 4) << "nothing left beside them";
    for (const std::string bad : {"show.txt", "f%s.png", "f%d%d.png"}) {
        const ChildResult result = verluhe({"--headless", "--press", "477", "--record", (dir / bad).string()});
        // A name that no recording can have is found while the command line is read, so it gives 2
        // and names the option. An output that cannot be opened gives 1 and names the file.
        EXPECT_EQ(result.exitCode, 2) << bad;  // a usage error
        EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        EXPECT_NE(result.err.find("--record"), std::string::npos) << result.err;
    }
    chmod((dir / "locked").c_str(), 0755);
    fs::remove_all(dir);
}

// Every output that cannot be written beside every kind of recording that
// was there before: the run says so in one line before the show, and
// leaves each earlier file byte for byte as it was, with nothing beside it.
TEST(Recording, AnOutputThatCannotBeWrittenLeavesEveryEarlierRecordingAsItWas)
{
    const fs::path dir = freshTempDir("record-unwritable-beside");
    // A file name on Linux may have 255 bytes at most, so 256 characters are too many even before
    // the ending is added.
    const std::string longName(256, 'n');
    const struct {
        const char* what;
        std::vector<std::string> args;  // relative to the run's folder
        const char* shown;              // how the line names it
    } unwritable[] = {
        {"a frame log in no folder", {"--frame-log", "/nonexistent/fl"}, "/nonexistent/fl"},
        {"a frame log that is a folder", {"--frame-log", "sub"}, "sub"},
        {"a frame log onto a socket", {"--frame-log", "socket"}, "socket"},
        {"a frame log's name too long", {"--frame-log", longName + ".log"}, "File name too long"},
        {"a screenshot in no folder", {"--screenshot", "2:/nonexistent/s.png"}, "/nonexistent/s.png"},
        {"a screenshot's name too long", {"--screenshot", "2:" + longName + ".png"}, "File name too long"},
        {"a GIF in no folder", {"--record", "/nonexistent/r.gif"}, "/nonexistent/r.gif"},
        {"a GIF's name too long", {"--record", longName + ".gif"}, "File name too long"},
        {"numbered PNGs' name too long", {"--record", longName + "%d.png"}, "File name too long"},
        {"numbered PNGs in no folder", {"--record", "/nonexistent/%03d.png"}, "/nonexistent/%03d.png"},
    };
    const bool ffmpeg = toolInstalled("ffmpeg");
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* file;  // the earlier recording, which must stay
    } earlier[] = {
        {"a GIF", {"--record", "old.gif"}, "old.gif"},
        {"a video", {"--record", "old.mkv"}, "old.mkv"},
        {"numbered PNGs", {"--record", "seq/%03d.png"}, "seq/001.png"},
        {"a screenshot", {"--screenshot", "1:shot.png"}, "shot.png"},
        {"a scaled screenshot", {"--scale-png", "2", "--screenshot", "3:big.png"}, "big.png"},
        {"a frame log", {"--frame-log", "old.log"}, "old.log"},
    };
    // The names expected after each run, already in sorted order. Any temporary file would add an
    // entry and make the comparison fail.
    const std::vector<std::string> before = {"big.png", "old.gif", "old.log", "old.mkv", "seq", "shot.png", "socket", "sub"};
    for (const auto& kept : earlier) {
        if (std::string(kept.what) == "a video" && !ffmpeg) continue;
        for (const auto& bad : unwritable) {
            const std::string& option = bad.args.front();
            // kept.args ends with an option and its value, so the element before the last is the
            // option; for the scaled screenshot that is --screenshot and not --scale-png. --record
            // and --frame-log may be given only once, so a pair that needs one of them twice is
            // left out. Screenshots may repeat.
            if (option != "--screenshot" && option == kept.args[kept.args.size() - 2]) continue;  // given once
            SCOPED_TRACE(std::string(bad.what) + " beside " + kept.what);
            // Each pair starts from a folder built anew, so a file damaged by one pair cannot
            // spoil the checks of the next.
            fs::remove_all(dir);
            fs::create_directories(dir / "seq");
            fs::create_directories(dir / "sub");
            for (const std::string name : {"old.gif", "old.mkv", "seq/001.png", "shot.png", "big.png", "old.log"}) {
                std::ofstream(dir / name) << "the earlier " << name;
            }
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string socketPath = (dir / "socket").string();
            // A socket's path must fit the fixed array in sockaddr_un. The comparison is strict,
            // so at least one byte of the zeroed structure remains after the copy and ends the
            // path. A long temporary folder fails here with a clear reason.
            ASSERT_LT(socketPath.size(), sizeof address.sun_path);
            std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
            // bind is what creates the entry named "socket" in the folder. No listen follows; the
            // test needs only something at that name that is not a regular file.
            ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

            // The first argument after the script becomes $0, here the folder, and the rest are
            // "$@", the program with its arguments. The file names in the tables are relative,
            // hence the cd. exec replaces the shell, so the exit code and the output are the
            // program's own.
            std::vector<std::string> args = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir.string(), binary, "--headless",
                                             "--press", "477"};
            args.insert(args.end(), kept.args.begin(), kept.args.end());
            args.insert(args.end(), bad.args.begin(), bad.args.end());
            const ChildResult result = runChild(args);
            ::close(listener);
            EXPECT_EQ(result.exitCode, 1) << result.err;
            EXPECT_EQ(lineCount(result.err), 1u) << result.err;
            EXPECT_NE(result.err.find(bad.shown), std::string::npos) << result.err;
            EXPECT_TRUE(result.out.empty()) << "the show started";
            EXPECT_EQ(readWholeFile(dir / kept.file), "the earlier " + std::string(kept.file));
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, before) << "nothing left beside them";
            // seq still holds only 001.png: a numbered recording that was refused has not begun a
            // file of its own.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir / "seq"), fs::directory_iterator()), 1);
            EXPECT_TRUE(fs::is_empty(dir / "sub"));
        }
    }
    fs::remove_all(dir);
}

// A run that ends before its first frame (here, with no memory for its
// frames) has nothing to record: every earlier recording stays as it was.
TEST(Recording, ARunThatShowsNoFrameLeavesEveryEarlierRecordingAsItWas)
{
    const fs::path dir = freshTempDir("record-no-frame");
    std::vector<std::string> names = {"old.gif", "old.mp4", "old.mkv", "old.webm"};
    // The GIF stands first in the list, so shrinking it to one entry leaves just the recording
    // that needs no ffmpeg.
    if (!toolInstalled("ffmpeg")) names.resize(1);
    for (const std::string& name : names) {
        std::ofstream(dir / name) << "the earlier " << name;
        const ChildResult result =
            verluhe({"--headless", "--press", "477", "--record", (dir / name).string()}, {"VERLUHE_HEAP_BYTES=1000"});
        EXPECT_EQ(result.exitCode, 203) << result.err;
        EXPECT_EQ(readWholeFile(dir / name), "the earlier " + name);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "nothing beside " << name;
        fs::remove(dir / name);
    }
    fs::remove_all(dir);
}

// --- files being written ------------------------------------------------------

TEST(FileBeingWritten, TheTargetChangesOnlyWhenTheFileIsComplete)
{
    // The life of a FileBeingWritten is: construct, open(), write, fclose, complete(). If it is
    // destroyed without complete(), the target keeps its old content and the temporary file goes.
    // Both endings run against the same target, which is set back to "before" each time.
    const fs::path dir = freshTempDir("record-being-written");
    const fs::path target = dir / "show.gif";
    const auto entries = [&] { return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{})); };
    for (const bool completed : {true, false}) {
        std::ofstream(target) << "before";
        {
            FileBeingWritten file(target.string(), "GIF");
            EXPECT_NE(file.path(), target.string());
            // The temporary file lies in the target's own folder. A rename replaces a file in one
            // step only within one file system, which a general temporary folder could not
            // promise.
            EXPECT_EQ(fs::path(file.path()).parent_path(), dir);
            std::FILE* out = file.open();
            std::fputs("after", out);
            std::fclose(out);
            // The stream is closed by now and the new content written in full, yet the target
            // still has its old text: closing the stream is not what makes the change.
            EXPECT_EQ(readWholeFile(target), "before");
            if (completed) file.complete();
        }  // dropped uncompleted: removed
        EXPECT_EQ(readWholeFile(target), completed ? "after" : "before");
        EXPECT_EQ(entries(), 1);
    }

    // A link is followed: the file it points at is replaced, the link stays.
    const fs::path link = dir / "link.gif";
    fs::create_symlink(target, link);
    {
        FileBeingWritten file(link.string(), "GIF");
        std::FILE* out = file.open();
        std::fputs("through the link", out);
        std::fclose(out);
        file.complete();
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readWholeFile(target), "through the link");

    // A device is written as it is.
    EXPECT_EQ(FileBeingWritten("/dev/null", "GIF").path(), "/dev/null");
    fs::remove_all(dir);
}

// A recording made again keeps the permission bits of the file it replaces,
// and a link the user names leads to its file even when that file is not
// there yet; a link that leads into no folder is refused, and stays a link.
TEST(Recording, ARecordingMadeAgainKeepsItsBitsAndALinkLeadsToItsFile)
{
    const fs::path dir = freshTempDir("record-bits");
    fs::create_directories(dir / "seq");
    fs::create_directories(dir / "later");
    // Each file has different bits, and none has the common 0644, so bits that came from the umask
    // or from a fixed default would not match all three.
    const struct {
        const char* file;
        mode_t bits;
    } files[] = {{"private.gif", 0600}, {"shared.png", 0640}, {"seq/002.png", 0604}};
    for (const auto& f : files) {
        std::ofstream(dir / f.file) << "earlier";
        ASSERT_EQ(chmod((dir / f.file).c_str(), f.bits), 0);
    }
    // The link's target is relative, so it leads from the link's own folder to later/new.png. That
    // file does not exist yet, but its folder does, and that is enough for the recording to be
    // made there.
    fs::create_symlink("later/new.png", dir / "dangling.png");
    const ChildResult result = verluhe({"--headless", "--max-frames", "4", "--record", (dir / "private.gif").string(), "--screenshot",
                                        "2:" + (dir / "shared.png").string(), "--screenshot", "3:" + (dir / "dangling.png").string()});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    // Three frames write 001 to 003. Of these only 002.png existed before, so one run both
    // replaces a file and creates new ones.
    const ChildResult numbered = verluhe({"--headless", "--max-frames", "3", "--record", (dir / "seq/%03d.png").string()});
    EXPECT_EQ(numbered.exitCode, 3) << numbered.err;
    for (const auto& f : files) {
        struct stat status {};
        ASSERT_EQ(stat((dir / f.file).c_str(), &status), 0);
        // The mask drops the file type and keeps the permission bits together with set-user-id,
        // set-group-id and sticky.
        EXPECT_EQ(status.st_mode & 07777, f.bits) << f.file;
        EXPECT_NE(readWholeFile(dir / f.file), "earlier") << f.file;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.png"));
    EXPECT_TRUE(decodePng((dir / "later" / "new.png").string()).valid);

    fs::create_symlink("nowhere/new.gif", dir / "into-no-folder.gif");
    const ChildResult refused = verluhe({"--headless", "--max-frames", "4", "--record", (dir / "into-no-folder.gif").string()});
    EXPECT_EQ(refused.exitCode, 1);
    // The message names the link the user typed, not the place it leads to, and it is all there is
    // on standard error.
    EXPECT_EQ(refused.err, "verluhe: cannot write GIF " + (dir / "into-no-folder.gif").string() + ": No such file or directory\n");
    EXPECT_TRUE(fs::is_symlink(dir / "into-no-folder.gif"));
    fs::remove_all(dir);
}

TEST(FileBeingWritten, WhatCannotBeWrittenIsRefusedNamingTheFile)
{
    const fs::path dir = freshTempDir("record-refused");
    fs::create_directories(dir / "folder.gif");
    std::ofstream(dir / "locked.gif") << "kept";
    // The read-only bits are set before the folder is handed over. As root the file still belongs
    // to root afterwards, so the unprivileged user can neither write it nor change its bits.
    chmod((dir / "locked.gif").c_str(), 0444);
    // The user may replace files in the folder, but not write this one: it stays.
    letUnprivilegedWrite(dir);
    const struct {
        fs::path target;
        std::string reason;
    } cases[] = {
        {dir / "folder.gif", "Is a directory"},
        {dir / "missing" / "show.gif", "No such file or directory"},
        {dir / "locked.gif", "Permission denied"},
    };
    for (const auto& c : cases) {
        // The whole sequence up to complete() runs in the child, so the refusal may come at any of
        // its steps. "taken" comes back only if none of them throws, and then the comparison shows
        // that the file was accepted.
        const std::string said = saidUnprivileged([&]() -> std::string {
            try {
                FileBeingWritten file(c.target.string(), "GIF");
                std::FILE* out = file.open();
                std::fputs("written over", out);
                std::fclose(out);
                file.complete();
                return "taken";
            } catch (const std::runtime_error& error) {
                return error.what();
            }
        });
        EXPECT_EQ(said, "cannot write GIF " + c.target.string() + ": " + c.reason);
    }
    EXPECT_EQ(readWholeFile(dir / "locked.gif"), "kept");
    fs::remove_all(dir);
}

TEST(Recording, AFullDiskOrAFileSizeLimitMidRunIsOneLineNamingTheFileAndLeavesNothingBehind)
{
    // A device that is always full, or the file size limit (ulimit -f, in
    // KiB): a write that fails like any other, reported in one line, never a
    // signal that ends the run without a word and leaves a temporary file.
    const struct {
        std::string what;
        std::string name;               // the output in the folder
        std::vector<std::string> args;  // {} stands for the output's path
        int limitKiB;                   // 0: the output is a link to /dev/full
        std::string message;            // {} stands for the folder
    } cases[] = {
        {"a GIF onto a full disk", "show.gif", {"--record", "{}"}, 0, "verluhe: cannot write GIF {}/show.gif: No space left on device"},
        {"a screenshot onto a full disk",
         "shot.png",
         {"--screenshot", "3:{}"},
         0,
         "verluhe: cannot write PNG {}/shot.png: No space left on device"},
        {"a GIF past the limit", "show.gif", {"--record", "{}"}, 64, "verluhe: cannot write GIF {}/show.gif: File too large"},
        {"a screenshot past the limit", "shot.png", {"--screenshot", "3:{}"}, 1, "verluhe: cannot write PNG {}/shot.png: File too large"},
        {"numbered PNGs past the limit", "f%04d.png", {"--record", "{}"}, 1, "verluhe: cannot write PNG {}/f0001.png: File too large"},
        {"a video past the limit",
         "show.mkv",
         {"--record", "{}"},
         64,
         "verluhe: ffmpeg failed making video {}/show.mkv: ffmpeg was killed by signal 25 (File size limit exceeded)"},
    };
    const auto filledIn = [](std::string text, const std::string& value) {
        // Replaces the first {} only, which is enough because no text in the table has more than
        // one. Text without it comes back unchanged.
        if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
        return text;
    };
    for (const auto& c : cases) {
        if (c.name == "show.mkv" && !toolInstalled("ffmpeg")) continue;
        const fs::path dir = freshTempDir("record-full");
        const fs::path output = dir / c.name;
        std::vector<std::string> args = {
            "/bin/bash", "-c", "ulimit -f \"$1\"; shift; exec \"$@\"", "bash", std::to_string(c.limitKiB), binary, "--headless",
            "--press",   "477"};
        if (c.limitKiB == 0) {
            // Removes the five elements that set the limit: the shell, -c, the script, $0 and the
            // limit itself. The list then begins with the binary, so the full disk is met without
            // any limit.
            args.erase(args.begin(), args.begin() + 5);
            fs::create_symlink("/dev/full", output);
        } else if (c.name.find('%') == std::string::npos) {
            std::ofstream(output) << "kept";  // an earlier recording, which stays
        }
        for (const std::string& arg : c.args) args.push_back(filledIn(arg, output.string()));
        const ChildResult result = runChild(args);
        EXPECT_EQ(result.exitCode, 1) << c.what << "\n" << result.err;
        // The whole list is compared, so a second message fails the test as much as a different
        // one. messages() leaves out the frame count that a headless run also prints.
        EXPECT_EQ(messages(result.err), std::vector<std::string>{filledIn(c.message, dir.string())}) << c.what << "\n" << result.err;
        if (c.limitKiB == 0) {
            EXPECT_TRUE(fs::is_symlink(output)) << c.what;
            expectOnlyFiles(dir, {c.name});
        } else if (c.name.find('%') == std::string::npos) {
            EXPECT_EQ(readWholeFile(output), "kept") << c.what;
            expectOnlyFiles(dir, {c.name});  // no temporary file left
        } else {
            // For numbered PNGs the folder must end up empty: the f0001.png that could not be
            // completed is not left behind in part.
            expectOnlyFiles(dir, {});
        }
        fs::remove_all(dir);
    }
}

// --- video ------------------------------------------------------------------

TEST(VideoRecording, FfmpegArgumentsAreAVectorWithTheFileNameAsOneArgument)
{
    // The name begins with a dash and contains spaces and a semicolon. As one element of the
    // vector no shell splits it, and the prefix "file:" keeps ffmpeg from reading it as an option
    // or as another protocol.
    const std::vector<std::string> arguments = ffmpegArguments("-weird; rm -rf x.mp4", VideoFormat::Mp4, 0);
    EXPECT_EQ(arguments.front(), "ffmpeg");
    EXPECT_EQ(arguments.back(), "file:-weird; rm -rf x.mp4");
    // An option counts only if its value comes directly after it, since both could be in the list
    // and still not belong together.
    const auto has = [&](const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == a && arguments[i + 1] == b) return true;
        }
        return false;
    };
    // The pace passed in was 0, meaning an unpaced run, and the video falls back to the VGA's
    // rate.
    EXPECT_TRUE(has("-framerate", "70.086"));
    EXPECT_TRUE(has("-c:v", "libx264"));
    EXPECT_TRUE(has("-pix_fmt", "yuv420p"));
    // 1600 x 1200 is 320 * 5 by 200 * 6, so each screen pixel becomes a whole block and the
    // picture has the shape 4:3. setsar=1 declares the video's pixels square, so a player does not
    // stretch it again.
    EXPECT_TRUE(has("-vf", "scale=1600:1200:flags=neighbor,setsar=1"));
}

TEST(VideoRecording, Mp4AndWebmPlayEverywhereAtTheRunsPace)
{
    if (!toolInstalled("ffmpeg") || !toolInstalled("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path dir = freshTempDir("record-video");
    const struct {
        std::string name;
        std::string codec;
    } videos[] = {{"show.mp4", "h264"}, {"show.webm", "vp9"}};
    for (const auto& video : videos) {
        const std::string file = (dir / video.name).string();
        const ChildResult result = verluhe({"--headless", "--max-frames", "40", "--fps", "70.086", "--record", file});
        // Exit code 3 comes from --max-frames. The same 40 is then expected as the number of
        // frames decoded from the file.
        ASSERT_EQ(result.exitCode, 3) << result.err;
        const std::string probe = commandOutput(
            "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
            "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" +
            file + "'");
        EXPECT_NE(probe.find("codec_name=" + video.codec), std::string::npos) << probe;
        EXPECT_NE(probe.find("pix_fmt=yuv420p"), std::string::npos) << probe;
        EXPECT_NE(probe.find("width=1600\nheight=1200"), std::string::npos) << probe;
        // WebM keeps times in milliseconds, so its rate is the nearest fraction.
        const std::size_t rateAt = probe.find("r_frame_rate=");
        ASSERT_NE(rateAt, std::string::npos) << probe;
        // ffprobe gives the rate as a fraction. If it cannot be parsed, the starting values give 0
        // / 1, which fails the comparison without dividing by zero.
        double numerator = 0, denominator = 1;
        std::sscanf(probe.c_str() + rateAt, "r_frame_rate=%lf/%lf", &numerator, &denominator);
        EXPECT_NEAR(numerator / denominator, host::VGA_REFRESH_RATE, 0.01) << probe;
        EXPECT_NE(probe.find("nb_read_frames=40"), std::string::npos) << probe;
    }
    fs::remove_all(dir);
}

TEST(VideoRecording, LosslessMkvHoldsEveryFrameAsCrispBlocks)
{
    if (!toolInstalled("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path dir = freshTempDir("record-mkv");
    const std::string file = (dir / "show.mkv").string(), log = (dir / "frames.log").string();
    const ChildResult result = verluhe({"--headless", "--press", std::to_string(SHORT_SHOW_KEY), "--record", file, "--frame-log", log});
    // The hashes are compared with the frame log, one video frame for each line of it, repeated
    // pictures included. Unlike a GIF, the video does not merge equal frames.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> frames = frameLogHashes(log);

    EXPECT_EQ(losslessVideoFrames(file, dir), frames);

    // A full-size frame of the fade-out: every block is of one colour.
    const std::string big = (dir / "frame.rgb").string();
    // select counts from 0, so size - 5 is the fifth frame from the end. The comma inside eq()
    // needs its backslash because a bare comma separates filters; the C++ literal doubles that
    // backslash.
    ASSERT_EQ(std::system(("ffmpeg -v error -i '" + file + "' -vf 'select=eq(n\\," + std::to_string(frames.size() - 5) +
                           ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 '" + big + "'")
                              .c_str()),
              0);
    const std::string picture = readWholeFile(big);
    // Checks that exactly one frame of three bytes a pixel came out before the loops read at
    // computed positions in it.
    ASSERT_EQ(picture.size(), std::size_t{VIDEO_WIDTH} * VIDEO_HEIGHT * 3);
    for (int y = 0; y < VIDEO_HEIGHT; ++y) {
        for (int x = 0; x < VIDEO_WIDTH; ++x) {
            // Dividing and multiplying again rounds down to the block's top left corner: x = 13, y
            // = 20 belongs to the corner 10, 18. Each pixel must equal that corner, so a scaler
            // that blended the edges of the blocks would be noticed.
            const std::size_t at = 3 * (std::size_t(y) * VIDEO_WIDTH + x), corner = 3 * (std::size_t(y / 6 * 6) * VIDEO_WIDTH + x / 5 * 5);
            ASSERT_EQ(picture.compare(at, 3, picture, corner, 3), 0) << x << "," << y;
        }
    }
    fs::remove_all(dir);
}

TEST(VideoRecording, FfmpegMissingOrFailingIsReportedInOneLine)
{
    const fs::path dir = freshTempDir("record-ffmpeg");
    const std::string file = (dir / "show.mp4").string();
    const ChildResult missing =
        runChild({"/usr/bin/env", "PATH=" + (dir / "empty").string(), binary, "--headless", "--press", "477", "--record", file});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(lineCount(missing.err), 1u) << missing.err;
    EXPECT_NE(missing.err.find("ffmpeg is not installed"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(file), std::string::npos) << missing.err;
    EXPECT_TRUE(missing.out.empty());

    // An ffmpeg that gives up at once.
    fs::create_directories(dir / "bin");
    std::ofstream(dir / "bin" / "ffmpeg") << "#!/bin/sh\necho 'Unknown encoder libx264' >&2\nexit 1\n";
    fs::permissions(dir / "bin" / "ffmpeg", fs::perms::owner_all);
    const ChildResult failing = runChild(
        {"/usr/bin/env", "PATH=" + (dir / "bin").string() + ":/usr/bin:/bin", binary, "--headless", "--press", "477", "--record", file});
    EXPECT_EQ(failing.exitCode, 1);
    // The message has to join the file's name with ffmpeg's own words, so the user learns the
    // reason and not only that it failed.
    EXPECT_NE(failing.err.find("ffmpeg failed making video " + file + ": Unknown encoder libx264"), std::string::npos) << failing.err;
    fs::remove_all(dir);
}
