// The replay theatre: its controls as data, the seek that plays the run again quietly
// and lands on the exact pass (at once, or in slices between the host's pictures), taking
// over a replay at any pass, and a chosen replay that can no longer be read.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "host/theatre_run.h"
#include "platform/headless/headless_kit.h"
#include "platform/key_codes.h"
#include "replay/replay_kit.h"
#include "replay/replay_text.h"
#include "shell/theatre.h"
#include "shell/theatre_kit.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"

namespace {

// The length of the run is up to the autoplayer, so the seek tests that index far into a straight
// trace assert replay.passes before they rely on it.
Replay RecordClear(uint64_t seed) {
    return RecordAutoplayRun(AutoplayMode::Clear, seed, 20000);
}

// A replay played straight on the headless kit: the trace line of each pass.
std::vector<std::string> StraightTrace(const Replay& replay, long long passes) {
    HeadlessKit headless(replay.seed, "");
    // A ReplayKit works on the replay it is given and can go on writing to it after a take-over,
    // so the caller's const replay is copied first.
    Replay copy = replay;
    ReplayKit kit(headless, copy, ReplayKit::Mode::Play);
    auto program = std::make_unique<Program>(kit);
    EXPECT_EQ(StartUp(*program), 0);
    std::vector<std::string> lines;
    // Passes count from 1 but the lines from 0, so lines[n] is the trace of pass n + 1. The loop
    // also ends when RunLoopPass returns false, so the result can be shorter than the passes asked
    // for.
    for (long long pass = 1; pass <= passes && RunLoopPass(*program); ++pass) {
        std::string line;
        AppendTraceLine(*program, headless, pass, line);
        lines.push_back(line);
    }
    return lines;
}

// The theatre's pieces over the headless kit, as the game stacks them.
struct TheatreRig {
    // The rig keeps its own copy of the replay, so a take-over changes rig.replay and leaves the
    // caller's replay to compare with. The kits are stacked from the bottom up: the theatre over
    // the headless kit, the replay over the theatre, and the program on top, started once all of
    // them stand.
    explicit TheatreRig(const Replay& played) : headless(played.seed, ""), replay(played) {
        theatre.total = replay.passes;
        theatre.barShown = false;  // the bar's text would stand in the kit's records
        theatreKit = std::make_unique<TheatreKit>(headless, theatre);
        replayKit = std::make_unique<ReplayKit>(*theatreKit, replay, ReplayKit::Mode::Play);
        program = std::make_unique<Program>(*replayKit);
        EXPECT_EQ(StartUp(*program), 0);
    }
    // One pass as the game runs it; its trace line.
    std::string Pass() {
        EXPECT_TRUE(RunLoopPass(*program));
        const PassView view = ViewOfProgram(*program);
        // The watch and the theatre are both brought up to date from one view taken after the pass
        // has run. Until then theatre.pass still holds the pass before, which is what a key
        // pressed during the pass counts from.
        WatchPass(watch, view);
        NoteTheatrePass(theatre, *theatreKit, *replayKit, view);
        std::string line;
        // The line takes its number from the replay's own count, not from how often Pass was
        // called. After a seek the two differ, and only the replay's count can match the line of a
        // straight run.
        AppendTraceLine(*program, headless, replayKit->Passes(), line);
        return line;
    }

