// Any bytes given to the replay reader, and to the share link's reader: each refuses
// or accepts without a crash, and a replay either accepts is written back (as a file,
// or as a link) to text that reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/replay_link.h"
#include "replay/replay_text.h"

namespace {

void CheckLink(const std::string& text) {
    Replay replay;
    std::string error;
    if (!ReplayFromLink(text, replay, error)) {
        if (error.empty()) {
            std::abort();  // a refusal always says why
        }
        return;
    }
    Replay again;
    if (!ReplayFromLink(ReplayToLink(replay), again, error) || again.seed != replay.seed ||
        again.passes != replay.passes || WriteReplay(again) != WriteReplay(replay)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckLink(text);
    CheckLink(kReplayLinkPrefix + text);  // past the prefix, into the decoder
    Replay replay;
    std::string error;
    if (!ReadReplay(text, replay, error)) {
        if (error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    Replay again;
    if (!ReadReplay(WriteReplay(replay), again, error) || again.seed != replay.seed ||
        again.passes != replay.passes || again.spans.size() > replay.spans.size()) {
        std::abort();
    }
    long long counted = 0;
    for (const ReplaySpan& span : replay.spans) {
        counted += span.count;
    }
    if (counted != replay.passes) {
        std::abort();
    }
    return 0;
}
