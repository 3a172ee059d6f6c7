// The results card's figures from a game's end: the credits, the school date reached
// or the time to clear, the player's best and whether this game set it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "host/theatre_run.h"
#include "platform/headless/headless_kit.h"
#include "replay/replay_kit.h"
#include "shell/game_watch.h"
#include "shell/results_card.h"
#include "sim/replay_input.h"

namespace {

// The third figure is set 100 above the second, so a card that took the wrong one would show
// another time: 4100 passes read as 1:08.33 where 4000 read as 1:06.66.
GameRecord Game(GameEnd end, long long year, int credits) {
    return GameRecord{end, year, year + 100, credits};
}

// A time of zero stands for no clear yet and a closest of -1 for no game over yet. The clear
// counts follow from the times, so the two agree in the records built here.
RunRecords Before(long long fastest, int closest, long long fastestAssisted = 0) {
    RunRecords r;
    r.games = 3;
    r.clears = fastest > 0 ? 1 : 0;
    r.fastestClear = fastest;
    r.closest = closest;
    r.assistedClears = fastestAssisted > 0 ? 1 : 0;
    r.fastestAssistedClear = fastestAssisted;
    return r;
}

TEST(ResultsCard, FiguresOfEachEndAgainstTheRecordsBefore) {
    struct Case {
        const char* what;
        GameRecord game;
        RunRecords before;
        int speed;
        std::string clearTime;
        std::string reached;
        std::string best;
        bool newRecord;
    };
    // Passes are sixtieths of a second, and the hundredths are cut, not rounded: 4000 / 60 =
    // 66.666 reads 1:06.66. The dates fit 20 passes a day and months of 30 days from April 1: 3000
    // passes are 150 days, so September 1. From 7200 on the date stays at March 30.
    const Case cases[] = {
        {"a first clear", Game(GameEnd::Cleared, 4000, 48), Before(0, -1), 100, "1:06.66",
         "10月21日 / October 21", "1:06.66", true},
        {"a slower clear", Game(GameEnd::Cleared, 5000, 48), Before(4000, 40), 100, "1:23.33",
         "12月11日 / December 11", "1:06.66", false},
        {"a faster clear", Game(GameEnd::Cleared, 3000, 48), Before(4000, 40), 100, "0:50.00",
         "9月1日 / September 1", "0:50.00", true},
        {"a slowed clear has records of its own", Game(GameEnd::Cleared, 3600, 48), Before(3000, 40), 50,
         "1:00.00", "10月1日 / October 1", "1:00.00", true},
        {"a slowed clear slower than the slowed best", Game(GameEnd::Cleared, 3600, 48),
         Before(3000, 40, 3500), 60, "1:00.00", "10月1日 / October 1", "0:58.33", false},
        {"a game over nearer 48 than ever", Game(GameEnd::GameOver, 7200, 44), Before(0, 30), 100, "",
         "3月30日 / March 30", "44 単位", true},
        {"a game over short of the closest", Game(GameEnd::GameOver, 7200, 20), Before(0, 30), 100, "",
         "3月30日 / March 30", "30 単位", false},
        {"a first game over", Game(GameEnd::GameOver, 7200, 0), Before(0, -1), 100, "", "3月30日 / March 30",
         "0 単位", true},
        {"past 48 sets nothing", Game(GameEnd::Past48, 9000, 50), Before(0, 30), 100, "",
         "3月30日 / March 30", "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The speed picks which best counts: at 50 a clear in 3600 passes is a record although the
        // unslowed best is 3000, while at 60 it loses to a slowed best of 3500.
        const ResultsCard card = MakeResultsCard(c.game, c.before, c.speed);
        EXPECT_EQ(card.credits, c.game.credits);
        EXPECT_EQ(card.clearTime, c.clearTime);
        EXPECT_EQ(card.reached, c.reached);
        EXPECT_EQ(card.best, c.best);
        EXPECT_EQ(card.newRecord, c.newRecord);
        EXPECT_EQ(card.assisted, c.speed < 100);
        // The lines: a heading, the credits, and "New record!" exactly when it is one.
        const std::vector<RecordLine> lines = DescribeResultsCard(card);
        // Stops here on a short list, since the second line is read by its index next.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1].value, std::to_string(c.game.credits) + " 単位");
        EXPECT_EQ(lines.back().english == "New record!", c.newRecord);
        bool dateShown = false;
        for (const RecordLine& line : lines) {
            // Found as a part of a value, so the line that carries the date may hold other text
            // too.
            dateShown = dateShown || line.value.find(c.reached) != std::string::npos;
        }
        EXPECT_TRUE(dateShown);
    }
}

TEST(ResultsCard, PassesReadAsMinutesSecondsAndHundredths) {
    // 59 passes are 98.33 hundredths, cut to 98. Minutes run on past 60 without turning into
    // hours, and a negative count reads as zero.
    const std::pair<long long, const char*> cases[] = {
        {0, "0:00.00"},    {59, "0:00.98"},         {60, "0:01.00"},
        {7199, "1:59.98"}, {3661 * 60, "61:01.00"}, {-5, "0:00.00"},
    };
    for (const auto& [passes, text] : cases) {
        EXPECT_EQ(PassesAsTime(passes), text) << passes;
    }
}

// A whole cleared year played by the autoplayer, watched as the shell watches a run:
// the card of its end shows its 48 credits and the pass of the clear as its time.
TEST(ResultsCard, TheCardOfAClearedYearPlayedThrough) {
    Replay replay = RecordAutoplayRun(AutoplayMode::Clear, 5, 20000);
    HeadlessKit headless(replay.seed, "");
    ReplayKit kit(headless, replay, ReplayKit::Mode::Play);
    auto program = std::make_unique<Program>(kit);
    ASSERT_EQ(StartUp(*program), 0);
    GameWatch watch;
    // The loop ends with the first finished game or when a pass reports the program over; the
    // count asserted below tells the two apart.
    while (watch.games.empty() && RunLoopPass(*program)) {
        WatchPass(watch, ViewOfProgram(*program));
    }
    ASSERT_EQ(watch.games.size(), 1u);
    const GameRecord& game = watch.games[0];
    ASSERT_EQ(game.end, GameEnd::Cleared);
    // Empty records hold no clear, so this one has to count as a record.
    const ResultsCard card = MakeResultsCard(game, RunRecords{});
    EXPECT_EQ(card.credits, 48);
    EXPECT_EQ(card.clearTime, PassesAsTime(game.yearPasses));
    EXPECT_EQ(card.reached, YearDateText(game.yearPasses));
    EXPECT_TRUE(card.newRecord);
    // The same clear again is no new record.
    RunRecords after;
    // With the game counted in, its own time is the best, and an equal time must not pass for a
    // faster one.
    AddGames(after, watch.games);
    EXPECT_FALSE(MakeResultsCard(game, after).newRecord);
}

}  // namespace
