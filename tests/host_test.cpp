// The host: the pacing rule, what a person's keys and commands do, and the
// order in which one run builds and takes down its parts.
#include <gtest/gtest.h>

#include <cmath>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host_controls.h"
#include "host/pace.h"
#include "host/pause_hold.h"
#include "host/rounding.h"
#include "host/run.h"
#include "host/shown_text.h"
#include "host/utf8.h"
#include "host/visible_picture.h"
#include "show/entry.h"
#include "show_run.h"

// --- the pace ----------------------------------------------------------------

TEST(Pace, FramesFollowTheIntervalAndPickUpAfterAStall)
{
    host::FramePace pace = host::framePace(10);                 // a frame every 0.1 s
    EXPECT_DOUBLE_EQ(host::waitBeforeNextFrame(pace, 5.0), 0);  // the first frame starts the pace
    // The rows share one pace, so their order matters. The frame at 5.0 makes the next due at 5.1,
    // and 5.03 waits 0.07. The one after is due at 5.2, then 5.3; 5.35 is late but leaves the next
    // due at 5.4, so 5.38 waits 0.02. At 6.5 the frame due at 5.5 is a whole second late, and the
    // schedule moves to 6.6 instead of running through the missed times.
    const struct {
        const char* what;
        double now, wait;
    } frames[] = {
        {"early: waits for the frame's time", 5.03, 0.07},
        {"on time: the next is one interval on", 5.2, 0},
        {"a little late: no wait, the pace keeps its times", 5.35, 0},
        {"catching up", 5.38, 0.02},
        {"a stall of a second: no rush through what was missed", 6.5, 0},
        {"the pace picks up from the stall", 6.5, 0.1},
    };
    for (const auto& frame : frames) EXPECT_NEAR(host::waitBeforeNextFrame(pace, frame.now), frame.wait, 1e-9) << frame.what;
}

// A front-end behind its pace skips presents to catch up: behind once the
// frame after the one to show is due, and the time a slow present took is
// no stall. On a clock of its own: presents of 0.7 s at 10 frames a second
// (each seven frames long, more than a stall) keep the show's 100 frames in
// ten seconds, about every eighth presented; the same lateness not excused
// is a stall each time, and the show slows down to its presents' pace.
TEST(Pace, BehindOnceTheFrameAfterIsDueAndASlowPresentIsNoStall)
{
    EXPECT_FALSE(host::behindPace(host::framePace(0), 100.0)) << "an unpaced run is never behind";
    const struct {
        bool excused;
        int framesAtLeast, framesAtMost, presentsAtMost;
    } cases[] = {{true, 90, 102, 20}, {false, 0, 30, 20}};
    for (const auto& c : cases) {
        host::FramePace pace = host::framePace(10);
        EXPECT_FALSE(host::behindPace(pace, 0.0)) << "not started";
        double now = 0;
        int frames = 0, presents = 0;
        while (now < 10.0 - 1e-9) {
            ++frames;
            double took = 0;
            if (!host::behindPace(pace, now)) {
                ++presents;
                took = 0.7;
            }
            now += took + 0.001;  // the frame made, perhaps presented
            now += host::waitBeforeNextFrame(pace, now, c.excused ? took : 0);
        }
        EXPECT_GE(frames, c.framesAtLeast) << (c.excused ? "excused" : "not excused");
        EXPECT_LE(frames, c.framesAtMost) << (c.excused ? "excused" : "not excused");
        EXPECT_LE(presents, c.presentsAtMost);
        EXPECT_GE(presents, 10) << "the picture still follows the show";
    }
}

TEST(Pace, UnpacedNeverWaitsAndARestartBeginsAfresh)
{
    host::FramePace unpaced = host::framePace(0);
    // The repeated 0.0 matters: a paced run would have to wait at the second call, as no time has
    // passed.
    for (double now : {0.0, 0.0, 1.0}) EXPECT_EQ(host::waitBeforeNextFrame(unpaced, now), 0);

    host::FramePace pace = host::framePace(10);
    host::waitBeforeNextFrame(pace, 1.0);
    host::restartPace(pace);  // after a pause of a minute
    // After a restart the next call counts as a first frame whatever the time: it does not wait,
    // and a second call at the same instant waits the full 0.1 s.
    EXPECT_EQ(host::waitBeforeNextFrame(pace, 61.0), 0);
    EXPECT_NEAR(host::waitBeforeNextFrame(pace, 61.0), 0.1, 1e-9);
}

