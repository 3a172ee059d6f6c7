/*
 * Keeps a run's input as spans of equal frames and plays it back. FrameFromInput packs a pass's
 * keys and pad bits, and AppendReplayFrame lengthens the last span or opens a new one. A
 * ReplayCursor then walks the spans, and InputFromFrame unpacks each frame into key bytes and pad
 * bits.
 */
#include "replay/replay.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace {

// The keys of the six buttons, in bit order.
constexpr int kButtonKeys[6] = {kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyZ, kKeyX};

// Indexed by GameEnd's value, so the order must match the enum.
constexpr const char* kGameEndNames[] = {"cleared", "game-over", "past-48", "closed"};

}  // namespace

bool operator==(const GameRecord& a, const GameRecord& b) {
    return a.end == b.end && a.yearPasses == b.yearPasses && a.endPass == b.endPass && a.credits == b.credits;
}

const char* GameEndName(GameEnd end) {
    return kGameEndNames[static_cast<int>(end)];
}

// An unknown name leaves `end` as it was; case matters.
bool GameEndOfName(const std::string& name, GameEnd& end) {
    for (int i = 0; i < 4; ++i) {
        if (name == kGameEndNames[i]) {
            end = static_cast<GameEnd>(i);
            return true;
        }
    }
    return false;
}

bool AppendReplayFrame(Replay& replay, ReplayFrame frame) {
    if (replay.passes >= kReplayMaxPasses) {
        return false;
    }
    if (!replay.spans.empty()) {
        ReplaySpan& last = replay.spans.back();
        if (last.frame.keys == frame.keys && last.frame.pad == frame.pad) {
            last.count += 1;
            replay.passes += 1;
            return true;
        }
    }
    // Checked only here because a pass that lengthens the last span needs no new one, so a replay
    // full of spans can still grow.
    if (static_cast<long long>(replay.spans.size()) >= kReplayMaxSpans) {
        return false;
    }
    replay.passes += 1;
    replay.spans.push_back(ReplaySpan{1, frame});
    return true;
}

void TruncateReplay(Replay& replay, long long passes) {
    long long kept = 0;
    size_t spans = 0;
    while (spans < replay.spans.size() && kept < passes) {
        ReplaySpan& span = replay.spans[spans];
        // Cuts the span in which the limit falls: spans of 5, 3 and 4 kept to 7 passes become 5
        // and 2. A limit beyond the end changes nothing; 0 empties the replay.
        span.count = std::min(span.count, passes - kept);
        kept += span.count;
        spans += 1;
    }
    replay.spans.resize(spans);
    replay.passes = kept;
}

bool NextReplayFrame(const Replay& replay, ReplayCursor& cursor, ReplayFrame& frame) {
    // The cursor moves on only when the next pass is asked for, so `used` may equal the span's
    // count between calls.
    while (cursor.span < replay.spans.size() && cursor.used >= replay.spans[cursor.span].count) {
        cursor.span += 1;
        cursor.used = 0;
    }
    if (cursor.span >= replay.spans.size()) {
        return false;
    }
    frame = replay.spans[cursor.span].frame;
    cursor.used += 1;
    cursor.pass += 1;
    return true;
}

FrameInput NextReplayInput(const Replay& replay, ReplayCursor& cursor) {
    FrameInput in;
    ReplayFrame frame;
    if (NextReplayFrame(replay, cursor, frame)) {
        in.pad = InputFromFrame(frame, in.keys);
    } else {
        in.close = true;
    }
    return in;
}

ReplayFrame FrameFromInput(const char keys[256], int pad) {
    ReplayFrame frame;
    for (int b = 0; b < 6; b++) {
        // Only the value 1 counts as down.
        if (keys[kButtonKeys[b]] == 1) {
            frame.keys |= 1u << b;
        }
    }
    frame.pad = static_cast<unsigned>(pad) & kReplayButtonMask;
    return frame;
}

int InputFromFrame(ReplayFrame frame, char keys[256]) {
    for (int b = 0; b < 6; b++) {
        keys[kButtonKeys[b]] = (frame.keys >> b) & 1u ? 1 : 0;
    }
    return static_cast<int>(frame.pad & kReplayButtonMask);
}
