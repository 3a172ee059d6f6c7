#pragma once

// A ghost: a year of a recorded run played again beside the live game, pass by pass,
// so that the player races it. It is a second Program of its own, fed by the replay on
// a kit that shows, sounds and records nothing, with the replay's own random numbers
// (as a replay is played back anywhere): nothing of the live game's program, kit or
// random numbers is touched, so the live game runs exactly as it would without it.
//
// A ghost is primed to the first pass of the year it races (the replay played from
// its start, unseen) and then stepped once for each pass of the live year, from the
// live year's first pass. Once its year has ended (its clear, its game over) or its
// replay has run out, it stays where it ended.

#include <memory>
#include <string>

#include "app/program.h"
#include "platform/headless/quiet_kit.h"
#include "replay/replay.h"
#include "shell/game_watch.h"

// What a ghost shows after its last pass.
struct GhostView {
    int playerX = 0;  // the student's centre, play-field coordinates
    int playerY = 0;
    int directionOffset = 0;  // the student's sheet row and cell, as the game draws it
    int animationCell = 0;
    int hitState = 0;        // HitStateValue: 0 normal, 2 stunned
    int credits = 0;         // the year's credits (48 once it is cleared)
    int yearPhase = 0;       // the term clock's phase
    int frameCount = 0;      // the term clock's frames
    long long yearPass = 0;  // passes of its year played (1 in the year's first pass)
};

// The most passes a ghost plays unseen to reach its year (some nine hours on the
// title): a replay whose year starts later is refused.
constexpr long long kGhostPrimeLimit = 2000000;

struct Ghost {
    std::unique_ptr<Replay> replay;
    int game = 0;                   // the game of the replay raced (0: its first)
    std::unique_ptr<QuietKit> kit;  // its random numbers from the replay's seed
    ReplayCursor cursor;            // the replay's passes played so far
    std::unique_ptr<Program> program;
    GameWatch watch;  // the ghost's run, from its start
    GhostView view;
    bool fresh = false;  // primed and not stepped since
    bool ended = false;  // its year ended, or its replay ran out: it stays
    GameRecord end;      // how its year ended, once ended
};

// The program's state after a pass, as a watch reads it.
PassView ViewOfPass(const Program& program);

// Makes a ghost of game `game` of `replay` and primes it. False with the reason in
// `error` when the replay holds no such year (or it starts beyond kGhostPrimeLimit).
bool LoadGhost(Ghost& ghost, const Replay& replay, int game, std::string& error);

// Plays the ghost's replay again from its start, unseen, to the first pass of its
// year. False with the reason in `error` as LoadGhost.
bool PrimeGhost(Ghost& ghost, std::string& error);

// One pass of the ghost's year; nothing once it has ended.
void StepGhost(Ghost& ghost);

// How the ghost's year ends: it is played on, unseen, to its end (at most the rest of
// its year); a year past 48, which never ends, ends as past-48 where it stands.
GameRecord FinishGhostYear(Ghost& ghost);

// The game a replay's ghost races by default: its fastest clear, else its first game.
int GhostGameOf(const ReplayHeader& header);