TEST(Pace, DefaultsOfARunAndOfItsRecordings)
{
    // No value and 0 differ: without a value the default depends on headless, while 0 asks for an
    // unpaced run even with a window. A recording needs a real rate, so it falls back to the VGA's
    // wherever the shown rate is 0.
    const struct {
        std::optional<double> asked;
        bool headless;
        double shown, recorded;
    } cases[] = {
        {std::nullopt, false, host::VGA_REFRESH_RATE, host::VGA_REFRESH_RATE},
        {std::nullopt, true, 0, host::VGA_REFRESH_RATE},  // headless: unpaced unless asked, recorded at the VGA's clock
        {25.0, true, 25.0, 25.0},
        {25.0, false, 25.0, 25.0},
        {0.0, false, 0, host::VGA_REFRESH_RATE},  // an unpaced run records at the VGA's clock
    };
    for (const auto& c : cases) {
        const host::RunPace pace = host::runPace(c.asked, c.headless);
        EXPECT_EQ(pace.framesPerSecond, c.shown) << c.asked.value_or(-1) << (c.headless ? " headless" : "");
        EXPECT_EQ(pace.recordingFramesPerSecond, c.recorded) << c.asked.value_or(-1) << (c.headless ? " headless" : "");
    }
    EXPECT_EQ(host::recordingPace(0), host::VGA_REFRESH_RATE);
    EXPECT_EQ(host::recordingPace(25.0), 25.0);
}

// --- the picture and text ----------------------------------------------------------

TEST(Rounding, HalvesAwayFromZeroAsTheLibraryRounds)
{
    // Halves both ways, the double just below a half, and values where
    // adding a half to the value would itself round.
    for (const double value :
         {0.0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, -0.49999999999999994, 1.4999999999999998, 4503599627370495.5,
          -4503599627370495.5, 4503599627370497.0, 1e15, 1e15 + 0.5, 70.0 * 15, 7.0 / 3 * 100, 123456.49999999999}) {
        EXPECT_EQ(host::roundedToWhole(value), std::llround(value)) << std::hexfloat << value;
    }
}

TEST(VisiblePicture, SixBitIntensitiesSpanTheEightBitRange)
{
    // The expected values equal a shift left by two with the top two bits repeated at the bottom:
    // 32 gives 128 + 2 = 130 and 63 gives 252 + 3 = 255. Multiplying by four alone would stop at
    // 252 and leave white slightly grey.
    const struct {
        std::uint8_t six, eight;
    } cases[] = {{0, 0}, {1, 4}, {31, 125}, {32, 130}, {62, 251}, {63, 255}};
    for (const auto& c : cases) EXPECT_EQ(host::expandIntensity(c.six), c.eight) << int(c.six);

    pc::Palette dac{};
    dac[7] = {63, 0, 32};
    host::ExpandedPalette colours;
    host::expandPalette(dac, colours);
    EXPECT_EQ(colours[7], (host::Rgb8{255, 0, 130}));
    EXPECT_EQ(colours[8], (host::Rgb8{0, 0, 0}));
}

