// Any bytes given to the verifier under a small budget: it gives a verdict without a
// crash, within its budget. A replay (or link) of more passes than the budget is
// refused unplayed as over budget, whatever else it holds; one within the budget is
// played to no more than its passes and the pass that closes it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/replay_io.h"
#include "sim/replay_verify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    VerifyLimits limits;
    limits.maxPasses = 3000;  // some fifty seconds of play: quick under the sanitizers
    limits.maxSeconds = 5.0;
    const VerifyVerdict verdict = VerifyReplayText(text, "input", "", limits);
    if (verdict.code < kVerifyHolds || verdict.code > kVerifyOverBudget || verdict.json.empty()) {
        std::abort();  // every verdict is one of the codes and has its line
    }
    Replay replay;
    std::string error;
    const bool read = ReadReplayOrLink(text, replay, error);
    if (!read) {
        if (verdict.code != kVerifyUnreadable || verdict.played) {
            std::abort();  // what the reader refuses is never played
        }
        return 0;
    }
    if (replay.passes > limits.maxPasses && (verdict.code != kVerifyOverBudget || verdict.played)) {
        std::abort();  // the budget is stated up front
    }
    if (verdict.played && verdict.passes > replay.passes + 1) {
        std::abort();  // a replay plays its passes and the one that closes it, no more
    }
    return 0;
}