    // The order of these members matters. The headless kit and the replay must exist before the
    // constructor's body builds on them, and members are destroyed in reverse, so the program goes
    // first and each kit goes before the one it stands on.
    HeadlessKit headless;
    Replay replay;
    Theatre theatre;
    GameWatch watch;
    std::unique_ptr<TheatreKit> theatreKit;
    std::unique_ptr<ReplayKit> replayKit;
    std::unique_ptr<Program> program;
};

TEST(TheatreControls, SpeedsShowEveryPassOnceTwiceOrNotAtAll) {
    struct Case {
        TheatreInput speed;
        const char* shown;  // showings of eight passes in a row
    };
    // A digit is how often one pass is shown. Speed1 shows each pass four times, Speed3 once.
    // Speed4 shows every second pass, so eight passes take four showings. Speed5 and Speed6 show
    // the last of each four and of each eight.
    const Case cases[] = {
        {TheatreInput::Speed1, "44444444"}, {TheatreInput::Speed2, "22222222"},
        {TheatreInput::Speed3, "11111111"}, {TheatreInput::Speed4, "01010101"},
        {TheatreInput::Speed5, "00010001"}, {TheatreInput::Speed6, "00000001"},
    };
    for (const Case& c : cases) {
        Theatre theatre;
        StepTheatre(theatre, c.speed);
        std::string shown;
        // Nothing but the call itself happens between two passes here, so the place in the
        // skipping pattern has to move on with each call. The theatre is new for each case, which
        // starts the pattern at its beginning.
        for (int i = 0; i < 8; ++i) {
            shown += std::to_string(ShowingsOfPass(theatre));
        }
        EXPECT_EQ(shown, c.shown) << static_cast<int>(c.speed);
    }
    Theatre theatre;
    // More presses than there are speeds: the speed must stop at the last index and neither wrap
    // round to the slowest nor run past the end.
    for (int i = 0; i < 9; ++i) {
        StepTheatre(theatre, TheatreInput::Faster);
    }
    EXPECT_EQ(theatre.speed, kTheatreSpeeds - 1);
    EXPECT_EQ(TheatreInputOfKey(kKeySpace), TheatreInput::PlayPause);
}

// R asks to race the run: the theatre, even paused, lets the host see it at the next pass.
TEST(TheatreControls, RRacesTheRunEvenWhilePaused) {
    EXPECT_EQ(TheatreInputOfKey(kKeyR), TheatreInput::Race);
    const Replay replay = RecordClear(2);
    TheatreRig rig(replay);
    for (int i = 0; i < 30; ++i) {
        rig.Pass();
    }
    StepTheatre(rig.theatre, TheatreInput::PlayPause);
    EXPECT_TRUE(rig.theatreKit->Holds()) << "paused";
    EXPECT_FALSE(rig.theatre.race);
    StepTheatre(rig.theatre, TheatreInput::Race);
    EXPECT_TRUE(rig.theatre.race);
    EXPECT_FALSE(rig.theatreKit->Holds()) << "the host's next pass sees the race asked for";
    EXPECT_FALSE(rig.theatre.takeOver) << "racing is not taking over";
}

TEST(TheatreControls, ThePadAndTheGameButtonsWorkTheTheatreOnEachPress) {
    // In the theatre the replay holds the game's buttons, so the player's pad and the
    // game's keys (which the page's touch controls press) work the theatre instead.
    const Replay replay = RecordClear(2);
    TheatreRig rig(replay);
    // Enough passes that 10 seconds back does not reach the start. With the two passes of the pad
    // test the screen stands at 702, and 702 - 600 = 102, so the clamp to 0 cannot hide a wrong
    // step.
    for (int i = 0; i < 700; ++i) {
        rig.Pass();
    }
    rig.headless.input.pad = 1 << 3;  // up: faster, once however long it is held
    rig.Pass();
    // The pad is still held on this second pass. Only the change from up to down counts as a
    // press, so the speed is expected to rise by one and not by two.
    rig.Pass();
    EXPECT_EQ(rig.theatre.speed, kTheatreNormalSpeed + 1);
    rig.headless.input.pad = 1 << 1;  // left: 10 seconds back from the pass on screen
    // Read before the pass runs: the seek is counted from the pass the player was looking at,
    // while Pass moves theatre.pass on by the time it returns.
    const long long onScreen = rig.theatre.pass;
    rig.Pass();
    EXPECT_EQ(rig.theatre.seekTo, onScreen - 10 * kPassesPerTheatreSecond);
    // The rig has no host loop to carry out the seek, so the request is taken back by hand before
    // the next control is tried.
    rig.theatre.seekTo = -1;
    rig.headless.input.pad = 0;
    rig.headless.input.keys[kKeyDown] = 1;  // the game's down key (or a touch on the stick): slower
    rig.Pass();
    EXPECT_EQ(rig.theatre.speed, kTheatreNormalSpeed);
    rig.headless.input.keys[kKeyDown] = 0;
    rig.headless.input.keys[kKeyX] = 1;  // cancel: take over
    // The press only raises the takeOver flag. Nobody calls ReplayKit::TakeOver here, so the
    // replay must keep its full length; a take-over would have cut it at the current pass.
    rig.Pass();
    EXPECT_TRUE(rig.theatre.takeOver);
    EXPECT_EQ(rig.replay.passes, replay.passes) << "the game's own buttons did not reach the replay";
}

TEST(TheatreControls, SeeksLandOnSecondsAndMonthStartsWithinTheRun) {
    struct Case {
        long long pass;
        int yearFrame;
        TheatreInput input;
        long long to;
    };
    // Ten seconds are 600 passes, held within 0 and the total: 300 back gives 0, and 4500 on gives
    // 5000, not 5100. Months start every 600 year frames. From frame 998 the next start is 202 on
    // (1202) and this month's own start is 398 back (602). At frame 620 the month is only 20
    // frames old, so MonthBack goes to the start before it, 620 back (380).
    const Case cases[] = {
        {1000, 0, TheatreInput::Back10, 400},      {300, 0, TheatreInput::Back10, 0},
        {4500, 0, TheatreInput::Forward10, 5000},  {1000, 998, TheatreInput::MonthOn, 1202},
        {1000, 998, TheatreInput::MonthBack, 602}, {1000, 620, TheatreInput::MonthBack, 380},
        {1000, 998, TheatreInput::Start, 0},
    };
    for (const Case& c : cases) {
        Theatre theatre;
        theatre.total = 5000;
        theatre.pass = c.pass;
        theatre.yearFrame = c.yearFrame;
        StepTheatre(theatre, c.input);
        EXPECT_EQ(theatre.seekTo, c.to) << c.pass << " " << static_cast<int>(c.input);
    }
}

TEST(TheatreSeek, LandsOnTheExactPassWithTheSoundsOfAStraightRun) {
    const Replay replay = RecordClear(5);
    // The largest target is 3999 and two passes are compared after it, so the straight trace needs
    // a line at index 4000, which is pass 4001.
    ASSERT_GT(replay.passes, 4000);
    const std::vector<std::string> straight = StraightTrace(replay, 4100);
    // From pass 1500 these are a seek forward, one back to a pass already played, and one far on.
    for (const long long target : {3000ll, 200ll, 3999ll}) {
        SCOPED_TRACE(target);
        TheatreRig rig(replay);
        for (int i = 0; i < 1500; ++i) {
            rig.Pass();
        }
        // The seek is handed the pointer that owns the program, not the program itself, so a fresh
        // one can take its place when the run is played again from the start.
        ASSERT_TRUE(
            SeekTheatre(rig.program, *rig.replayKit, *rig.theatreKit, rig.theatre, rig.watch, target));
        EXPECT_EQ(rig.replayKit->Passes(), target);
        EXPECT_EQ(rig.theatre.pass, target);
        // The line at index target belongs to pass target + 1, the first one played after landing.
        // A pass lost or played twice by the seek would shift both comparisons.
        EXPECT_EQ(rig.Pass(), straight[static_cast<size_t>(target)]);
        EXPECT_EQ(rig.Pass(), straight[static_cast<size_t>(target + 1)]);
    }
}

TEST(TheatreSeek, TheLoopingTracksPlayAgainAfterASeek) {
    const Replay replay = RecordClear(5);
    TheatreRig rig(replay);
    for (int i = 0; i < 100; ++i) {
        rig.Pass();
    }
    ASSERT_TRUE(SeekTheatre(rig.program, *rig.replayKit, *rig.theatreKit, rig.theatre, rig.watch, 2500));
    rig.Pass();
    HeadlessKit straight(replay.seed, "");
    Replay copy = replay;
    ReplayKit kit(straight, copy, ReplayKit::Mode::Play);
    Program program(kit);
    ASSERT_EQ(StartUp(program), 0);
    // The loop's condition does all the work. It stops at 2501, the pass the rig has reached with
    // the seek to 2500 and the one pass after it.
    while (kit.Passes() < 2501 && RunLoopPass(program)) {
    }
    // Both answers are compared for each sound, so a track left silent by the seek fails, and so
    // does one left playing that a straight run has stopped.
    for (int sound = 0; sound < 64; ++sound) {
        EXPECT_EQ(rig.headless.IsPlaying(sound), straight.IsPlaying(sound)) << sound;
    }
}

TEST(TheatreTakeOver, TheNewRunKeepsTheOldPassesAndPlaysBackExactly) {
    const Replay replay = RecordClear(5);
    TheatreRig rig(replay);
    for (int i = 0; i < 2000; ++i) {
        rig.Pass();
    }
    // Both kits must change over: the replay kit stops feeding recorded input and records from
    // here, and the theatre kit lets the player's own keys through. These are the keys set below
    // on the headless kit.
    rig.replayKit->TakeOver();
    rig.theatreKit->SetLive();
    // The player holds left and shoots for a while.
    rig.headless.input.keys[kKeyLeft] = 1;
    rig.headless.input.keys[kKeyZ] = 1;
    std::vector<std::string> live;
    live.reserve(600);
    for (int i = 0; i < 600; ++i) {
        live.push_back(rig.Pass());
    }
    EXPECT_EQ(rig.replay.seed, replay.seed);
    // 2000 passes kept and 600 played live. What the old replay held after pass 2000 is gone.
    EXPECT_EQ(rig.replay.passes, 2600);
    Replay head = replay;
    // Equal frames in a row share one span, and a span may run across pass 2000. Cutting copies of
    // both replays at 2000 makes their heads comparable as written text, while rig.replay stays
    // whole for the playback below.
    TruncateReplay(head, 2000);
    Replay newHead = rig.replay;
    TruncateReplay(newHead, 2000);
    EXPECT_EQ(WriteReplay(newHead), WriteReplay(head));
    // The new replay played straight gives the live passes.
    const std::vector<std::string> again = StraightTrace(rig.replay, 2600);
    ASSERT_EQ(again.size(), 2600u);
    for (size_t i = 0; i < live.size(); ++i) {
        // The first live pass was pass 2001, which stands at index 2000 of the straight trace.
        ASSERT_EQ(again[2000 + i], live[i]) << i;
    }
}

TEST(TheatreRestart, ANewGameGoesStraightIntoPlayAndItsReplayHoldsThePress) {
    // A new game from the pause menu's Restart: live from the start, the shot pressed once.
    HeadlessKit headless(77, "");
    Theatre theatre;
    TheatreKit theatreKit(headless, theatre);
    // Both calls come before the first pass, so the press falls on pass 1. The replay kit sits
    // above the theatre kit and records what it passes up, which is how the press gets into the
    // replay.
    theatreKit.SetLive();
    theatreKit.PressShotOnce();
    Replay replay;
    // The seed must be the headless kit's own, because StraightTrace builds its kit from the
    // replay's seed and would otherwise play a different game.
    replay.seed = 77;
    ReplayKit replayKit(theatreKit, replay, ReplayKit::Mode::Record);
    auto program = std::make_unique<Program>(replayKit);
    ASSERT_EQ(StartUp(*program), 0);
    std::vector<std::string> live;
    for (long long pass = 1; pass <= 300; ++pass) {
        ASSERT_TRUE(RunLoopPass(*program));
        std::string line;
        AppendTraceLine(*program, headless, pass, line);
        live.push_back(line);
        if (pass == 3) {
            EXPECT_EQ(program->core.scenes.CurrentScene, SceneId::ScenePlay) << "still on the title";
        }
    }
    // At least two spans, the first one pass long, shows that the shot was let go again after pass
    // 1 and not held through the run.
    ASSERT_GE(replay.spans.size(), 2u);
    EXPECT_EQ(replay.spans[0].count, 1);
    EXPECT_EQ(replay.spans[0].frame.keys, kReplayShot) << "the press is the game's own shot, once";
    EXPECT_EQ(StraightTrace(replay, 300), live);
}

// What a seek leaves behind that the theatre goes on from.
void ExpectSameLanding(TheatreRig& sliced, TheatreRig& whole) {
    EXPECT_EQ(sliced.replayKit->Passes(), whole.replayKit->Passes());
    EXPECT_EQ(sliced.theatre.pass, whole.theatre.pass);
    EXPECT_EQ(sliced.theatre.yearFrame, whole.theatre.yearFrame);
    // The watch is built up pass by pass in WatchPass. A seek that left out passes, or added to
    // the figures from before it, would end with different counts here.
    EXPECT_EQ(sliced.watch.games, whole.watch.games);
    EXPECT_EQ(sliced.watch.passes, whole.watch.passes);
    EXPECT_EQ(sliced.watch.playing, whole.watch.playing);
    EXPECT_EQ(sliced.watch.lastPlayPass, whole.watch.lastPlayPass);
    EXPECT_EQ(sliced.watch.lastFrame, whole.watch.lastFrame);
    EXPECT_EQ(sliced.watch.lastCredits, whole.watch.lastCredits);
    for (int sound = 0; sound < 64; ++sound) {
        EXPECT_EQ(sliced.headless.IsPlaying(sound), whole.headless.IsPlaying(sound)) << sound;
    }
}

TEST(TheatreSeek, InSlicesLandsOnThePassAndStateOfASeekMadeAtOnce) {
    const Replay replay = RecordClear(5);
    ASSERT_GT(replay.passes, 4000);
    const std::vector<std::string> straight = StraightTrace(replay, 4100);
    struct Case {
        long long target;
        long long slicePasses;  // the most a slice plays
        bool clockOut;          // each slice's time is up at once: one pass a slice
        int retargetAfter;      // slices before a seek asked for during the seek (-1 none)
        long long retargetTo;   // that seek's target
        long long lands;
    };
    // The slices cover a last one cut short (3000 by 700), one pass each, a whole seek in one, and
    // a target of 0 with nothing to play. retargetAfter counts from 0: with 2, three slices of 300
    // have played 900 passes when 3500 is asked for. With 3, four slices of 500 stand at 2000, so
    // 800 lies behind and 2000 is exactly where the seek stands.
    const Case cases[] = {
        {3000, 700, false, -1, 0, 3000}, {200, 1, false, -1, 0, 200},       {3999, 4000, false, -1, 0, 3999},
        {1500, 64, true, -1, 0, 1500},   {0, 10, false, -1, 0, 0},          {1000, 300, false, 2, 3500, 3500},
        {3000, 500, false, 3, 800, 800}, {3000, 500, false, 3, 2000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.target << " in slices of " << c.slicePasses << " to " << c.lands);
        TheatreRig whole(replay);
        TheatreRig sliced(replay);
        for (int i = 0; i < 1500; ++i) {
            whole.Pass();
            sliced.Pass();
        }
        // The whole seek goes straight to where the sliced one should end, not to c.target, so a
        // target given up midway must leave no trace in the state compared.
        ASSERT_TRUE(SeekTheatre(whole.program, *whole.replayKit, *whole.theatreKit, whole.theatre,
                                whole.watch, c.lands));

        const TheatreParts parts{sliced.program, *sliced.replayKit, *sliced.theatreKit, sliced.theatre,
                                 sliced.watch};
        TheatreSeek seek;
        ASSERT_TRUE(BeginTheatreSeek(seek, parts, c.target));
        EXPECT_EQ(sliced.theatre.pass, c.target) << "the theatre stands at the target meanwhile";
        // A slice whose time is already up must still play one pass, or a seek on a slow machine
        // would never get anywhere.
        const long long bound = c.clockOut ? 1 : c.slicePasses;
        int slices = 0;
        for (bool landed = false; !landed; ++slices) {
            // The longest case takes about 1500 slices, one pass each, so this limit is reached
            // only by a seek that has stopped moving.
            ASSERT_LT(slices, 5000) << "the seek never lands";
            SeekSlice slice{c.slicePasses};
            if (c.clockOut) {
                slice.until = std::chrono::steady_clock::now() - std::chrono::seconds(1);
            }
            // Going back to the start has to happen in BeginTheatreSeek or RetargetTheatreSeek,
            // before this reading. If a slice did it, the difference would come out negative and
            // the checks below would fail.
            const long long before = sliced.replayKit->Passes();
            landed = ContinueTheatreSeek(seek, parts, slice);
            const long long played = sliced.replayKit->Passes() - before;
            EXPECT_LE(played, bound);
            // Only the slice that lands may play less than its bound: 3000 by 700 takes four full
            // slices and a last one of 200.
            if (!landed) {
                EXPECT_EQ(played, bound) << "a slice stopped short";
                EXPECT_GE(seek.target, 0);
            }
            if (slices == c.retargetAfter) {
                // RetargetTheatreSeek is given no target of its own; it takes the one waiting in
                // theatre.seekTo, where the theatre's keys leave it.
                sliced.theatre.seekTo = c.retargetTo;
                ASSERT_TRUE(RetargetTheatreSeek(seek, parts));
                // Whatever the slice just played returned, the new target is still to be reached,
                // so the loop must go round again.
                landed = false;
            }
        }
        EXPECT_EQ(seek.target, -1);
        ExpectSameLanding(sliced, whole);
        EXPECT_EQ(sliced.replayKit->Passes(), c.lands);
        const std::string next = sliced.Pass();
        EXPECT_EQ(next, whole.Pass());
        EXPECT_EQ(next, straight[static_cast<size_t>(c.lands)]);
        EXPECT_EQ(sliced.Pass(), straight[static_cast<size_t>(c.lands + 1)]);
    }
}

TEST(TheatreSeek, BetweenSlicesTheWindowAndTheTheatresKeysAnswer) {
    // A replay of a billion passes, as a 45 KB file can hold: seeking to its end plays
    // no more than a slice before the host's pass returns and the window is heard.
    Replay endless;
    endless.seed = 11;
    endless.passes = 1000000000;
    // One span of a billion equal frames: the replay stays tiny in memory while its pass count is
    // far too large to play through in a test.
    endless.spans.push_back(ReplaySpan{endless.passes, ReplayFrame{}});
    const Replay cleared = RecordClear(5);
    struct Case {
        const char* what;
        const Replay* replay;
        long long target;
        bool close;
        int key;
        bool closed;
        long long seekTo;
        bool paused;
    };
    // Ten seconds on is counted from the target and not from the 1500 passes played so far:
    // 999999000 + 600 = 999999600. Space asks for no seek, so seekTo stays at -1 and only paused
    // changes.
    const Case cases[] = {
        {"the close box", &endless, 999999999, true, 0, true, -1, false},
        {"quit ends a seek of a clear", &cleared, 3000, true, 0, true, -1, false},
        {"10 seconds on from the target", &endless, 999999000, false, kKeyPageDown, false, 999999600, false},
        {"back to the start", &cleared, 3000, false, kKeyHome, false, 0, false},
        {"paused when it lands", &cleared, 3000, false, kKeySpace, false, -1, true},
    };
    // Three slices make 1500 passes, short of the nearest target, 3000, so the seek is still under
    // way when the input arrives.
    constexpr long long kSlice = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheatreRig rig(*c.replay);
        rig.Pass();
        const TheatreParts parts{rig.program, *rig.replayKit, *rig.theatreKit, rig.theatre, rig.watch};
        TheatreSeek seek;
        ASSERT_TRUE(BeginTheatreSeek(seek, parts, c.target));
        rig.theatreKit->ShowSeeking();
        for (int slice = 1; slice <= 3; ++slice) {
            ASSERT_FALSE(ContinueTheatreSeek(seek, parts, SeekSlice{kSlice}));
            // Exactly 500 a slice, although one pass was played before the seek: the seek began
            // again from pass 0.
            EXPECT_EQ(rig.replayKit->Passes(), slice * kSlice);
            ASSERT_EQ(rig.theatreKit->SeekingPass(), 0);
            EXPECT_FALSE(rig.theatreKit->Closed());
        }
        rig.headless.input.close = c.close;
        if (c.key != 0) {
            rig.headless.input.keys[c.key] = 1;
        }
        ASSERT_EQ(rig.theatreKit->SeekingPass(), 0);
        EXPECT_EQ(rig.theatreKit->Closed(), c.closed);
        EXPECT_EQ(rig.theatre.seekTo, c.seekTo);
        EXPECT_EQ(rig.theatre.paused, c.paused);
        // A key only leaves its wish in the theatre. The seek's own target moves when the host
        // calls RetargetTheatreSeek, which this test does not do.
        EXPECT_EQ(seek.target, c.target) << "the seek stays where it was until the host goes on";
        EXPECT_EQ(rig.replayKit->Passes(), 3 * kSlice) << "nothing ran between the slices";
    }
}

