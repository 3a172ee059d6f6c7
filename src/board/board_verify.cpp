/*
 * Runs a submitted replay through the game's verifier and reduces the verdict to accepted or a
 * reason for refusal.
 */
#include "board/board_verify.h"

#include "sim/replay_verify.h"

BoardVerdict VerifyForBoard(const std::string& text) {
    const VerifyVerdict verdict = VerifyReplayText(text, "the replay", "");
    BoardVerdict out;
    // Copied before the switch, so a refused replay carries these fields too.
    out.header = verdict.header;
    out.games = verdict.games;
    out.passes = verdict.passes;
    out.clearPass = verdict.clearPass;
    out.json = verdict.json;
    switch (verdict.code) {
    case kVerifyHolds:
        // A claim that holds is not enough: the board lists clears, so clearPass must be above 0.
        if (verdict.clearPass > 0) {
            out.accepted = true;
        } else {
            out.reason = "no clear: the run's last game did not clear the year";
        }
        break;
    case kVerifyFalse:
        out.reason = "the claim is false: the replay plays to other games than its header says";
        break;
    case kVerifyNoClaim:
        out.reason = "no claim: the replay has no header saying how its games ended (format version 1)";
        break;
    default: out.reason = verdict.message; break;
    }
    return out;
}
