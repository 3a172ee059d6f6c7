/*
 * Builds input choosers that wrap one another: asked for a pass's input, a recording chooser first
 * asks its inner one, then stores the answer. The caller's objects are held by reference, while
 * the replay cursor and the recording notes live inside the chooser.
 */
#include "sim/replay_input.h"

#include <utility>

InputChooser AutoplayInput(Autoplayer& autoplayer) {
    return [&autoplayer](const Program& p, long long) { return ChooseAutoplayInput(autoplayer, p); };
}

InputChooser ReplayInput(const Replay& replay) {
    return [&replay, cursor = ReplayCursor{}](const Program&, long long) mutable {
        return NextReplayInput(replay, cursor);
    };
}

InputChooser RecordingInput(InputChooser inner, Replay& recording, ReplayTarget* target) {
    return [inner = std::move(inner), &recording, target, notes = RecordingNotes{}](const Program& p,
                                                                                    long long pass) mutable {
        const FrameInput in = inner(p, pass);
        if (!in.close) {
            RecordPass(recording, FrameFromInput(in.keys, in.pad), target, notes, "porukaton-sim");
        }
        return in;
    };
}

Replay RecordAutoplayRun(AutoplayMode mode, uint64_t seed, long long maxPasses) {
    Replay replay;
    replay.seed = seed;
    Autoplayer autoplayer(mode, seed);
    SimRun run;
    run.seed = seed;
    run.maxPasses = maxPasses;
    // No target is given, so the recording stays in memory. The chooser refers to both locals,
    // which live until RunSimulation has returned.
    run.chooseInput = RecordingInput(AutoplayInput(autoplayer), replay);
    RunSimulation(run);
    return replay;
}