TEST(TheatreReplay, AChosenReplayThatVanishedOrChangedIsSaidAndTheGameGoesOn) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "porukaton-chosen-replay";
    // Files left by a run that broke off would make the cases that need a missing file find one,
    // so the folder is emptied first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Replay replay = RecordClear(2);
    struct Case {
        const char* what;
        const char* text;  // the file when it is played (nullptr: gone)
        bool chosen;
        ReplayOpening opening;
        const char* said;  // in the message ("" none)
    };
    // The cases keep pointers into this string, so it must outlive them and stay unchanged.
    const std::string good = WriteReplay(replay);
    const Case cases[] = {
        {"read as chosen", good.c_str(), true, ReplayOpening::Read, ""},
        {"deleted since it was chosen", nullptr, true, ReplayOpening::Dropped, "can no longer be played"},
        {"changed since it was chosen", "not a replay\n", true, ReplayOpening::Dropped, "a new game starts"},
        {"emptied since it was dropped", "", true, ReplayOpening::Dropped, "can no longer be played"},
        {"named on the command line, missing", nullptr, false, ReplayOpening::Refused, ""},
        {"named on the command line", good.c_str(), false, ReplayOpening::Read, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A file name of its own for each case, so that a case without text does not find the file
        // of an earlier one.
        const std::string path = (folder / ("case" + std::to_string(n++) + ".replay")).string();
        if (c.text != nullptr) {
            // The stream is a temporary, closed at the end of this statement, so the text is on
            // disk before the replay is opened. Binary mode keeps the line ends as they were
            // written.
            std::ofstream(path, std::ios::binary) << c.text;
        }
        Replay read;
        std::string message;
        // For a file that cannot be read, the chosen flag decides the outcome: a replay picked in
        // the game is dropped and a new game starts, while one named on the command line is
        // refused.
        EXPECT_EQ(OpenReplayToPlay(path, c.chosen, read, message), c.opening);
        if (c.opening == ReplayOpening::Read) {
            EXPECT_EQ(WriteReplay(read), good);
            EXPECT_EQ(message, "");
        } else {
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
            EXPECT_NE(message.find(path), std::string::npos) << "the message names the file: " << message;
            EXPECT_EQ(read.passes, 0) << "nothing of a file that could not be read is played";
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
