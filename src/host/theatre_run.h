#pragma once

// The replay theatre's run: a replay played back through the theatre's kit, its seeks
// carried out by playing the run again from its start on the quiet kit (the game is
// exact to the pass, so it lands on the very pass asked for), and the take-over.

#include <memory>

#include "app/program.h"
#include "replay/replay_kit.h"
#include "shell/game_watch.h"
#include "shell/theatre_kit.h"

// What the theatre shows of the pass that ran.
void NoteTheatrePass(Theatre& theatre, TheatreKit& theatreKit, const ReplayKit& replayKit,
                     const PassView& view);

// Plays the replay again from its start in a new Program, without showing or sounding
// it, up to `target` passes (or its end), the watch seeing every pass; then the looping
// sounds the game has on start again. False when the new game could not start.
bool SeekTheatre(std::unique_ptr<Program>& program, ReplayKit& replayKit, TheatreKit& theatreKit,
                 Theatre& theatre, GameWatch& watch, long long target);

// What the program shows after a pass, as the watch reads it.
PassView ViewOfProgram(const Program& program);
