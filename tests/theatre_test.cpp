// The replay theatre: its controls as data, the seek that plays the run again quietly
// and lands on the exact pass, and taking over a replay at any pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "host/theatre_run.h"
#include "platform/headless/headless_kit.h"
#include "platform/key_codes.h"
#include "replay/replay_kit.h"
#include "shell/theatre.h"
#include "shell/theatre_kit.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"

namespace {

Replay RecordClear(uint64_t seed) {
    return RecordAutoplayRun(AutoplayMode::Clear, seed, 20000);
}

// A replay played straight on the headless kit: the trace line of each pass.
std::vector<std::string> StraightTrace(const Replay& replay, long long passes) {
    HeadlessKit headless(replay.seed, "");
    Replay copy = replay;
    ReplayKit kit(headless, copy, ReplayKit::Mode::Play);
    auto program = std::make_unique<Program>(kit);
    EXPECT_EQ(StartUp(*program), 0);
    std::vector<std::string> lines;
    for (long long pass = 1; pass <= passes && RunLoopPass(*program); ++pass) {
        std::string line;
        AppendTraceLine(*program, headless, pass, line);
        lines.push_back(line);
    }
    return lines;
}

// The theatre's pieces over the headless kit, as the game stacks them.
struct TheatreRig {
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
        WatchPass(watch, view);
        NoteTheatrePass(theatre, *theatreKit, *replayKit, view);
        std::string line;
        AppendTraceLine(*program, headless, replayKit->Passes(), line);
        return line;
    }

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
    const Case cases[] = {
        {TheatreInput::Speed1, "44444444"}, {TheatreInput::Speed2, "22222222"},
        {TheatreInput::Speed3, "11111111"}, {TheatreInput::Speed4, "01010101"},
        {TheatreInput::Speed5, "00010001"}, {TheatreInput::Speed6, "00000001"},
    };
    for (const Case& c : cases) {
        Theatre theatre;
        StepTheatre(theatre, c.speed);
        std::string shown;
        for (int i = 0; i < 8; ++i) {
            shown += std::to_string(ShowingsOfPass(theatre));
        }
        EXPECT_EQ(shown, c.shown) << static_cast<int>(c.speed);
    }
    Theatre theatre;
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
    for (int i = 0; i < 700; ++i) {
        rig.Pass();
    }
    rig.headless.input.pad = 1 << 3;  // up: faster, once however long it is held
    rig.Pass();
    rig.Pass();
    EXPECT_EQ(rig.theatre.speed, kTheatreNormalSpeed + 1);
    rig.headless.input.pad = 1 << 1;  // left: 10 seconds back from the pass on screen
    const long long onScreen = rig.theatre.pass;
    rig.Pass();
    EXPECT_EQ(rig.theatre.seekTo, onScreen - 10 * kPassesPerTheatreSecond);
    rig.theatre.seekTo = -1;
    rig.headless.input.pad = 0;
    rig.headless.input.keys[kKeyDown] = 1;  // the game's down key (or a touch on the stick): slower
    rig.Pass();
    EXPECT_EQ(rig.theatre.speed, kTheatreNormalSpeed);
    rig.headless.input.keys[kKeyDown] = 0;
    rig.headless.input.keys[kKeyX] = 1;  // cancel: take over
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
    ASSERT_GT(replay.passes, 4000);
    const std::vector<std::string> straight = StraightTrace(replay, 4100);
    for (const long long target : {3000ll, 200ll, 3999ll}) {
        SCOPED_TRACE(target);
        TheatreRig rig(replay);
        for (int i = 0; i < 1500; ++i) {
            rig.Pass();
        }
        ASSERT_TRUE(
            SeekTheatre(rig.program, *rig.replayKit, *rig.theatreKit, rig.theatre, rig.watch, target));
        EXPECT_EQ(rig.replayKit->Passes(), target);
        EXPECT_EQ(rig.theatre.pass, target);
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
    while (kit.Passes() < 2501 && RunLoopPass(program)) {
    }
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
    EXPECT_EQ(rig.replay.passes, 2600);
    Replay head = replay;
    TruncateReplay(head, 2000);
    Replay newHead = rig.replay;
    TruncateReplay(newHead, 2000);
    EXPECT_EQ(WriteReplay(newHead), WriteReplay(head));
    // The new replay played straight gives the live passes.
    const std::vector<std::string> again = StraightTrace(rig.replay, 2600);
    ASSERT_EQ(again.size(), 2600u);
    for (size_t i = 0; i < live.size(); ++i) {
        ASSERT_EQ(again[2000 + i], live[i]) << i;
    }
}

TEST(TheatreRestart, ANewGameGoesStraightIntoPlayAndItsReplayHoldsThePress) {
    // A new game from the pause menu's Restart: live from the start, the shot pressed once.
    HeadlessKit headless(77, "");
    Theatre theatre;
    TheatreKit theatreKit(headless, theatre);
    theatreKit.SetLive();
    theatreKit.PressShotOnce();
    Replay replay;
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
    ASSERT_GE(replay.runs.size(), 2u);
    EXPECT_EQ(replay.runs[0].count, 1);
    EXPECT_EQ(replay.runs[0].frame.keys, kReplayShot) << "the press is the game's own shot, once";
    EXPECT_EQ(StraightTrace(replay, 300), live);
}

}  // namespace
