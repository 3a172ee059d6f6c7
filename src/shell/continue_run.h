#pragma once

// Going on with a year the player closed midway. The title offers "continue the last
// year (month, credits)" when the newest kept run ended by closing in the middle of a
// year; the host then plays that run's kept passes again quietly, from its seed, and
// hands over to the player after the last of them. The continued run is recorded as a
// new replay: the old one's seed and passes up to the hand-over, then the new passes
// after them, so it plays back exactly like any other.

#include <string>
#include <vector>

#include "replay/replay.h"
#include "shell/replay_store.h"

struct ContinueOffer {
    bool offered = false;
    std::string path;            // the kept replay to continue
    std::string name;            // its file name
    long long handOverPass = 0;  // the last kept pass: the player plays from the next one
    long long yearPasses = 0;    // how far the closed year had run
    int month = 0;               // its school month (4 to 12, then 1 to 3)
    int credits = 0;             // the credits it held
};

// The offer among the kept replays (as ListKeptReplays gives them, newest first): the
// newest readable run, when its last game is a year closed midway, recorded under
// these rules; none otherwise. `games`, when given, stands in for the newest run's
// header's games (a run whose program was killed keeps no line for its last game: the
// host can watch its passes played again and pass what the watch saw).
ContinueOffer FindContinueOffer(const std::vector<KeptReplay>& newestFirst);
ContinueOffer ContinueOfferOf(const KeptReplay& kept, const std::vector<GameRecord>& games);

// The title's line: "前回の1年を続ける（6月・12単位） / Continue the last year (June, 12 credits)".
std::string ContinueOfferText(const ContinueOffer& offer);

// The replay a continued run records into, made from the kept one: the same seed and
// its passes up to the hand-over, the header's games before the closed year (which
// goes on), the run's speed, and `date` as its new start. Recording then appends
// the player's passes after the old ones.
Replay ContinuedReplay(const Replay& kept, const ContinueOffer& offer, const std::string& date);
