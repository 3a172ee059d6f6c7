#pragma once

// Watches a run from outside the game, pass by pass, and notes how each game in it
// ended: the shell keeps that in a kept replay's header, and the verifier compares a
// replay's claim with what playing it shows. It reads only what any observer of the
// program can see after a pass (the scene, the term clock, the credits); it never
// changes the game.

#include <string>
#include <vector>

#include "replay/replay.h"

// What the program shows after one pass.
struct PassView {
    int scene = 0;       // SceneId's number
    int yearPhase = 0;   // the term clock's phase (1 running, 7 or 77 cleared)
    int frameCount = 0;  // the term clock's frames
    int credits = 0;
};

// The scene numbers the watch needs (the game's SceneId).
constexpr int kWatchScenePlay = 2;
constexpr int kWatchSceneGameOver = 10;

struct GameWatch {
    std::vector<GameRecord> games;  // the games that have ended, in order
    bool playing = false;           // a game is under way
    long long passes = 0;           // passes watched
    long long lastPlayPass = 0;     // the last pass of the running year
    int lastFrame = 0;              // the year's frames in that pass
    int lastCredits = 0;
    PassView lastView;  // what the last pass showed
};

// One pass after it ran.
void WatchPass(GameWatch& watch, const PassView& view);

// The run ended (the window closed or the replay ran out): a game under way ends as
// closed, or past 48 when the count went past 48 and the year can no longer end, in
// the last pass of its running year.
void EndWatch(GameWatch& watch);

// True when some game has started: the run is worth keeping.
bool GamePlayed(const GameWatch& watch);

// The games as they stand now: those that ended and the one under way ended as playing
// the run's passes so far shows (its replay closes the window in the pass after them,
// which shows what the last pass showed; then EndWatch).
std::vector<GameRecord> GamesSoFar(const GameWatch& watch);

// The latest pass of its year a clear can come in (a count of exactly 48 reached in the
// year's last frames is cleared a few passes past its end).
constexpr long long kLatestClearPass = 7204;

// True when the games a header claims could have been played in a run of `passes`
// passes: in order, each year within the run and after the game before, a clear only as
// the run's last game (the clear screen ends the program) with 48 credits in its year,
// a game over at the year's end short of 48, past 48 above 48. Otherwise false with the
// reason in `why`.
bool GamesFitPasses(const std::vector<GameRecord>& games, long long passes, std::string& why);