TEST(Utf8, SequenceLengthsFromTheFirstByte)
{
    // A length of 0 marks a byte that cannot start a sequence: 0x80 and 0xBF are continuation
    // bytes, and 0xF8 and 0xFF occur nowhere in UTF-8.
    const struct {
        unsigned char lead;
        int length;
    } cases[] = {{'a', 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC3, 2}, {0xE2, 3}, {0xF0, 4}, {0xF8, 0}, {0xFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(host::utf8SequenceLength(c.lead), c.length) << int(c.lead);
    // Together the two bytes 0xC3 0xA4 make one character: the lead gives 0x03, the continuation
    // 0x24, and 0x03 * 64 + 0x24 is 0xE4. A byte that is no continuation gives -1, which six
    // payload bits can never be.
    EXPECT_EQ(host::utf8LeadBits(0xC3, 2), 0x03u);
    EXPECT_EQ(host::utf8ContinuationBits(0xA4), 0x24);
    EXPECT_EQ(host::utf8ContinuationBits('a'), -1);
}

// What a terminal would act on or break the line at is shown as \xNN, byte
// by byte; printable ASCII and other characters stay as they are.
TEST(ShownText, ControlsAndStrayBytesAsHexAndCharactersAsThemselves)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"show.gif", "show.gif"},
        {"", ""},
        {"1\n2", "1\\x0a2"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"\r\t\x7f", "\\x0d\\x09\\x7f"},
        {"nul\0end"s, "nul\\x00end"},
        {"back\\slash", "back\\slash"},
        {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\x86", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\x86"},
        {"\xc2\x9b[31m", "\\xc2\\x9b[31m"},                                  // U+009B, a terminal's control sequence introducer
        {"\xc2\x85", "\\xc2\\x85"},                                          // U+0085, next line
        {"a\xe2\x80\xa8-\xe2\x80\xa9", "a\\xe2\\x80\\xa8-\\xe2\\x80\\xa9"},  // line and paragraph separators
        {"\xc2\xa0", "\xc2\xa0"},                                            // U+00A0, the first after the controls
        {"\x9b[31m", "\\x9b[31m"},                                           // a control sequence introducer of an 8-bit terminal
        {"caf\xe9.png", "caf\\xe9.png"},                                     // Latin-1, not UTF-8
        {"\xc3", "\\xc3"},                                                   // cut short
        {"\xc3(", "\\xc3("},
        {"\xc0\x8a", "\\xc0\\x8a"},  // an overlong newline
        {"\xe0\x80\x8a", "\\xe0\\x80\\x8a"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\xf8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
        {"\x89PNG\x1a", "\\x89PNG\\x1a"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::shownText(c.text), c.shown) << c.shown;
}

// --- keys and commands -------------------------------------------------------------

TEST(HostControls, KeysGoToThePcCommandsNever)
{
    pc::Pc pc;
    host::HostControls controls;
    const pc::Key a = pc::characterKey('a');

    // An empty result means that deliver dealt with the input itself; a command that comes back is
    // left for the caller to carry out.
    EXPECT_EQ(host::deliver(pc, controls, a), std::nullopt);
    EXPECT_EQ(pc.keyboard.buffer.size(), 1u);
    // Pause comes first, so Step and Screenshot are delivered to a paused show, and the break
    // further down as well. The buffer must still hold just the one key typed before them.
    for (const host::HostCommand command : {host::HostCommand::Pause, host::HostCommand::Step, host::HostCommand::Screenshot}) {
        EXPECT_EQ(host::deliver(pc, controls, command), std::nullopt);
    }
    EXPECT_EQ(host::deliver(pc, controls, host::HostCommand::Fullscreen), host::HostCommand::Fullscreen);  // the front-end's own
    EXPECT_EQ(pc.keyboard.buffer.size(), 1u);
    EXPECT_FALSE(pc.keyboard.breakRequested);
    EXPECT_TRUE(controls.screenshotRequested);

    host::deliver(pc, controls, host::HostCommand::Break);
    EXPECT_TRUE(pc.keyboard.breakRequested);
}

TEST(HostControls, APauseHoldsFramesUntilTheNextKeyWhichIsSwallowed)
{
    pc::Pc pc;
    host::HostControls controls;
    EXPECT_FALSE(host::holdsFrame(controls));
    host::deliver(pc, controls, host::HostCommand::Pause);
    EXPECT_TRUE(host::holdsFrame(controls));
    // Asking a second time shows that the question does not use up the pause.
    EXPECT_TRUE(host::holdsFrame(controls));

    host::deliver(pc, controls, host::HostCommand::Step);  // one frame through, then held again
    // holdsFrame is more than a query: the call that lets the stepped frame through also spends
    // the step, so the next call holds again. Code that asks twice for one frame would lose the
    // step.
    EXPECT_FALSE(host::holdsFrame(controls));
    EXPECT_TRUE(host::holdsFrame(controls));

    host::deliver(pc, controls, pc::characterKey(' '));
    EXPECT_FALSE(host::holdsFrame(controls));
    EXPECT_TRUE(pc.keyboard.buffer.empty());  // the key that resumed never reached the show
    // The same key once more, now with the show running, goes into the buffer: only the key that
    // ended the pause is lost.
    host::deliver(pc, controls, pc::characterKey(' '));
    EXPECT_EQ(pc.keyboard.buffer.size(), 1u);

    // Pause again resumes; a break resumes too, so that it can act.
    host::deliver(pc, controls, host::HostCommand::Pause);
    host::deliver(pc, controls, host::HostCommand::Pause);
    EXPECT_FALSE(host::holdsFrame(controls));
    host::deliver(pc, controls, host::HostCommand::Pause);
    // Unlike a plain key, a break is not swallowed when it ends a pause; it both resumes the show
    // and leaves its request set.
    host::deliver(pc, controls, host::HostCommand::Break);
    EXPECT_FALSE(host::holdsFrame(controls));
    EXPECT_TRUE(pc.keyboard.breakRequested);
}

TEST(HostControls, ReachesKeyboardSaysWhatDeliverDoes)
{
    // The page links to a run by the keys that reached the PC: every input,
    // running or paused, goes into the buffer exactly when it says so.
    const std::vector<host::UserInput> inputs = {pc::characterKey('a'),        pc::extendedKey(72),     host::HostCommand::Break,
                                                 host::HostCommand::Pause,     host::HostCommand::Step, host::HostCommand::Screenshot,
                                                 host::HostCommand::Fullscreen};
    for (const bool paused : {false, true}) {
        for (const host::UserInput& input : inputs) {
            // A fresh PC and fresh controls for each input, since an earlier one may have changed
            // the pause or left a key behind.
            pc::Pc pc;
            host::HostControls controls;
            controls.paused = paused;
            // The question has to come before deliver. A key typed during a pause is swallowed but
            // clears the pause, so asking afterwards would give the answer for a running show.
            const bool reaches = host::reachesKeyboard(controls, input);
            host::deliver(pc, controls, input);
            EXPECT_EQ(reaches, !pc.keyboard.buffer.empty()) << "paused " << paused << ", input " << input.index();
        }
    }
}

TEST(HostControls, AStepAskedWhileRunningLetsNoFrameThroughALaterPause)
{
    pc::Pc pc;
    host::HostControls controls;
    // A step is good for one held frame. With nothing held there is nothing to spend it on, and it
    // must not be saved up for the pause that follows.
    host::deliver(pc, controls, host::HostCommand::Step);
    EXPECT_FALSE(host::holdsFrame(controls));
    host::deliver(pc, controls, host::HostCommand::Pause);
    EXPECT_TRUE(host::holdsFrame(controls)) << "the step asked before the pause let a frame through";
    EXPECT_TRUE(host::holdsFrame(controls));
}

TEST(PauseHold, EndsOnWhatResumesTheShowOrOnAHostSignalAndStartsThePaceAfresh)
{
    enum class Then { Nothing, Input, Interrupt, Termination, NoMoreInput };
    const struct {
        const char* what;
        Then then;
        host::UserInput input;
        bool breakRequested;
        std::size_t keysWaiting;
        double resumedAt = 100;  // the show was paused at 1.0, with a frame every 0.1 s
    } cases[] = {
        {"a key, swallowed", Then::Input, pc::characterKey(' '), false, 0},
        // Shorter than the four frames' lateness the pace would catch up on by itself: no burst of frames follows either.
        {"a key after a short pause", Then::Input, pc::characterKey(' '), false, 0, 1.25},
        {"Pause again", Then::Input, host::HostCommand::Pause, false, 0},
        {"a break, which acts", Then::Input, host::HostCommand::Break, true, 1},  // its zero key
        {"an interrupt signal", Then::Interrupt, pc::characterKey(' '), false, 0},
        {"a termination signal", Then::Termination, pc::characterKey(' '), false, 0},
        {"a front-end that can take no more input", Then::NoMoreInput, pc::characterKey(' '), false, 0},
    };
    for (const auto& c : cases) {
        pc::Pc pc;
        host::HostControls controls;
        host::FramePace pace = host::framePace(10);
        host::waitBeforeNextFrame(pace, 1.0);
        host::deliver(pc, controls, host::HostCommand::Pause);
        std::vector<std::string> seen;
        int waits = 0;
        host::PauseHold hold;
        hold.waitForInput = [&] {
            ++waits;
            if (waits < 3) return true;  // nothing yet
            if (c.then == Then::Input) host::deliver(pc, controls, c.input);
            if (c.then == Then::Interrupt) pc::noteInterruptSignal();
            if (c.then == Then::Termination) pc::noteTerminationSignal(SIGTERM);
            if (waits > 10) controls.paused = false;  // a hold that never ends fails, not hangs
            return c.then != Then::NoMoreInput;
        };
        hold.showHeld = [&](bool held) { seen.push_back(held ? "held" : "goes on"); };
        EXPECT_TRUE(host::holdWhilePaused(controls, pace, hold)) << c.what;
        pc::clearHostSignals();
        EXPECT_LE(waits, 4) << c.what;
        EXPECT_FALSE(controls.paused) << c.what;
        EXPECT_EQ(seen, (std::vector<std::string>{"held", "goes on"})) << c.what;
        EXPECT_EQ(pc.keyboard.breakRequested, c.breakRequested) << c.what;
        EXPECT_EQ(pc.keyboard.buffer.size(), c.keysWaiting) << c.what;
        EXPECT_EQ(host::waitBeforeNextFrame(pace, c.resumedAt), 0) << c.what << ": the pace did not start afresh";
        EXPECT_NEAR(host::waitBeforeNextFrame(pace, c.resumedAt), 0.1, 1e-9) << c.what << ": a frame caught up on the pause";
    }
}

TEST(PauseHold, AStepLetsOneFrameThroughAndARunningShowIsNeverHeld)
{
    pc::Pc pc;
    host::HostControls controls;
    host::FramePace pace = host::framePace(10);
    host::waitBeforeNextFrame(pace, 1.0);
    int waits = 0;
    host::PauseHold hold;
    // Every wait brings a step, so a held frame costs exactly one wait and the counter tells how
    // many frames were held.
    hold.waitForInput = [&] {
        ++waits;
        host::deliver(pc, controls, host::HostCommand::Step);
        return true;
    };
    // With no pause set the call returns false at once, without waiting for input and without
    // touching the pace.
    EXPECT_FALSE(host::holdWhilePaused(controls, pace, hold));
    EXPECT_EQ(waits, 0);
    // The frame at 1.0 made the next due at 1.1, which leaves 0.05 at 1.05. A restarted pace would
    // have returned 0.
    EXPECT_NEAR(host::waitBeforeNextFrame(pace, 1.05), 0.05, 1e-9) << "the pace of a running show was restarted";

    host::deliver(pc, controls, host::HostCommand::Pause);
    EXPECT_TRUE(host::holdWhilePaused(controls, pace, hold));  // held until the step
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(controls.paused) << "a step resumed the show";
    EXPECT_TRUE(host::holdWhilePaused(controls, pace, hold));  // the next frame is held again
    EXPECT_EQ(waits, 2);
}

// --- one run -----------------------------------------------------------------

namespace {

// What happened, in order, to the parts of a run.
using Events = std::vector<std::string>;

// Notes its start, the shown end and its destruction in a list owned by the test, so that the
// order can be compared with the sink's and the report's. The list must outlive the run, as the
// destructor still writes to it.
class NoteFrontend : public pc::Frontend {
public:
    explicit NoteFrontend(Events& events) : events_(events) { events_.push_back("front-end started"); }
    ~NoteFrontend() override { events_.push_back("front-end gone"); }
    void frameShown(pc::Pc&) override {}
    void programEnded(pc::Pc&, int exitCode) override { events_.push_back("front-end shows the end " + std::to_string(exitCode)); }

private:
    Events& events_;
};

// Remembers the number of the last frame it was shown and notes it when finished, which proves
// both that frames reached the sink and that finishing came after them.
class NoteSink : public pc::FrameSink {
public:
    NoteSink(Events& events, bool failAtFinish) : events_(events), failAtFinish_(failAtFinish) { events_.push_back("sink opened"); }
    void frameShown(const pc::Pc& pc) override { frames = pc.frameNumber; }
    void finish() override
    {
        events_.push_back("sink finished after " + std::to_string(frames) + " frames");
        // Thrown after the event is noted, so a failed finish still appears in the list.
        if (failAtFinish_) throw std::runtime_error("cannot write the sink's file");
    }
    long frames = 0;

private:
    Events& events_;
    bool failAtFinish_;
};

struct Trial {
    Events events;
    std::vector<std::string> reported;
    bool frontendFails = false, sinksFail = false, finishFails = false;

    host::RunPlan plan()
    {
        host::RunPlan plan;
        plan.program = show::verluheProgram;
        plan.maxFrames = 10;
        plan.makeFrontend = [this](host::HostControls&) -> std::unique_ptr<pc::Frontend> {
            if (frontendFails) throw std::runtime_error("no display");
            return std::make_unique<NoteFrontend>(events);
        };
        plan.makeSinks = [this] {
            if (sinksFail) throw std::runtime_error("cannot write the GIF");
            std::vector<std::unique_ptr<pc::FrameSink>> sinks;
            sinks.push_back(std::make_unique<NoteSink>(events, finishFails));
            return sinks;
        };
        plan.report = [this](const std::string& line) {
            events.push_back("reported: " + line);
            reported.push_back(line);
        };
        return plan;
    }
};

}  // namespace

TEST(Run, BuildsTheFrontEndFirstThenTheSinksAndTakesThemDownInOrder)
{
    Trial trial;
    {
        // The run has a scope of its own because the front-end is destroyed with it; without that,
        // the last event would be absent when the list is compared.
        host::Run run(trial.plan());
        EXPECT_EQ(run.play(), 3);  // stopped by the frame bound
        EXPECT_EQ(run.pc().frameNumber, 10);
    }
    // The sinks finish before the front-end shows the end, so an error in writing them can still
    // change the exit code that is shown. The reason for stopping is reported after that, while
    // the front-end still exists.
    EXPECT_EQ(trial.events, (Events{"front-end started", "sink opened", "sink finished after 10 frames", "front-end shows the end 3",
                                    "reported: stopped after 10 frames", "front-end gone"}));
}

TEST(Run, AFailedStartTouchesNothingAfterItAndSaysWhyInOneLine)
{
    Trial noFrontend;
    noFrontend.frontendFails = true;
    // The Run is a temporary that is destroyed at the end of this statement, so the events are
    // complete when the next line reads them.
    EXPECT_EQ(host::Run(noFrontend.plan()).play(), host::EXIT_PORT_FAILURE);
    EXPECT_EQ(noFrontend.events, (Events{"reported: no display"}));  // no sink was opened

    Trial noSinks;
    noSinks.sinksFail = true;
    EXPECT_EQ(host::Run(noSinks.plan()).play(), host::EXIT_PORT_FAILURE);
    // The front-end is given back before the reason is printed; nothing was shown.
    EXPECT_EQ(noSinks.events, (Events{"front-end started", "front-end gone", "reported: cannot write the GIF"}));
}

TEST(Run, ASinkThatCannotFinishTurnsTheExitCodeIntoAFailure)
{
    Trial trial;
    trial.finishFails = true;
    // The frame bound alone would give 3; the failed sink takes precedence. The message about the
    // bound is still reported, after the sink's.
    EXPECT_EQ(host::Run(trial.plan()).play(), host::EXIT_PORT_FAILURE);
    EXPECT_EQ(trial.reported, (std::vector<std::string>{"cannot write the sink's file", "stopped after 10 frames"}));
}

TEST(Run, QuitEndsTheRunAtOnceWithNothingMoreDrawn)
{
    struct QuitAtFrame5 : pc::Frontend {
        host::HostControls& controls;
        explicit QuitAtFrame5(host::HostControls& c) : controls(c) {}
        void frameShown(pc::Pc& pc) override
        {
            if (pc.frameNumber == 5) host::deliver(pc, controls, host::HostCommand::Quit);
        }
        void programEnded(pc::Pc&, int) override {}
    };
    host::RunPlan plan;
    plan.program = show::verluheProgram;
    plan.makeFrontend = [](host::HostControls& controls) { return std::make_unique<QuitAtFrame5>(controls); };
    host::Run run(plan);
    EXPECT_EQ(run.play(), 0);
    EXPECT_EQ(run.pc().frameNumber, 5);
    EXPECT_EQ(run.pc().heap.used, 0u);  // the exit-handler chain ran
}

// --- the endless show ----------------------------------------------------------

namespace {

// A run's frames from..to (1-based, inclusive) as "FORMATION HASH", without their numbers.
std::vector<std::string> roundOf(const ShowRun& run, long from, long to)
{
    // The frame numbers are left out because they run on through a loop; without them a round can
    // be compared with another that starts elsewhere.
    std::vector<std::string> lines;
    for (const FrameRecord& frame : run.frames) {
        if (frame.frameNumber >= from && frame.frameNumber <= to) lines.push_back(std::to_string(frame.formation) + " " + frame.hash);
    }
    return lines;
}

// With a key after frame 477 the show is 507 frames; its flicker starts at frame 438.
constexpr long FLICKER_START = 438;

}  // namespace

TEST(Loop, EveryRoundIsAFreshShowAndFrameNumbersCountOn)
{
    // The host ends each flicker after 70 frames: a round is the show with a key after frame 507.
    const long round = 537;
    // Three whole rounds and 100 frames of a fourth, 1711 in all, so the frame bound ends the run
    // in the middle of a round.
    const ShowRun run = runShow(hashed(looped(bounded(3 * round + 100), 70)));
    EXPECT_EQ(run.exitCode, 3);
    ASSERT_EQ(run.frames.size(), static_cast<std::size_t>(3 * round + 100));
    for (std::size_t i = 0; i < run.frames.size(); ++i) ASSERT_EQ(run.frames[i].frameNumber, static_cast<long>(i) + 1);

    // The flicker begins at 438 and its 70 frames end at 507, so the key goes in after frame 507.
    // The show then takes 30 more frames to close, as it does from 477 to 507, which makes 537.
    const ShowRun single = runShow(hashed(pressedAfter(FLICKER_START - 1 + 70)));
    ASSERT_EQ(single.frames.size(), static_cast<std::size_t>(round));
    const std::vector<std::string> expected = roundOf(single, 1, round);
    // The rounds start at frames 1, 538 and 1075. Equal hashes show that nothing left from one
    // round changes the picture of the next.
    for (long first = 1; first <= 2 * round + 1; first += round)
        EXPECT_EQ(roundOf(run, first, first + round - 1), expected) << "round from " << first;
    EXPECT_EQ(roundOf(run, 3 * round + 1, 3 * round + 100), roundOf(single, 1, 100));
}

TEST(Loop, KeysCountOverTheWholeRunAndAKeyEndsTheFlickerFirst)
{
    // The pretyped keys (three codes: the show throws two away, the third
    // ends its first formation, and so the show) act in the first round only.
    RunSetup pretyped;
    pretyped.keyScript.pretyped = {pc::characterKey(' '), pc::extendedKey(72)};
    const ShowRun first = runShow(hashed(pretyped));
    ASSERT_EQ(first.exitCode, 0);
    const long firstLength = static_cast<long>(first.frames.size());
    // The offsets below are built on this length. A full-length first round would mean that the
    // pretyped keys had not acted, and the comparisons would say nothing.
    ASSERT_LT(firstLength, 100);

    // A key after the second round's frame 477 ends its flicker before the
    // host does; the third round is unkeyed.
    RunSetup setup = pretyped;
    // Key presses are placed by the frame number of the whole run, so the first round's length is
    // added. Frame 477 of the second round lies within its flicker, 30 frames before the host's
    // own key would come.
    setup.keyScript.presses.emplace(firstLength + 477, pc::characterKey(' '));
    // Exactly three rounds: the short first one, 477 + 30 = 507 frames for the keyed one and 537
    // for the one that the host ends.
    setup.maxFrames = firstLength + 507 + 537;
    const ShowRun keyed = runShow(hashed(looped(setup, 70)));
    const ShowRun second = runShow(hashed(pressedAfter(477)));
    const ShowRun unkeyed = runShow(hashed(looped(bounded(537), 70)));
    EXPECT_EQ(roundOf(keyed, 1, firstLength), roundOf(first, 1, firstLength));
    EXPECT_EQ(roundOf(keyed, firstLength + 1, firstLength + 507), roundOf(second, 1, 507)) << "the second round";
    EXPECT_EQ(roundOf(keyed, firstLength + 508, firstLength + 507 + 537), roundOf(unkeyed, 1, 537)) << "the third round is unkeyed";
}

TEST(Loop, ABreakAQuitOrAFailureEndsIt)
{
    RunSetup breakAt700 = looped(bounded(20000), 70);
    breakAt700.keyScript.breaks.insert(700);
    const ShowRun byBreak = runShow(breakAt700);
    EXPECT_EQ(byBreak.exitCode, 255);
    EXPECT_GE(byBreak.frames.size(), 700u);  // in the second round, at the show's next look at the keyboard
    EXPECT_LT(byBreak.frames.size(), 2 * 537u);

    const ShowRun noMemory = runShow(looped(withHeap(bounded(20000), 1000), 70));
    EXPECT_EQ(noMemory.exitCode, 203);
    EXPECT_TRUE(noMemory.frames.empty());

    struct QuitAtFrame600 : pc::Frontend {
        host::HostControls& controls;
        explicit QuitAtFrame600(host::HostControls& c) : controls(c) {}
        void frameShown(pc::Pc& pc) override
        {
            if (pc.frameNumber == 600) host::deliver(pc, controls, host::HostCommand::Quit);
        }
        void programEnded(pc::Pc&, int) override { ++ends; }
        int ends = 0;
    };
    Events events;
    host::RunPlan plan;
    plan.program = show::verluheProgram;
    plan.loop = true;
    plan.waitingFormation = 13;
    plan.waitingFrames = 70;
    QuitAtFrame600* frontend = nullptr;
    plan.makeFrontend = [&](host::HostControls& controls) {
        auto made = std::make_unique<QuitAtFrame600>(controls);
        frontend = made.get();
        return made;
    };
    plan.makeSinks = [&] {
        std::vector<std::unique_ptr<pc::FrameSink>> sinks;
        sinks.push_back(std::make_unique<NoteSink>(events, false));
        return sinks;
    };
    host::Run run(plan);
    EXPECT_EQ(run.play(), 0);
    EXPECT_EQ(run.pc().frameNumber, 600);
    EXPECT_EQ(frontend->ends, 1) << "the end is shown once, at the real end";
    EXPECT_EQ(events, (Events{"sink opened", "sink finished after 600 frames"})) << "the sinks stay over the rounds";
}

TEST(Loop, WithoutALoopTheHostsKeyEndsTheOneShow)
{
    const ShowRun run = runShow(hashed(looped(bounded(537), 70)));
    RunSetup once = bounded(20000);
    // Sets the flicker's length without the loop, so the host's key leads to a normal end with
    // code 0, far below the bound of 20000 frames.
    once.flickerFrames = 70;
    const ShowRun single = runShow(hashed(once));
    EXPECT_EQ(single.exitCode, 0);
    EXPECT_EQ(single.framesOf(13), 70);
    // The looped run was bounded to its first round, so the frames must agree one by one: looping
    // may change what follows a round, not the round itself.
    EXPECT_EQ(roundOf(single, 1, 537), roundOf(run, 1, 537));
    EXPECT_EQ(single.frames.size(), 537u);
}
