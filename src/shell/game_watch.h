#pragma once

// Watches a run from outside the game, pass by pass, and notes how each game in it
// ended: the shell keeps that in a kept replay's header, and the verifier compares a
// replay's claim with what playing it shows. It reads only what any observer of the
// program can see after a pass (the scene, the term clock, the credits); it never
// changes the game.

#include <vector>

#include "replay/replay_file.h"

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
};

// One pass after it ran.
void WatchPass(GameWatch& watch, const PassView& view);

// The run ended (the window closed or the replay ran out): a game under way ends as
// closed, or past 48 when the count went past 48 and the year can no longer end, in
// the last pass of its running year.
void EndWatch(GameWatch& watch);

// True when some game has started: the run is worth keeping.
bool GamePlayed(const GameWatch& watch);
