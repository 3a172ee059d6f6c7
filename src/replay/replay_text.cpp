/*
 * Writes a replay as lines of text and reads it back strictly. The order is fixed: format line,
 * optional header lines, seed, passes, spans, and an end line with a hash of all the lines above
 * it. The writer's pieces are separate functions, so a caller can build the same text bit by bit
 * and chain the hash through it. The reader keeps a running hash and a running pass total, and
 * accepts the text only when both match at the end line.
 */
#include "replay/replay_text.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The LF is added here because the reader has cut it off the line, while the writer hashed it.
uint32_t HashLine(uint32_t hash, const std::string& line) {
    return HashReplayText(HashReplayText(hash, line), "\n");
}

// Accepts digits only, leading zeros included, up to 20 characters, the length of the largest
// 64-bit number. The limit must be at least 9, or limit - digit would wrap.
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
        // Tests before multiplying, so the value cannot overflow. With limit 1000, "1001" stands
        // at 100 before its last digit; (1000 - 1) / 10 is 99, so it is refused, while "1000"
        // compares 100 with 100 and passes.
        if (value > (limit - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    return true;
}

// The length must match exactly, so "5" is refused where two digits are asked for. Callers ask for
// at most 8 digits, which fit the value easily.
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
    // The test is <= so that a space at the end gets one more round, which finds an empty word and
    // fails. An empty line fails in the first round the same way.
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

// Returns false in every case, so that a caller can report and leave in one statement.
bool Damaged(std::string& error, int number, const char* reason) {
    error = "damaged replay file (line " + std::to_string(number) + ": " + reason + ")";
    return false;
}

// No space is allowed, since the header line is split at spaces and must come out as two words.
bool VersionText(const std::string& text) {
    if (text.empty() || text.size() > 40) {
        return false;
    }
    for (const char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           c == '.' || c == '+' || c == '-' || c == '_' || c == '~';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// YYYY-MM-DDTHH:MM:SSZ, digits where the pattern has 9.
bool DateText(const std::string& text) {
    const std::string pattern = "9999-99-99T99:99:99Z";
    if (text.size() != pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// The five words and their order must stay in step with the "game" branch of ReadHeaderLine.
std::string GameLine(const GameRecord& game) {
    return std::string("game ") + GameEndName(game.end) + " " + std::to_string(game.yearPasses) + " " +
           std::to_string(game.endPass) + " " + std::to_string(game.credits);
}

// A header line of version 2 (`words` split from it); false when it is not one.
bool ReadHeaderLine(const std::vector<std::string>& words, bool takenOverRead, ReplayHeader& header,
                    bool& bad) {
    // Set first, so that each early return below reports a bad line; it is cleared only where the
    // line was accepted or is not a header line.
    bad = true;
    unsigned long long value = 0;
    const std::string& key = words[0];
    if (key == "game-version") {
        // A version already filled in means the line came twice, which is refused; the date below
        // follows the same rule.
        if (words.size() != 2 || !header.gameVersion.empty() || !VersionText(words[1])) {
            return true;
        }
        header.gameVersion = words[1];
    } else if (key == "rules") {
        if (words.size() != 2 || !ParseDecimal(words[1], 1000000, value) || value == 0) {
            return true;
        }
        header.rules = static_cast<int>(value);
    } else if (key == "date") {
        if (words.size() != 2 || !header.date.empty() || !DateText(words[1])) {
            return true;
        }
        header.date = words[1];
    } else if (key == "speed") {
        if (words.size() != 2 || !ParseDecimal(words[1], 1000, value) || value == 0) {
            return true;
        }
        header.speed = static_cast<int>(value);
    } else if (key == "game") {
        GameRecord game;
        unsigned long long year = 0;
        unsigned long long end = 0;
        unsigned long long credits = 0;
        const auto limit = static_cast<unsigned long long>(kReplayMaxPasses);
        // The list is checked for room before the push, so a file cannot make it grow beyond
        // kReplayMaxGames.
        if (words.size() != 5 || !GameEndOfName(words[1], game.end) || !ParseDecimal(words[2], limit, year) ||
            !ParseDecimal(words[3], limit, end) || !ParseDecimal(words[4], 1000000, credits) ||
            header.games.size() >= static_cast<size_t>(kReplayMaxGames)) {
            return true;
        }
        game.yearPasses = static_cast<long long>(year);
        game.endPass = static_cast<long long>(end);
        game.credits = static_cast<int>(credits);
        header.games.push_back(game);
    } else if (key == "taken-over") {
        unsigned long long pass = 0;
        unsigned long long games = 0;
        // Only version 3 may hold this line, and only once: a negative takenOverPass stands for
        // not read yet.
        if (!takenOverRead || words.size() != 3 || header.takenOverPass >= 0 ||
            !ParseDecimal(words[1], static_cast<unsigned long long>(kReplayMaxPasses), pass) ||
            !ParseDecimal(words[2], kReplayMaxGames, games)) {
            return true;
        }
        header.takenOverPass = static_cast<long long>(pass);
        header.othersGames = static_cast<long long>(games);
    } else {
        bad = false;
        return false;
    }
    bad = false;
    return true;
}

}  // namespace

// The lines of a replay above its spans, each ending in LF.
std::string ReplayHeadText(const Replay& replay) {
    std::vector<std::string> lines;
    const ReplayHeader& header = replay.header;
    const bool takenOver = header.present && header.takenOverPass >= 0;
    lines.push_back(std::string(kReplayMagic) + " " +
                    std::to_string(takenOver        ? kReplayTakenOverVersion
                                   : header.present ? kReplayVersion
                                                    : kReplayPlainVersion));
    if (header.present) {
        // An empty value is left out with its key, because the line would then end in a space and
        // SplitWords would refuse it.
        if (!header.gameVersion.empty()) {
            lines.push_back("game-version " + header.gameVersion);
        }
        lines.push_back("rules " + std::to_string(header.rules));
        if (!header.date.empty()) {
            lines.push_back("date " + header.date);
        }
        lines.push_back("speed " + std::to_string(header.speed));
        for (const GameRecord& game : header.games) {
            lines.push_back(GameLine(game));
        }
        if (takenOver) {
            lines.push_back("taken-over " + std::to_string(header.takenOverPass) + " " +
                            std::to_string(header.othersGames));
        }
    }
    // The reader wants the seed before the pass count, and takes the seed line as the end of the
    // header.
    lines.push_back("seed " + std::to_string(replay.seed));
    lines.push_back("passes " + std::to_string(replay.passes));
    // The reader skips this line but hashes it, so changing it in a finished file breaks the check
    // sum.
    lines.push_back("# COUNT KEYS PAD; bits: 1 down, 2 left, 4 right, 8 up, 10 shot, 20 cancel");
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

// A count of 120 with keys 14 (right and shot) and no pad gives "120 14 00". Two hex digits are
// needed for each, as the reader takes exactly two.
void AppendSpanLine(std::string& out, const ReplaySpan& span) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld %02x %02x\n", span.count, span.frame.keys, span.frame.pad);
    out += buffer;
}

// Every line above it is hashed as it stands, each with its LF: the hash of the text.
uint32_t HashReplayText(uint32_t hash, std::string_view text) {
    for (const char c : text) {
        // The cast keeps a char above 127 from being sign-extended, which would change the upper
        // bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string ReplayEndLine(uint32_t hash) {
    char end[32];
    // Padded with zeros, because the reader asks for exactly 8 digits.
    std::snprintf(end, sizeof end, "end %08x\n", static_cast<unsigned>(hash));
    return end;
}

std::string WriteReplay(const Replay& replay) {
    std::string out = ReplayHeadText(replay);
    for (const ReplaySpan& span : replay.spans) {
        AppendSpanLine(out, span);
    }
    // The hash is taken while out still ends before the end line, so that line does not cover
    // itself.
    out += ReplayEndLine(HashReplayText(kReplayHashStart, out));
    return out;
}

bool LooksLikeReplay(const std::string& text) {
    // A text shorter than the magic compares unequal, so it needs no length check of its own.
    return text.compare(0, std::strlen(kReplayMagic), kReplayMagic) == 0;
}

bool ReadReplay(const std::string& text, Replay& replay, std::string& error) {
    // Old contents go first. Lines are then stored as they are read, so after a failure the replay
    // may be partly filled and must not be used.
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
    uint32_t hash = kReplayHashStart;
    std::vector<std::string> words;
    bool seedSeen = false;
    bool passesSeen = false;
    bool headed = false;         // version 2 or 3
    bool takenOverRead = false;  // version 3
    long long declared = 0;
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t newline = text.find('\n', at);
        const bool lastLine = newline == std::string::npos;
        if (lastLine) {
            // A last line without LF runs to the end of the text; at then lands one past the size,
            // which ends the loop.
            newline = text.size();
        }
        std::string line = text.substr(at, newline - at);
        at = newline + 1;
        number += 1;
        // The CR is dropped before hashing, so a file whose line ends were turned into CR LF still
        // matches its check sum.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (number == 1) {
            unsigned long long version = 0;
            if (!SplitWords(line, words) || words.size() != 2 || words[0] != kReplayMagic ||
                !ParseDecimal(words[1], 1000000, version)) {
                return Damaged(error, number, "bad format line");
            }
            if (version < static_cast<unsigned long long>(kReplayPlainVersion) ||
                version > static_cast<unsigned long long>(kReplayTakenOverVersion)) {
                error = "replay format version " + words[1] +
                        " is not supported (this program reads versions 1 to " +
                        std::to_string(kReplayTakenOverVersion) + ")";
                return false;
            }
            headed = version != static_cast<unsigned long long>(kReplayPlainVersion);
            takenOverRead = version == static_cast<unsigned long long>(kReplayTakenOverVersion);
            replay.header.present = headed;
            hash = HashLine(hash, line);
            continue;
        }
        // Comment lines may stand anywhere between the format line and the end line. They change
        // nothing in the replay but do count in the hash.
        if (!line.empty() && line[0] == '#') {
            hash = HashLine(hash, line);
            continue;
        }
        if (!SplitWords(line, words)) {
            return Damaged(error, number, "stray spaces or an empty line");
        }
        // The end line is left out of the hash, which at this point covers exactly the lines above
        // it.
        if (words[0] == "end") {
            unsigned long long stored = 0;
            if (words.size() != 2 || !ParseHex(words[1], 8, stored)) {
                return Damaged(error, number, "bad end line");
            }
            if (!seedSeen || !passesSeen) {
                return Damaged(error, number, "the seed or the pass count is missing");
            }
            // The check sum is compared before the pass totals, so an altered file is reported as
            // such and not as a miscount.
            if (static_cast<uint32_t>(stored) != hash) {
                error = "damaged replay file (its check sum does not match its contents)";
                return false;
            }
            if (replay.passes != declared) {
                error = "damaged replay file (its spans hold " + std::to_string(replay.passes) +
                        " passes, its header says " + std::to_string(declared) + ")";
                return false;
            }
            // Either the text stopped without an LF, or the LF just read was its last character;
            // even an empty line after it is refused.
            if (!(lastLine || at == text.size())) {
                return Damaged(error, number + 1, "text after the end line");
            }
            if (takenOverRead && replay.header.takenOverPass < 0) {
                return Damaged(error, number, "version 3 without its taken-over line");
            }
            return true;
        }
        bool bad = false;
        // Header lines count only in versions 2 and 3 and only above the seed. Elsewhere a word
        // such as "rules" falls through to the span branch and is refused there.
        if (headed && !seedSeen && ReadHeaderLine(words, takenOverRead, replay.header, bad)) {
            if (bad) {
                return Damaged(error, number, "bad header line");
            }
            hash = HashLine(hash, line);
            continue;
        }
        unsigned long long value = 0;
        if (words[0] == "seed") {
            // The seed may use the full 64-bit range, so the limit is the largest such number.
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
            // Spans are accepted only after the pass count, since the running total is measured
            // against it. A count of 0 is refused, as are button bits outside the mask.
            if (!passesSeen || words.size() != 3 ||
                !ParseDecimal(words[0], static_cast<unsigned long long>(kReplayMaxPasses), value) ||
                value == 0 || !ParseHex(words[1], 2, keys) || !ParseHex(words[2], 2, pad) ||
                keys > kReplayButtonMask || pad > kReplayButtonMask) {
                return Damaged(error, number, "bad span line");
            }
            // Checked before the span is stored, so the total never rises above the declared
            // count; falling short of it is found at the end line.
            if (replay.passes + static_cast<long long>(value) > declared) {
                return Damaged(error, number, "more passes than the header says");
            }
            const ReplayFrame frame{static_cast<unsigned>(keys), static_cast<unsigned>(pad)};
            replay.spans.push_back(ReplaySpan{static_cast<long long>(value), frame});
            replay.passes += static_cast<long long>(value);
        }
        hash = HashLine(hash, line);
    }
    // Success is returned only from the end line, so running out of text means that line never
    // came.
    error = "damaged replay file (it ends before its end line: cut short?)";
    return false;
}
