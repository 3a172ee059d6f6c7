#include "shell/game_watch.h"

namespace {

constexpr int kYearRunning = 1;
constexpr int kCreditsToClear = 48;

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
    const bool inPlay = view.scene == kWatchScenePlay;
    if (!watch.playing) {
        // A game starts in the first pass of the play scene with the year running.
        if (inPlay && view.yearPhase == kYearRunning) {
            watch.playing = true;
            NoteRunningYear(watch, view);
        }
        return;
    }
    if (inPlay && view.yearPhase == kYearRunning) {
        NoteRunningYear(watch, view);
        return;
    }
    if (inPlay) {
        // The tick that found exactly 48 advanced the year by one pass, then cleared it.
        EndGame(watch, GameEnd::Cleared, watch.lastFrame + 1, watch.passes, kCreditsToClear);
    } else if (view.scene == kWatchSceneGameOver) {
        EndGame(watch, GameEnd::GameOver, watch.lastFrame, watch.passes, watch.lastCredits);
    } else {
        EndGame(watch, GameEnd::Closed, watch.lastFrame, watch.lastPlayPass, watch.lastCredits);
    }
}

void EndWatch(GameWatch& watch) {
    if (watch.playing) {
        EndGame(watch, watch.lastCredits > kCreditsToClear ? GameEnd::Past48 : GameEnd::Closed,
                watch.lastFrame, watch.lastPlayPass, watch.lastCredits);
    }
}

bool GamePlayed(const GameWatch& watch) {
    return watch.playing || !watch.games.empty();
}
