/*
 * Turns recorded input into replay text and back, and keeps a recording on disk while it grows.
 * RecordPass appends each pass to the replay's runs and lets SaveReplayWhenDue decide whether
 * WriteReplay's text replaces the file. Loading goes the other way, from ReadWholeFile to
 * ReadReplay, which accepts the text only if its hash and pass count agree with its lines. A
 * ReplayTarget is claimed before it is saved to, and its flags tell AbandonReplayTarget whether
 * the file may be removed.
 */
#include "replay/replay_file.h"

#include <cstdio>
#include <cstring>

#include "platform/key_codes.h"
#include "platform/system/file_access.h"

namespace {

// The keys of the six buttons, in bit order.
constexpr int kButtonKeys[6] = {kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyZ, kKeyX};

// Takes in one line without its line end and adds the LF itself, so writer and reader agree
// whether or not the file has CRs. The cast to unsigned char matters: a negative char would
// otherwise set the hash's high bits too.
uint32_t HashLine(uint32_t hash, const std::string& line) {
    for (const char c : line) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    hash ^= static_cast<unsigned char>('\n');
    hash *= 16777619u;
    return hash;
}

// Writer and reader must both start here; another value would make files already written fail
// their check.
constexpr uint32_t kHashStart = 2166136261u;

// Takes digits only, with no sign or spaces, and at most 20 of them, the length of the largest
// 64-bit number. `value` may hold a partial result on failure. The limit must be at least 9, or
// `limit - digit` below could wrap around.
bool ParseDecimal(const std::string& text, unsigned long long limit, unsigned long long& value) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so nothing overflows. With a limit of 255 and 25 read so far,
        // a 5 passes (250 / 10 = 25) but a 6 does not (249 / 10 = 24).
        if (value > (limit - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    return true;
}

// The length must match exactly, so "a" is refused where two digits are wanted. The callers ask
// for 2 or 8 digits, which fit easily in `value`.
bool ParseHex(const std::string& text, size_t digits, unsigned long long& value) {
    if (text.size() != digits) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        value = value * 16 + digit;
    }
    return true;
}

// Splits a line at single spaces; false for anything else between the words.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t start = 0;
    // `<=` gives a trailing space one more round, in which the empty word is found and refused. An
    // empty line fails in the same way.
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string::npos ? line.size() : space;
        if (end == start) {
            return false;
        }
        words.push_back(line.substr(start, end - start));
        if (space == std::string::npos) {
            break;
        }
        start = space + 1;
    }
    return true;
}

// Returns false so that a caller can set the reason and fail in one statement.
bool Damaged(std::string& error, int number, const char* reason) {
    error = "damaged replay file (line " + std::to_string(number) + ": " + reason + ")";
    return false;
}

}  // namespace

bool AppendReplayFrame(Replay& replay, ReplayFrame frame) {
    if (replay.passes >= kReplayMaxPasses) {
        return false;
    }
    // Counted before the run is chosen, since from here on the pass is added either way: to the
    // last run or as a new one.
    replay.passes += 1;
    if (!replay.runs.empty()) {
        ReplayRun& last = replay.runs.back();
        if (last.frame.keys == frame.keys && last.frame.pad == frame.pad) {
            last.count += 1;
            return true;
        }
    }
    replay.runs.push_back(ReplayRun{1, frame});
    return true;
}

bool NextReplayFrame(const Replay& replay, ReplayCursor& cursor, ReplayFrame& frame) {
    // Steps past used-up runs only when another pass is wanted. At the end `frame` is left
    // untouched.
    while (cursor.run < replay.runs.size() && cursor.used >= replay.runs[cursor.run].count) {
        cursor.run += 1;
        cursor.used = 0;
    }
    if (cursor.run >= replay.runs.size()) {
        return false;
    }
    frame = replay.runs[cursor.run].frame;
    cursor.used += 1;
    cursor.pass += 1;
    return true;
}

