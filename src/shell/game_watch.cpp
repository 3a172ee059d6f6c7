/*
 * Follows a run one pass at a time as a small state machine: a game opens when the play scene
 * shows a running year, and the first pass that shows anything else closes it with a record. What
 * the last running pass showed is kept because the pass that ends a game may no longer show it.
 * EndWatch closes a game the run broke off, GamesSoFar does the same on a copy, and GamesFitPasses
 * tests a claimed list without watching anything.
 */
#include "shell/game_watch.h"

namespace {

void EndGame(GameWatch& watch, GameEnd end, long long yearPasses, long long pass, int credits) {
    watch.games.push_back(GameRecord{end, yearPasses, pass, credits});
    watch.playing = false;
}

void NoteRunningYear(GameWatch& watch, const PassView& view) {
    watch.lastPlayPass = watch.passes;
    watch.lastFrame = view.frameCount;
    watch.lastCredits = view.credits;
}

}  // namespace

void WatchPass(GameWatch& watch, const PassView& view) {
    watch.passes += 1;
    watch.lastView = view;
    const bool inPlay = view.scene == SceneNumber(SceneId::ScenePlay);
    if (!watch.playing) {
        // A game starts in the first pass of the play scene with the year running.
        if (inPlay && view.yearPhase == YearRunning) {
            watch.playing = true;
            NoteRunningYear(watch, view);
        }
        return;
    }
    if (inPlay && view.yearPhase == YearRunning) {
        NoteRunningYear(watch, view);
        return;
    }
    if (inPlay) {
        // The tick that found exactly 48 advanced the year by one pass, then cleared it.
        EndGame(watch, GameEnd::Cleared, watch.lastFrame + 1, watch.passes, kCreditsToClear);
    } else if (view.scene == SceneNumber(SceneId::SceneGameOver)) {
        EndGame(watch, GameEnd::GameOver, watch.lastFrame, watch.passes, watch.lastCredits);
    } else {
        // Left for some other scene, the year is dated by the last pass it still ran in, not by
        // this one.
        EndGame(watch, GameEnd::Closed, watch.lastFrame, watch.lastPlayPass, watch.lastCredits);
    }
}

void EndWatch(GameWatch& watch) {
    // Ending a game clears `playing`, so a second call adds no second record.
    if (watch.playing) {
        EndGame(watch, watch.lastCredits > kCreditsToClear ? GameEnd::Past48 : GameEnd::Closed,
                watch.lastFrame, watch.lastPlayPass, watch.lastCredits);
    }
}

bool GamePlayed(const GameWatch& watch) {
    return watch.playing || !watch.games.empty();
}

std::vector<GameRecord> GamesSoFar(const GameWatch& watch) {
    GameWatch now = watch;
    // Shows the copy its last view once more as an extra pass. After 500 passes with a year
    // running, that year is claimed closed in pass 501, with its frame count unchanged; before the
    // first pass there is no view to repeat.
    if (now.passes > 0) {
        WatchPass(now, now.lastView);
    }
    EndWatch(now);
    return now.games;
}

bool GamesFitPasses(const std::vector<GameRecord>& games, long long passes, std::string& why) {
    long long previousEnd = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        const GameRecord& game = games[i];
        const std::string which = "game " + std::to_string(i + 1) + " ";
        const long long start = game.endPass - game.yearPasses;
        // A year may begin one pass before the previous game's end, but no earlier. After an end
        // in pass 100, 50 year passes ending in pass 149 start at 99 and fit; ending in pass 148
        // they start at 98 and do not.
        if (game.yearPasses < 0 || game.endPass > passes || start < 0 || start + 1 < previousEnd) {
            why = which + "does not fit in the run's " + std::to_string(passes) + " passes";
            return false;
        }
        bool fits = true;
        switch (game.end) {
        case GameEnd::Cleared:
            fits = i + 1 == games.size() && game.credits == kCreditsToClear && game.yearPasses >= 1 &&
                   game.yearPasses <= kLatestClearPass;
            break;
        case GameEnd::GameOver:
            fits = game.credits < kCreditsToClear && game.yearPasses == kFramesPerYear;
            break;
        case GameEnd::Past48: fits = game.credits > kCreditsToClear; break;
        case GameEnd::Closed: fits = true; break;
        }
        if (!fits) {
            why = which + "ended as no game can (" + GameEndName(game.end) + " with " +
                  std::to_string(game.credits) + " credits after " + std::to_string(game.yearPasses) +
                  " passes)";
            return false;
        }
        previousEnd = game.endPass;
    }
    return true;
}
