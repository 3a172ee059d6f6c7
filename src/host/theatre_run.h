#pragma once

// The replay theatre's run: a replay played back through the theatre's kit, its seeks
// carried out by playing the run again from its start on the quiet kit (the game is
// exact to the pass, so it lands on the very pass asked for), and the take-over.
//
// A seek may be far (a replay of a billion passes takes over half an hour to play
// again), so the host carries it out in slices: each host pass plays a bounded slice of
// the seek's quiet passes and then shows the picture as it stands and takes the
// window's events, so that quitting and the close box answer at once. When the slices
// reach the target the theatre goes on exactly as after a seek made at once.

#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "app/program.h"
#include "replay/replay.h"
#include "replay/replay_kit.h"
#include "shell/game_watch.h"
#include "shell/theatre_kit.h"

// What the theatre shows of the pass that ran.
void NoteTheatrePass(Theatre& theatre, TheatreKit& theatreKit, const ReplayKit& replayKit,
                     const PassView& view);

// A seek under way.
struct TheatreSeek {
    long long target = -1;  // the pass it lands on (-1: no seek under way)
    PassView view;          // what the last of its passes showed
};

// The pieces of a replay played back that a seek works on.
struct TheatreParts {
    std::unique_ptr<Program>& program;
    ReplayKit& replayKit;
    TheatreKit& theatreKit;
    Theatre& theatre;
    GameWatch& watch;
};

// How much of a seek one slice plays: at most `passes` passes, and none begun after
// `until` (but always one, so that every slice goes on).
struct SeekSlice {
    long long passes = std::numeric_limits<long long>::max();
    std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max();
};

// The slice the host plays between two pictures: about half a frame's time.
SeekSlice HostSeekSlice();

// Begins a seek to `target`: a new Program starts the replay again from its start,
// without showing or sounding it, and the watch starts afresh; the theatre's position
// is the target meanwhile (a seek asked for during the seek counts from it). False
// when the new game could not start (no seek is then under way).
bool BeginTheatreSeek(TheatreSeek& seek, TheatreParts parts, long long target);

// Plays one slice of the seek under way, the watch seeing every pass; the last pass
// draws its picture. True when the seek has ended (landed on its target, or the game
// ended before it): the looping sounds the game has on start again and the theatre
// notes the pass, as after a seek made at once.
bool ContinueTheatreSeek(TheatreSeek& seek, TheatreParts parts, const SeekSlice& slice);

// A seek asked for while one is under way (theatre.seekTo): onward from where the seek
// has come it goes on to the new target, otherwise it begins again. False when a new
// game could not start.
bool RetargetTheatreSeek(TheatreSeek& seek, TheatreParts parts);

// The whole seek at once: plays the replay again from its start up to `target` passes
// (or its end). False when the new game could not start.
bool SeekTheatre(std::unique_ptr<Program>& program, ReplayKit& replayKit, TheatreKit& theatreKit,
                 Theatre& theatre, GameWatch& watch, long long target);

// What the program shows after a pass, as the watch reads it.
PassView ViewOfProgram(const Program& program);

// How a run reads the replay it is to play.
enum class ReplayOpening {
    Read,     // read: the theatre plays it
    Refused,  // a replay named on the command line cannot be read: the game ends (exit 2)
    Dropped,  // one chosen in the run before has vanished or changed: said, a new game instead
};

// Reads the replay at `path` into `replay`. `chosen`: it was chosen in the run before
// (the pause menu's Replays page, a file dropped on the window), and may have been
// deleted or changed since. `message` gets what to tell the player when it is not Read.
ReplayOpening OpenReplayToPlay(const std::string& path, bool chosen, Replay& replay, std::string& message);
