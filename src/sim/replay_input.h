#pragma once

#include <cstdint>

#include "replay/replay_io.h"
#include "sim/autoplayer.h"
#include "sim/sim_runner.h"

// The runner's input from the autoplayer. `autoplayer` must outlive the chooser.
InputChooser AutoplayInput(Autoplayer& autoplayer);

// The runner's input from a replay: each pass takes the replay's next frame, and the
// pass after the last one closes the window, as the recorded run ended. `replay`
// must outlive the chooser.
InputChooser ReplayInput(const Replay& replay);

// Passes the input that `inner` chooses on and adds it to `recording`, one frame for
// each pass that reads input (not the one whose window is closed), and with a
// `target` saves a snapshot into it when one is due. At kReplayMaxPasses the recording
// stops with a message and keeps what it has. `recording` and `target` must outlive
// the chooser.
InputChooser RecordingInput(InputChooser inner, Replay& recording, ReplayTarget* target = nullptr);

// The autoplayer of `mode` and `seed` played on the runner for at most `maxPasses`
// passes, and its buttons recorded.
Replay RecordAutoplayRun(AutoplayMode mode, uint64_t seed, long long maxPasses);
