/*
 * Turns one ended game into the figures of its results card, and the card into lines to show.
 * MakeResultsCard compares the game with the records given in `before` and with a copy that
 * AddGames has updated, so `before` must not contain this game yet, or a new record would look
 * like a tie. DescribeResultsCard needs only the card and picks its lines by how the game ended.
 */
#include "shell/results_card.h"

#include <algorithm>
#include <cstdio>

#include "core/game_numbers.h"

namespace {

constexpr int kPassesPerSecond = 60;
constexpr int kFullSpeedPercent = 100;

std::string CreditsText(int credits) {
    return std::to_string(credits) + " 単位";
}

}  // namespace

// Negative counts read as zero, and hundredths are cut, not rounded: 3725 passes are 62 seconds
// and 5 passes, 5 * 100 / 60 gives 8, so the text is "1:02.08". Minutes are not carried into
// hours.
std::string PassesAsTime(long long passes) {
    const long long whole = passes < 0 ? 0 : passes;
    const long long seconds = whole / kPassesPerSecond;
    const long long hundredths = whole % kPassesPerSecond * 100 / kPassesPerSecond;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", seconds / 60, seconds % 60, hundredths);
    return text;
}

ResultsCard MakeResultsCard(const GameRecord& game, const RunRecords& before, int speed) {
    ResultsCard card;
    card.end = game.end;
    card.credits = game.credits;
    card.yearPasses = game.yearPasses;
    // A game over comes at the year's end, a year past 48 runs on beyond it: both reached its last day.
    card.reached = YearDateText(std::clamp(game.yearPasses, 0ll, static_cast<long long>(kFramesPerYear - 1)));
    card.assisted = speed < kFullSpeedPercent;
    RunRecords after = before;
    AddGames(after, {game}, speed);
    switch (game.end) {
    case GameEnd::Cleared: {
        // Assisted and full-speed clears have separate bests, so a slowed game is never measured
        // against a full-speed one.
        const long long earlier = card.assisted ? before.fastestAssistedClear : before.fastestClear;
        const long long fastest = card.assisted ? after.fastestAssistedClear : after.fastestClear;
        card.clearTime = PassesAsTime(game.yearPasses);
        card.best = PassesAsTime(fastest);
        // An earlier time of 0 means no such clear yet, so the first is a record. Equalling the
        // best is not: against 7200 passes, 7199 counts and 7200 does not.
        card.newRecord = earlier == 0 || game.yearPasses < earlier;
        break;
    }
    case GameEnd::GameOver:
        // A negative `closest` means that no game has set one. Against such a value even a game
        // over with 0 credits is a new record.
        card.best = after.closest < 0 ? "-" : CreditsText(after.closest);
        card.newRecord = game.credits < kCreditsToClear && game.credits > before.closest;
        break;
    case GameEnd::Past48:
    case GameEnd::Closed: card.best = "-"; break;
    }
    return card;
}

std::vector<RecordLine> DescribeResultsCard(const ResultsCard& card) {
    std::vector<RecordLine> lines;
    switch (card.end) {
    case GameEnd::Cleared: lines.push_back({"進級！", "Year cleared", ""}); break;
    case GameEnd::GameOver: lines.push_back({"留年…", "Game over", ""}); break;
    case GameEnd::Past48: lines.push_back({"48を こえた", "Past 48", ""}); break;
    case GameEnd::Closed: lines.push_back({"途中でおしまい", "Closed midway", ""}); break;
    }
    lines.push_back({"単位", "Credits", CreditsText(card.credits)});
    if (card.end == GameEnd::Cleared) {
        lines.push_back({"進級までの時間", "Time to clear", card.clearTime + "  (" + card.reached + ")"});
        lines.push_back({card.assisted ? "ゆっくり進級の最速" : "最速の進級",
                         card.assisted ? "Fastest assisted clear" : "Fastest clear", card.best});
    } else {
        lines.push_back({"たどりついた日", "Date reached", card.reached});
        // The other two ends carry only "-" as their best, so no line is given to it.
        if (card.end == GameEnd::GameOver) {
            lines.push_back({"あと少し", "Closest short of 48", card.best});
        }
    }
    if (card.newRecord) {
        lines.push_back({"新記録！", "New record!", ""});
    }
    return lines;
}