ReplayFrame FrameFromInput(const char keys[256], int pad) {
    ReplayFrame frame;
    for (int b = 0; b < 6; b++) {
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

std::string WriteReplay(const Replay& replay) {
    std::vector<std::string> lines;
    lines.push_back(std::string(kReplayMagic) + " " + std::to_string(kReplayVersion));
    lines.push_back("seed " + std::to_string(replay.seed));
    lines.push_back("passes " + std::to_string(replay.passes));
    lines.push_back("# COUNT KEYS PAD; bits: 1 down, 2 left, 4 right, 8 up, 10 shot, 20 cancel");
    for (const ReplayRun& run : replay.runs) {
        char buffer[64];
        // ReadReplay wants exactly two hex digits for each mask, hence the padding: 120 passes
        // with only the Z key down give "120 10 00".
        std::snprintf(buffer, sizeof buffer, "%lld %02x %02x", run.count, run.frame.keys, run.frame.pad);
        lines.push_back(buffer);
    }
    std::string out;
    uint32_t hash = kHashStart;
    // Every line goes through the hash, the comment line included; the end line is added
    // afterwards because it carries the result.
    for (const std::string& line : lines) {
        hash = HashLine(hash, line);
        out += line;
        out += '\n';
    }
    char end[32];
    std::snprintf(end, sizeof end, "end %08x\n", static_cast<unsigned>(hash));
    out += end;
    return out;
}

bool LooksLikeReplay(const std::string& text) {
    // Compares the start only, so a longer first word passes here and is refused by ReadReplay's
    // format line check. A text shorter than the name does not match.
    return text.compare(0, std::strlen(kReplayMagic), kReplayMagic) == 0;
}

// Goes through the text line by line in a fixed order: format, seed, passes, runs, end. Comment
// lines may stand anywhere between the first line and the end line. Success is returned only from
// the end line. On failure `replay` may hold what was read so far, so callers must not use it.
bool ReadReplay(const std::string& text, Replay& replay, std::string& error) {
    replay = Replay{};
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    if (!LooksLikeReplay(text)) {
        error = std::string("not a replay file (it does not start with '") + kReplayMagic + "')";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        error = "damaged replay file (it holds a zero byte)";
        return false;
    }
    uint32_t hash = kHashStart;
    std::vector<std::string> words;
    bool seedSeen = false;
    bool passesSeen = false;
    long long declared = 0;
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t newline = text.find('\n', at);
        const bool lastLine = newline == std::string::npos;
        if (lastLine) {
            newline = text.size();
        }
        std::string line = text.substr(at, newline - at);
        at = newline + 1;
        number += 1;
        if (!line.empty() && line.back() == '\r') {
            // Dropped before hashing, so a file whose line ends became CR LF still matches its
            // check sum.
            line.pop_back();
        }
        if (number == 1) {
            unsigned long long version = 0;
            if (!SplitWords(line, words) || words.size() != 2 || words[0] != kReplayMagic ||
                !ParseDecimal(words[1], 1000000, version)) {
                return Damaged(error, number, "bad format line");
            }
            if (version != static_cast<unsigned long long>(kReplayVersion)) {
                error = "replay format version " + words[1] +
                        " is not supported (this program reads version " + std::to_string(kReplayVersion) +
                        ")";
                return false;
            }
            hash = HashLine(hash, line);
            continue;
        }
        if (!line.empty() && line[0] == '#') {
            // Comments are skipped as data but still hashed, so editing one breaks the check sum.
            hash = HashLine(hash, line);
            continue;
        }
        if (!SplitWords(line, words)) {
            return Damaged(error, number, "stray spaces or an empty line");
        }
        if (words[0] == "end") {
            unsigned long long stored = 0;
            if (words.size() != 2 || !ParseHex(words[1], 8, stored)) {
                return Damaged(error, number, "bad end line");
            }
            if (!seedSeen || !passesSeen) {
                return Damaged(error, number, "the seed or the pass count is missing");
            }
            // `hash` covers the lines above this one only, as the end line returns before the
            // HashLine call at the bottom of the loop.
            if (static_cast<uint32_t>(stored) != hash) {
                error = "damaged replay file (its check sum does not match its contents)";
                return false;
            }
            if (replay.passes != declared) {
                error = "damaged replay file (its runs hold " + std::to_string(replay.passes) +
                        " passes, its header says " + std::to_string(declared) + ")";
                return false;
            }
            // The end line may lack its LF or have just one; even a blank line after it is
            // refused. The error names the next line, where the extra text starts.
            if (!(lastLine || at == text.size())) {
                return Damaged(error, number + 1, "text after the end line");
            }
            return true;
        }
        unsigned long long value = 0;
        if (words[0] == "seed") {
            // A second seed, or one after the pass count, is refused. The seed may use the full
            // 64-bit range.
            if (seedSeen || passesSeen || words.size() != 2 || !ParseDecimal(words[1], UINT64_MAX, value)) {
                return Damaged(error, number, "bad seed line");
            }
            replay.seed = value;
            seedSeen = true;
        } else if (words[0] == "passes") {
            if (!seedSeen || passesSeen || words.size() != 2 ||
                !ParseDecimal(words[1], static_cast<unsigned long long>(kReplayMaxPasses), value)) {
                return Damaged(error, number, "bad pass count line");
            }
            declared = static_cast<long long>(value);
            passesSeen = true;
        } else {
            unsigned long long keys = 0;
            unsigned long long pad = 0;
            // A run needs the pass count first, since its passes are checked against it. A count
            // of 0 is refused, and so is a mask with bits above the six buttons: "3f" is the
            // largest, "40" fails.
            if (!passesSeen || words.size() != 3 ||
                !ParseDecimal(words[0], static_cast<unsigned long long>(kReplayMaxPasses), value) ||
                value == 0 || !ParseHex(words[1], 2, keys) || !ParseHex(words[2], 2, pad) ||
                keys > kReplayButtonMask || pad > kReplayButtonMask) {
                return Damaged(error, number, "bad run line");
            }
            // Both numbers are at most kReplayMaxPasses, so the sum cannot overflow. Together with
            // the equality test at the end line, this makes the runs add up to exactly the
            // declared count.
            if (replay.passes + static_cast<long long>(value) > declared) {
                return Damaged(error, number, "more passes than the header says");
            }
            const ReplayFrame frame{static_cast<unsigned>(keys), static_cast<unsigned>(pad)};
            replay.runs.push_back(ReplayRun{static_cast<long long>(value), frame});
            replay.passes += static_cast<long long>(value);
        }
        hash = HashLine(hash, line);
    }
    // Reached when the text runs out with no end line, as in a file cut off between two lines.
    error = "damaged replay file (it ends before its end line: cut short?)";
    return false;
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
    // ReadReplay runs only if the file could be read, so `error` holds the reason of the step that
    // failed, and the path is put in front once for both.
    if (!ReadWholeFile(path, text, error) || !ReadReplay(text, replay, error)) {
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
        // The hint about --force depends on the exact wording of CreateNewFile's error; if that
        // text changes, the hint disappears.
        if (!CreateNewFile(path, WriteReplay(replay), error)) {
            error = path + ": " + error +
                    (error == "the file exists already" ? " (add --force to replace it)" : "");
            return false;
        }
        // `saved` stays false although the file now exists, so the first SaveReplayWhenDue writes
        // at once and AbandonReplayTarget knows that the file is still only the claim's.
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
    // Set before the write, so a failed try also starts the wait for the next one.
    target.lastSave = std::chrono::steady_clock::now();
    std::string error;
    if (!WriteFileAtomically(target.path, WriteReplay(replay), error)) {
        target.error = target.path + ": " + error;
        return false;
    }
    // Stays true if a later snapshot fails: the file has held recorded passes since, and
    // AbandonReplayTarget must leave it.
    target.saved = true;
    target.error.clear();
    return true;
}

bool SaveReplayWhenDue(ReplayTarget& target, const Replay& replay) {
    const auto age = std::chrono::steady_clock::now() - target.lastSave;
    // With a snapshot at second 10, a call at second 12 does nothing and one at second 13 saves.
    // True here means that nothing was due, not that the newest passes are on disk.
    if (target.saved && age < std::chrono::seconds(kReplaySnapshotSeconds)) {
        return true;
    }
    if (!target.error.empty() && age < std::chrono::seconds(kReplaySnapshotSeconds)) {
        return true;  // failed a moment ago: tried again a few seconds on
    }
    return SaveReplaySnapshot(target, replay);
}

void RecordPass(Replay& replay, ReplayFrame frame, ReplayTarget* target, RecordingNotes& notes,
                const char* program) {
    // The append comes first in the condition because it must run on every pass; the note only
    // silences the message. Once full, later passes are dropped but snapshots go on below.
    if (!AppendReplayFrame(replay, frame) && !notes.fullSaid) {
        notes.fullSaid = true;
        std::fprintf(
            stderr,
            "%s: the recording holds %lld passes, the most a replay file can; it stops here and keeps them\n",
            program, kReplayMaxPasses);
    }
    // The note is tested last for the same reason: tested first, it would stop all saving after
    // the first failure.
    if (target != nullptr && !SaveReplayWhenDue(*target, replay) && !notes.saveFailureSaid) {
        notes.saveFailureSaid = true;
        std::fprintf(stderr, "%s: %s; trying again every few seconds\n", program, target->error.c_str());
    }
}

void AbandonReplayTarget(ReplayTarget& target) {
    // Both flags are needed: without `created` the file belonged to someone before the claim, and
    // with `saved` it holds a recording.
    if (target.created && !target.saved) {
        RemoveFile(target.path);
    }
}
