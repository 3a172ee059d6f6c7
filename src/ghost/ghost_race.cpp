/*
 * FollowLivePass moves the race between waiting and racing, one live pass at a time. While
 * waiting, it primes a used ghost again and looks for a pass in which the live year runs. While
 * racing, it steps the ghost, feeds the live watch and refreshes the split, until the watch
 * records a finished game; the ghost is then played to its own end and the two records become the
 * result. The other functions turn the split and the result into standings and text.
 */
#include "ghost/ghost_race.h"

#include <cstdio>
#include <cstdlib>

#include "play/term_clock.h"
#include "shell/game_speed.h"

namespace {

bool YearRuns(const PassView& view) {
    return view.scene == SceneNumber(SceneId::ScenePlay) && view.yearPhase == YearRunning;
}

Standing StandingOf(int liveCredits, int ghostCredits) {
    if (liveCredits > ghostCredits) {
        return Standing::Ahead;
    }
    return liveCredits < ghostCredits ? Standing::Behind : Standing::Level;
}

// Starts the ghost's year again; on failure the ghost stays out of the race.
void Rearm(GhostRace& race) {
    // Cleared before the attempt, so a failed priming is not tried again on every pass. The null
    // program then keeps FollowLivePass from starting a race.
    race.rearm = false;
    race.error.clear();
    if (!PrimeGhost(race.ghost, race.error)) {
        race.ghost.program.reset();
    }
}

std::string EndText(const GameRecord& record) {
    switch (record.end) {
    case GameEnd::Cleared: return "cleared in " + std::to_string(record.yearPasses) + " passes";
    case GameEnd::GameOver: return "game over (" + std::to_string(record.credits) + " credits)";
    case GameEnd::Past48: return "past 48";
    case GameEnd::Closed: break;
    }
    return "stopped (" + std::to_string(record.credits) + " credits)";
}

}  // namespace

void UpdateSplit(Split& split, int liveCredits, int ghostCredits) {
    split.liveCredits = liveCredits;
    split.ghostCredits = ghostCredits;
    const Standing now = StandingOf(liveCredits, ghostCredits);
    // A change restarts the count, and the same pass then counts as 1. A lead taken in pass 100
    // and kept is therefore shown from pass 129, its 30th; if it is lost before that, the shown
    // standing never changes.
    if (now != split.held) {
        split.held = now;
        split.heldPasses = 0;
    }
    split.heldPasses += 1;
    if (split.heldPasses >= kSplitCalmPasses) {
        split.shown = split.held;
    }
}

int SplitDifference(const Split& split) {
    return split.liveCredits - split.ghostCredits;
}

bool BothCleared(const YearResult& result) {
    return result.live.end == GameEnd::Cleared && result.ghost.end == GameEnd::Cleared;
}

long long PassDifference(const YearResult& result) {
    return result.live.yearPasses - result.ghost.yearPasses;
}

double SecondsOfPasses(long long passes) {
    return static_cast<double>(passes) / kPassesPerSecond;
}

void FollowLivePass(GhostRace& race, const PassView& live) {
    if (!race.racing) {
        if (race.rearm && live.scene != SceneNumber(SceneId::ScenePlay)) {
            Rearm(race);  // off the field, where a moment's work is not seen
        }
        if (!YearRuns(live)) {
            return;
        }
        // Still set when the year begins without a pass off the play scene before it; the priming
        // then has to be done within this pass.
        if (race.rearm) {
            Rearm(race);
        }
        if (race.ghost.program == nullptr) {
            return;
        }
        // The live year's first pass: the ghost stands in the first pass of its own.
        race.racing = true;
        // Set at the start of the race but read only while not racing, so it takes effect after
        // this year has ended.
        race.rearm = true;
        race.resultKnown = false;
        // A fresh watch makes this year the first entry of its games, which the end of the race
        // reads with front(). The ghost is not stepped in this pass, since priming has already
        // played its first one.
        race.liveWatch = GameWatch{};
        WatchPass(race.liveWatch, live);
        race.split = Split{};
        UpdateSplit(race.split, live.credits, race.ghost.view.credits);
        return;
    }
    // Stepped before the comparison, so that both credit counts belong to the same pass of their
    // years.
    StepGhost(race.ghost);
    WatchPass(race.liveWatch, live);
    if (race.liveWatch.games.empty()) {
        UpdateSplit(race.split, live.credits, race.ghost.view.credits);
        return;
    }
    // The live year ended in this pass.
    race.result = YearResult{race.liveWatch.games.front(), FinishGhostYear(race.ghost)};
    race.resultKnown = true;
    race.racing = false;
}

bool GhostShown(const GhostRace& race) {
    return race.racing;
}

bool GhostHiddenByLive(const GhostView& ghost, int liveX, int liveY) {
    const int dx = ghost.playerX - liveX;
    const int dy = ghost.playerY - liveY;
    // Compares squares, so no root is needed. Offsets of 12 and 16 give 400, exactly the limit,
    // and the ghost is shown; 12 and 15 give 369 and it is hidden.
    return dx * dx + dy * dy < kGhostHideDistance * kGhostHideDistance;
}

GhostLook GhostLookFor(bool highContrast) {
    if (!highContrast) {
        return GhostLook{false, 110, 0, 0};
    }
    // Magenta: the set squares are light blue, the erasers pastel with white rims, the
    // student navy and brown; nothing on the field is drawn in it.
    return GhostLook{true, 130, 0xFF20C0u, 0xFF40FFu};
}

std::string SplitText(const Split& split) {
    const int difference = SplitDifference(split);
    char figures[64];
    std::snprintf(figures, sizeof figures, " %+d (%d : %d)", difference, split.liveCredits,
                  split.ghostCredits);
    // The word follows the calm standing but the figures are those of now, so the two can differ
    // for a while: "level +1 (5 : 4)" just after a credit is taken.
    switch (split.shown) {
    case Standing::Ahead: return std::string("ahead") + figures;
    case Standing::Behind: return std::string("behind") + figures;
    case Standing::Level: break;
    }
    return std::string("level") + figures;
}

std::string ResultText(const YearResult& result) {
    if (!BothCleared(result)) {
        return "you: " + EndText(result.live) + ", ghost: " + EndText(result.ghost);
    }
    const long long difference = PassDifference(result);
    if (difference == 0) {
        return "level with the ghost";
    }
    char text[96];
    // The figures are printed without a sign, as the words carry it: a difference of -37 means the
    // live year took 37 passes fewer and reads "ahead of".
    std::snprintf(text, sizeof text, "%lld passes (%.2f s) %s the ghost", std::llabs(difference),
                  SecondsOfPasses(std::llabs(difference)), difference < 0 ? "ahead of" : "behind");
    return text;
}
