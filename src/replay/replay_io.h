#pragma once

// Replays on disk: a replay file (or a file holding a share link) read, and a replay
// file being recorded, saved as snapshots while the run goes on.

#include <chrono>
#include <string>

#include "replay/replay.h"

// Reads a replay's text or a share link (replay/replay_link.h), whichever `text` looks
// like. On failure returns false with the reason in `error` (without a file's name).
bool ReadReplayOrLink(const std::string& text, Replay& replay, std::string& error);

// Reads a whole file of at most kReplayFileLimit bytes (as porukaton-sim reads its
// input); an empty file is refused. On failure returns false with the reason in `error`.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

// Reads and parses a replay file, or a file holding a share link; the error names the file.
bool LoadReplayFile(const std::string& path, Replay& replay, std::string& error);

// A replay file being recorded. The file on disk is replaced by a snapshot of the
// replay so far as soon as the run starts, then every kReplaySnapshotSeconds and at
// the end: at every moment it is the old file (before the first snapshot) or a whole,
// valid replay of the run up to a few seconds before, whatever ends the run.
struct ReplayTarget {
    std::string path;
    bool created = false;  // the file was made by ClaimReplayTarget
    bool saved = false;    // a snapshot has replaced it since
    std::chrono::steady_clock::time_point lastSave;
    std::string error;  // why the last snapshot failed ("" when it did not), naming the file
    // The text of the replay's spans but its last (which may still grow), kept between
    // snapshots so that each one writes only what is new into it.
    std::string spanLines;
    size_t spansWritten = 0;
};

constexpr int kReplaySnapshotSeconds = 3;

// Claims `path` for recording `replay` (its seed set, no passes yet). Without `force`
// the file is created at once, holding the empty replay, and anything of that name
// (a link, a file that cannot be read) is refused; with `force` the old file stays as
// it is until the first snapshot. False with the reason (naming the file) in `error`.
bool ClaimReplayTarget(const std::string& path, bool force, const Replay& replay, ReplayTarget& target,
                       std::string& error);

// Replaces the file with the replay as it is now. False with the reason in target.error.
bool SaveReplaySnapshot(ReplayTarget& target, const Replay& replay);

// Saves a snapshot when none has been saved yet or the last is kReplaySnapshotSeconds
// old. False only when a snapshot was due and failed (the reason in target.error).
bool SaveReplayWhenDue(ReplayTarget& target, const Replay& replay);

// What a recording has said on stderr, so that each thing is said once.
struct RecordingNotes {
    bool fullSaid = false;
    bool saveFailureSaid = false;
};

// Adds one pass to a recording and, with a `target`, saves a snapshot when one is due.
// Says on stderr, once each and with `program` in front, that the recording has
// reached kReplayMaxPasses (it keeps what it has) and that a snapshot failed.
void RecordPass(Replay& replay, ReplayFrame frame, ReplayTarget* target, RecordingNotes& notes,
                const char* program);

// Gives the file up when the run never started: a file the claim created is removed,
// an old file is left as it was.
void AbandonReplayTarget(ReplayTarget& target);
