// The host's first-minute pieces as logic: the results card following a run's games
// and the presses that work it, the title's offer, the take-over countdown and the
// theatre's notice of the replay it plays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/first_minute.h"
#include "host/host_input.h"
#include "host/results_overlay.h"
#include "platform/key_codes.h"
#include "platform/pad_bits.h"
#include "shell/runs_pages.h"

namespace {

// Scene numbers as the tests hand them over in a PassView; the phases, 1 during the year and 7 at
// its clear, are written out in PlayYear.
constexpr int kTitle = 0;
constexpr int kPlay = 2;
constexpr int kEnding = 9;
constexpr int kGameOver = 10;

PassView View(int scene, int phase = 0, int frame = 0, int credits = 0) {
    return PassView{scene, phase, frame, credits};
}

// A year played in `frames` passes with the credits at its end, then its outcome screen.
void PlayYear(ResultsOverlay& overlay, int frames, int credits, int outcomeScene) {
    // Starts on the title, so that a year played right after another one is seen as a new game.
    FollowResults(overlay, View(kTitle), 100);
    for (int f = 1; f <= frames; ++f) {
        // One call for each pass, with frames counted from 1. The credits appear only in the last
        // pass, so the card's number has to come from there and not from an earlier one.
        FollowResults(overlay, View(kPlay, 1, f, f == frames ? credits : 0), 100);
    }
    if (outcomeScene == kEnding) {
        // A cleared year has one more pass in play, so 4980 frames are cleared at 4981. A game
        // over goes straight to its screen.
        FollowResults(overlay, View(kPlay, 7, frames + 1, credits), 100);  // the tick that cleared it
    }
    FollowResults(overlay, View(outcomeScene), 100);
}

TEST(ResultsOverlay, FollowsEachGameOfTheRunAndTakesTheCardDownOnLeaving) {
    ResultsOverlay overlay;
    RunRecords records;
    // The record to beat in the first year; no clear is set, which matters for the last year of
    // this test.
    records.closest = 30;
    StartResults(overlay, records);
    FollowResults(overlay, View(kTitle), 100);
    EXPECT_FALSE(overlay.shown);

    PlayYear(overlay, 7200, 44, kGameOver);
    ASSERT_TRUE(overlay.shown);
    EXPECT_EQ(overlay.card.end, GameEnd::GameOver);
    EXPECT_EQ(overlay.card.credits, 44);
    EXPECT_TRUE(overlay.card.newRecord) << "nearer 48 than the 30 before the run";
    FollowResults(overlay, View(kGameOver), 100);
    EXPECT_TRUE(overlay.shown) << "stands while the game-over screen does";
    FollowResults(overlay, View(kTitle), 100);
    EXPECT_FALSE(overlay.shown) << "the game's Z left the screen";

    // The next year is measured against the first: 40 is no record now.
    PlayYear(overlay, 7200, 40, kGameOver);
    ASSERT_TRUE(overlay.shown);
    EXPECT_FALSE(overlay.card.newRecord);
    // The best comes from the first year of this same overlay, not from the records passed to
    // StartResults, which said 30.
    EXPECT_EQ(overlay.card.best, "44 単位");

    FollowResults(overlay, View(kTitle), 100);
    PlayYear(overlay, 4980, 48, kEnding);
    ASSERT_TRUE(overlay.shown);
    EXPECT_EQ(overlay.card.end, GameEnd::Cleared);
    // The clear falls on pass 4981, and 4981 / 60 is 83.016 seconds, shown as 1:23.01; pass 4980
    // would have been 1:23.00.
    EXPECT_EQ(overlay.card.clearTime, "1:23.01");
    EXPECT_TRUE(overlay.card.newRecord);
}

TEST(ResultsOverlay, PressesOverTheGameOverScreenAndOnceTheCardWaits) {
    struct Case {
        const char* what;
        bool waiting;
        int key;  // 0: none
        int padBit;
        CardChoice choice;
    };
    // Until the card waits, the game still reads its own buttons, so only R, S and the pad's north
    // button may act on the card. Once it waits, shot and cancel belong to the card as well.
    const Case cases[] = {
        {"R over the game-over screen", false, kKeyR, -1, CardChoice::AnotherYear},
        {"S over the game-over screen", false, kKeyS, -1, CardChoice::Share},
        {"the game's Z stays the game's", false, kKeyZ, -1, CardChoice::None},
        {"the game's X stays the game's", false, kKeyX, -1, CardChoice::None},
        {"the pad's shot stays the game's", false, 0, kPadSouth, CardChoice::None},
        {"the pad's north button is another year", false, 0, kPadNorth, CardChoice::AnotherYear},
        {"waiting: the shot is another year", true, kKeyZ, -1, CardChoice::AnotherYear},
        {"waiting: R too", true, kKeyR, -1, CardChoice::AnotherYear},
        {"waiting: cancel quits", true, kKeyX, -1, CardChoice::Quit},
        {"waiting: S shares", true, kKeyS, -1, CardChoice::Share},
        {"waiting: another key does nothing", true, kKeyQ, -1, CardChoice::None},
        {"waiting: the pad's shot", true, 0, kPadSouth, CardChoice::AnotherYear},
        {"waiting: the pad's cancel", true, 0, kPadEast, CardChoice::Quit},
        {"waiting: the pad's west button shares", true, 0, kPadWest, CardChoice::Share},
        {"waiting: a direction does nothing", true, 0, kPadUpBit, CardChoice::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case has either a key or a pad bit: key 0 sends it to the pad's function, and the -1
        // of the key cases is never used.
        const CardChoice choice =
            c.key != 0 ? CardChoiceOfKey(c.waiting, c.key) : CardChoiceOfPad(c.waiting, c.padBit);
        EXPECT_EQ(choice, c.choice);
    }
}

TEST(ResultsOverlay, LinesCarryTheGhostAndBoardOnlyWhenThereAndHintsNameTheBindings) {
    ResultsOverlay overlay;
    overlay.card = MakeResultsCard(GameRecord{GameEnd::Cleared, 4980, 5100, 48}, RunRecords{});
    const KeyBindings keys;
    // Counted while both extra lines are still empty, so the test holds however many lines a plain
    // card has. It then expects exactly two more, the ghost's before the board's.
    const size_t plain = ResultsLines(overlay, keys).size();
    overlay.ghostLine = "37 passes (0.62 s) ahead of the ghost";
    overlay.boardLine = "#12 of 340";
    const std::vector<RecordLine> lines = ResultsLines(overlay, keys);
    ASSERT_EQ(lines.size(), plain + 2);
    EXPECT_EQ(lines[plain].value, overlay.ghostLine);
    EXPECT_EQ(lines[plain + 1].value, overlay.boardLine);

    EXPECT_EQ(ResultsHint(true, keys).rfind("Z / Enter / Space / R: ", 0), 0u) << ResultsHint(true, keys);
    KeyBindings spaceShot;
    // With the shot on Space, the hint must start with Space, drop Z and not name Space a second
    // time.
    ASSERT_TRUE(BindKey(spaceShot, Action::Shot, kKeySpace));
    EXPECT_EQ(ResultsHint(true, spaceShot).rfind("Space / Enter / R: ", 0), 0u)
        << ResultsHint(true, spaceShot);
    EXPECT_EQ(ResultsHint(false, keys).find('Z'), std::string::npos) << "Z is the game's there";
}

TEST(TitleOffer, StandsOnTheTitleBeforeAnyGameOfTheRun) {
    TitleOffer title;
    title.offer.offered = true;
    title.offer.month = 6;
    title.offer.credits = 12;
    struct Case {
        const char* what;
        bool offered;
        bool taken;
        int scene;
        bool gamePlayed;
        bool stands;
    };
    // The first case stands, and each of the others differs from it in a single value, so a
    // failure points at the one condition that was missed.
    const Case cases[] = {
        {"the title, nothing played yet", true, false, kTitle, false, true},
        {"in play", true, false, kPlay, false, false},
        {"the title after a game of this run", true, false, kTitle, true, false},
        {"taken already", true, true, kTitle, false, false},
        {"nothing to offer", false, false, kTitle, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        title.offer.offered = c.offered;
        title.taken = c.taken;
        EXPECT_EQ(OfferStands(title, View(c.scene), c.gamePlayed), c.stands);
    }
    // The last case left offered false, and the line's text is wanted for an offer that is there.
    title.offer.offered = true;
    EXPECT_EQ(TitleOfferLine(title.offer),
              "C: 前回の1年を続ける（6月・12単位） / Continue the last year (June, 12 credits)");
    EXPECT_EQ(TitleOfferLine(ContinueOffer{}), "");
}

TEST(Countdown, CountsThreeTwoOneThenEnds) {
    // A digit lasts 30 passes, rounded up: 61 is still "3", 60 is already "2", and 30 turns to
    // "1", which holds down to the last pass. At 0 there is no text.
    const std::pair<int, std::string> cases[] = {
        {kCountdownPasses, "3"}, {61, "3"}, {60, "2"}, {31, "2"}, {30, "1"}, {1, "1"}, {0, ""}};
    for (const auto& [left, text] : cases) {
        EXPECT_EQ(CountdownText(left), text) << left;
    }
    Countdown countdown;
    StartCountdown(countdown);
    EXPECT_EQ(countdown.left, kCountdownPasses);
}

TEST(TheatreNotice, SaysWhatTheReplayIsAndItsControlsForTheDevice) {
    Replay replay;
    replay.header.present = true;
    replay.header.date = "2026-12-19T10:00:00Z";
    struct Case {
        const char* what;
        std::vector<GameRecord> games;
        std::string english;
    };
    // The length is given in whole seconds, 4980 / 60 being 83 or 1:23. For a game over the number
    // in brackets is the credits, 30 of the 48.
    const Case cases[] = {
        {"a clear", {GameRecord{GameEnd::Cleared, 4980, 5100, 48}}, "A replay of a cleared year, 1:23"},
        {"a game over",
         {GameRecord{GameEnd::GameOver, 7200, 7300, 30}},
         "A replay of a year short of 48 (30)"},
        {"closed midway", {GameRecord{GameEnd::Closed, 300, 400, 2}}, "A replay of a year closed midway"},
        {"no games claimed", {}, "A replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replay.header.games = c.games;
        const TheatreNotice notice = NoticeOfReplay(replay, ControlsDevice::Keys);
        // Searched for rather than compared, so the words before the slash stay free. Of the
        // header's date only the day is shown.
        EXPECT_NE(notice.about.find(" / " + c.english + " (2026-12-19)"), std::string::npos) << notice.about;
    }
    // The last case emptied the games, so both devices are asked about the same replay without
    // any; only the controls may differ.
    const TheatreNotice keys = NoticeOfReplay(replay, ControlsDevice::Keys);
    const TheatreNotice touch = NoticeOfReplay(replay, ControlsDevice::Touch);
    // Stops the test here if there are no lines, as the checks below read the first one.
    ASSERT_FALSE(keys.controls.empty());
    ASSERT_FALSE(touch.controls.empty());
    EXPECT_NE(keys.controls[0].find("T/X"), std::string::npos);
    EXPECT_EQ(touch.controls[0].find("T/X"), std::string::npos) << "no keys by touch";
    EXPECT_NE(touch.controls[0].find("take over"), std::string::npos);
}

TEST(ReplaysPage, NamesTheRunUnderWayAsSuch) {
    RunsPages pages;
    pages.dataFolder = "/data";
    // Both replays carry the same header date and no games, so nothing but the file name can tell
    // the run under way from the older one.
    for (const char* name : {"20261219-110000.replay", "20261219-100000.replay"}) {
        KeptReplay kept;
        kept.name = name;
        kept.header.present = true;
        kept.header.date = "2026-12-19T10:00:00Z";
        pages.replays.push_back(kept);
    }
    PauseMenu menu;
    menu.page = MenuPage::Replays;
    menu.listRows = 2;
    const auto englishOf = [&](size_t row) {
        return DescribeMenu(menu, GameSettings{}, pages).lines[row].english;
    };
    EXPECT_EQ(englishOf(1), "no game") << "nothing under way named";
    // The bare file name, as in KeptReplay, without the data folder.
    pages.underWay = "20261219-110000.replay";
    EXPECT_EQ(englishOf(1), "プレイ中 / the run under way");
    EXPECT_EQ(englishOf(2), "no game") << "an older run stays as it was";
}

// On a page's title the joypad's cancel, which ends the game there, asks first: the game
// never reads it, the page is told once a press, and while the page asks the game reads no
// joypad button; after the answer what is still down waits to be released.
TEST(FirstMinute, APadsCancelOnThePagesTitleAsksFirst) {
    struct Step {
        const char* what;
        bool asks;      // the title on a page
        int pad;        // the device's joypad bits
        bool answered;  // the page answers before this pass
        int game;       // what the game reads
        int asked;      // the cancels held back so far
    };
    // The device's bits are numbered by position and need the shift; what the game reads uses
    // other constants, kPadButton1 for the shot and kPadButton2 for the cancel.
    const int a = 1 << kPadSouth;
    const int b = 1 << kPadEast;
    // The steps are one continuous story on a single GameInput, so their order matters: a held
    // button, an open question or a count carries over into the next step. Adding or moving a step
    // changes what the later ones should expect.
    const Step steps[] = {
        {"the shot starts as ever", true, a, false, kPadButton1, 0},
        {"nothing down", true, 0, false, 0, 0},
        {"cancel pressed: held back, the page asks", true, b, false, 0, 1},
        {"held on: still held back, asked once", true, b, false, 0, 1},
        {"the shot pressed while the page asks waits", true, a, false, 0, 1},
        {"answered, the shot still down: it waits for its release", true, a, true, 0, 1},
        {"let go", true, 0, false, 0, 1},
        {"the shot again is the game's", true, a, false, kPadButton1, 1},
        {"cancel again: the page asks again", true, b, false, 0, 2},
        {"answered as the shot goes down, before the game saw it: it waits", true, a, true, 0, 2},
        {"let go again", true, 0, false, 0, 2},
        {"in play the cancel is the game's", false, b, false, kPadButton2, 2},
    };
    GameInput input;
    const GameSettings settings;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The answer comes before the pass is built, so a button already down in that same pass
        // counts as held over and has to be released first, even if the game had not seen it yet.
        if (step.answered) {
            PageAnswered(input);
        }
        input.cancelAsks = step.asks;
        FrameInput device;
        device.pad = step.pad;
        FrameInput game;
        BuildGameInput(input, settings, device, 0, game);
        // Only the shot and cancel bits are compared; other bits in the game's pad do not matter
        // here.
        EXPECT_EQ(game.pad & (kPadButton1 | kPadButton2), step.game);
        // A running total: it goes up once for each press held back, not for each pass the button
        // stays down, so it is 1 from the third step on and 2 from the ninth.
        EXPECT_EQ(input.cancelsAsked, step.asked);
    }
}

}  // namespace
