#include "sim/replay_input.h"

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

InputChooser RecordingInput(InputChooser inner, Replay& recording) {
    return [inner = std::move(inner), &recording](const Program& p, long long pass) {
        const FrameInput in = inner(p, pass);
        if (!in.close) {
            AppendReplayFrame(recording, FrameFromInput(in.keys, in.pad));
        }
        return in;
    };
}
