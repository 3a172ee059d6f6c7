/*
 * Loads replays from disk and keeps the file of a run in progress up to date. Loading reads the
 * whole text, parses it as a link or as a replay file, and puts the path in front of an error.
 * Recording goes through one ReplayTarget: a claim sets its path, RecordPass adds frames and saves
 * when a snapshot is due, and abandoning removes a file that only the claim wrote. The target
 * caches the text of finished spans, so its snapshots must keep coming from the same replay.
 */
#include "replay/replay_io.h"

#include <cstdio>

#include "platform/system/file_access.h"
#include "replay/replay_link.h"
#include "replay/replay_text.h"

bool ReadReplayOrLink(const std::string& text, Replay& replay, std::string& error) {
    return LooksLikeReplayLink(text) ? ReplayFromLink(text, replay, error) : ReadReplay(text, replay, error);
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    if (!ReadLimitedFile(path, kReplayFileLimit, text, error)) {
        return false;
    }
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    return true;
}

bool LoadReplayFile(const std::string& path, Replay& replay, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!ReadReplayOrLink(text, replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ClaimReplayTarget(const std::string& path, bool force, const Replay& replay, ReplayTarget& target,
                       std::string& error) {
    target = ReplayTarget{};
    target.path = path;
    if (!force) {
        if (!CreateNewFile(path, WriteReplay(replay), error)) {
            // The right side is built before error is assigned, so the comparison still sees the
            // bare reason without the path.
            error = path + ": " + error +
                    (error == "the file exists already" ? " (add --force to replace it)" : "");
            return false;
        }
        target.created = true;
        return true;
    }
    // The old file stays until the first snapshot; that snapshot must be possible (a
    // device, a FIFO, a socket or a folder is never replaced).
    if (!CheckWritable(path, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SaveReplaySnapshot(ReplayTarget& target, const Replay& replay) {
    // Set before the attempt, so that a failed save also waits out the interval in
    // SaveReplayWhenDue.
    target.lastSave = std::chrono::steady_clock::now();
    // The spans written before stay as they were unless the replay was cut since.
    const size_t whole = replay.spans.empty() ? 0 : replay.spans.size() - 1;
    // With 4 lines cached and only 3 spans left, whole is 2, so the cache is dropped and the loop
    // below rebuilds it from span 0.
    if (target.spansWritten > whole) {
        target.spanLines.clear();
        target.spansWritten = 0;
    }
    for (; target.spansWritten < whole; ++target.spansWritten) {
        AppendSpanLine(target.spanLines, replay.spans[target.spansWritten]);
    }
    const std::string head = ReplayHeadText(replay);
    std::string last;
    if (!replay.spans.empty()) {
        AppendSpanLine(last, replay.spans.back());
    }
    // The hash is chained through the pieces in the order they are written, which gives the same
    // value as WriteReplay hashing the joined text.
    const std::string end = ReplayEndLine(
        HashReplayText(HashReplayText(HashReplayText(kReplayHashStart, head), target.spanLines), last));
    std::string error;
    if (!WriteFileAtomically(target.path, {head, target.spanLines, last, end}, error)) {
        target.error = target.path + ": " + error;
        return false;
    }
    target.saved = true;
    target.error.clear();
    return true;
}

bool SaveReplayWhenDue(ReplayTarget& target, const Replay& replay) {
    const auto age = std::chrono::steady_clock::now() - target.lastSave;
    if (target.saved && age < std::chrono::seconds(kReplaySnapshotSeconds)) {
        return true;
    }
    // This matters while nothing has been saved yet; after a first success the test above already
    // spaces out the retries.
    if (!target.error.empty() && age < std::chrono::seconds(kReplaySnapshotSeconds)) {
        return true;  // failed a moment ago: tried again a few seconds on
    }
    return SaveReplaySnapshot(target, replay);
}

void RecordPass(Replay& replay, ReplayFrame frame, ReplayTarget* target, RecordingNotes& notes,
                const char* program) {
    // The append stands before the flag test on purpose: the other way round, && would skip it
    // once the message was said. The save below is ordered the same way.
    if (!AppendReplayFrame(replay, frame) && !notes.fullSaid) {
        notes.fullSaid = true;
        std::fprintf(
            stderr,
            "%s: the recording holds %lld passes, the most a replay file can; it stops here and keeps them\n",
            program, replay.passes);
    }
    if (target != nullptr && !SaveReplayWhenDue(*target, replay) && !notes.saveFailureSaid) {
        notes.saveFailureSaid = true;
        std::fprintf(stderr, "%s: %s; trying again every few seconds\n", program, target->error.c_str());
    }
}

void AbandonReplayTarget(ReplayTarget& target) {
    // Once a snapshot has been saved the file holds part of a run, so it is kept even if the claim
    // created it.
    if (target.created && !target.saved) {
        RemoveFile(target.path);
    }
}
