#include "sim/replay_input.h"

#include <cstdio>
#include <utility>

InputChooser ReplayInput(const Replay& replay) {
    return [&replay, cursor = ReplayCursor{}](const Program&, long long) mutable {
        FrameInput in;
        ReplayFrame frame;
        if (NextReplayFrame(replay, cursor, frame)) {
            in.pad = InputFromFrame(frame, in.keys);
        } else {
            in.close = true;
        }
        return in;
    };
}

InputChooser RecordingInput(InputChooser inner, Replay& recording, ReplayTarget* target) {
    return [inner = std::move(inner), &recording, target, full = false, saveSaid = false](
               const Program& p, long long pass) mutable {
        const FrameInput in = inner(p, pass);
        if (!in.close && !full && !AppendReplayFrame(recording, FrameFromInput(in.keys, in.pad))) {
            full = true;
            std::fprintf(stderr,
                         "porukaton-sim: the recording holds %lld passes, the most a replay file can; "
                         "it stops here and keeps them\n",
                         kReplayMaxPasses);
        }
        if (target != nullptr && !SaveReplayWhenDue(*target, recording) && !saveSaid) {
            saveSaid = true;
            std::fprintf(stderr, "porukaton-sim: %s; trying again every few seconds\n",
                         target->error.c_str());
        }
        return in;
    };
}
