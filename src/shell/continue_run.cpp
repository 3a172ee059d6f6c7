/*
 * Decides whether the newest readable kept run can be continued, words that offer for the title,
 * and prepares the replay the continued run records into. FindContinueOffer picks the run and
 * ContinueOfferOf judges its last game; the offer's handOverPass then tells ContinuedReplay where
 * the old passes end.
 */
#include "shell/continue_run.h"

#include <algorithm>

#include "core/game_numbers.h"

namespace {

// The school month `yearPasses` into the year: April first.
int SchoolMonth(long long yearPasses) {
    // Month index 0 gives 4 (April), 9 gives 1 (January) and 11 gives 3 (March); the clamp keeps a
    // count at or past the year's end in March.
    const long long index = std::clamp<long long>(yearPasses / kFramesPerMonth, 0, kMonthsPerYear - 1);
    return static_cast<int>((index + 3) % kMonthsPerYear) + 1;
}

const char* MonthName(int month) {
    static const char* const kNames[kMonthsPerYear] = {"January",   "February", "March",    "April",
                                                       "May",       "June",     "July",     "August",
                                                       "September", "October",  "November", "December"};
    return month >= 1 && month <= kMonthsPerYear ? kNames[month - 1] : "";
}

}  // namespace

ContinueOffer ContinueOfferOf(const KeptReplay& kept, const std::vector<GameRecord>& games) {
    ContinueOffer offer;
    // The test for no games has to come before games.back(), which is undefined on an empty
    // vector.
    if (!kept.error.empty() || games.empty() || kept.passes <= 0 || kept.header.rules != kRulesVersion) {
        return offer;
    }
    const GameRecord& last = games.back();
    // A snapshot (the run killed) claims the year under way as closed in the pass after
    // the kept ones, as its replay played back shows it.
    if (last.end != GameEnd::Closed || last.endPass > kept.passes + 1) {
        return offer;
    }
    offer.offered = true;
    offer.path = kept.path;
    offer.name = kept.name;
    offer.handOverPass = kept.passes;
    offer.yearPasses = last.yearPasses;
    offer.month = SchoolMonth(last.yearPasses);
    offer.credits = last.credits;
    return offer;
}

ContinueOffer FindContinueOffer(const std::vector<KeptReplay>& newestFirst) {
    for (const KeptReplay& kept : newestFirst) {
        // Only the first readable run counts: if its last game was finished, no older run is
        // offered in its place.
        if (kept.error.empty()) {
            return ContinueOfferOf(kept, kept.header.games);
        }
    }
    return ContinueOffer{};
}

std::string ContinueOfferText(const ContinueOffer& offer) {
    if (!offer.offered) {
        return "";
    }
    const std::string credits = std::to_string(offer.credits);
    return "前回の1年を続ける（" + std::to_string(offer.month) + "月・" + credits +
           "単位） / Continue the last year (" + MonthName(offer.month) + ", " + credits +
           (offer.credits == 1 ? " credit)" : " credits)");
}

Replay ContinuedReplay(const Replay& kept, const ContinueOffer& offer, const std::string& date) {
    Replay replay = kept;
    TruncateReplay(replay, std::min(offer.handOverPass, kept.passes));
    std::vector<GameRecord>& games = replay.header.games;
    // The closed year goes on, so its record must go, or the year would be listed once as closed
    // and again when it really ends.
    if (!games.empty() && games.back().end == GameEnd::Closed) {
        games.pop_back();
    }
    replay.header.present = true;
    replay.header.date = date;
    return replay;
}
