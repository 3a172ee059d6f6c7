/*
 * Turns finished games into running totals and moves those totals between memory, a line-based
 * text file and lines for display. AddGames does the counting, and RecordsFromReplays runs it over
 * the kept replays from oldest to newest. WriteRecords and ReadRecords share one field table, so
 * the names written are the names read. LoadRecords tries the file first and falls back to the
 * replays; it does not write the rebuilt totals back, which takes a call to SaveRecords.
 * DescribeRecords makes the lines that RecordsText lays out for a terminal.
 */
#include "shell/run_records.h"

#include <algorithm>
#include <cstdio>

#include "core/game_numbers.h"
#include "platform/system/file_access.h"
#include "platform/system/text_fields.h"
#include "shell/game_watch.h"

namespace {

constexpr const char* kRecordsMagic = "porukaton-records 1";
constexpr int kPassesPerDay = 20;
constexpr int kPassesPerSecond = 60;
constexpr int kFullSpeedPercent = 100;

struct Field {
    const char* name;
    long long RunRecords::*value;
    bool required;  // the fields added later may be missing from an older file
};

// The order here is the order of the lines in the file, and a field's index is its bit in
// ReadRecords' fieldsSeen. A field added later needs `false`, or files written before it are
// refused as cut short.
constexpr Field kCountFields[] = {
    {"games", &RunRecords::games, true},
    {"clears", &RunRecords::clears, true},
    {"fastest-clear", &RunRecords::fastestClear, true},
    {"streak", &RunRecords::streak, true},
    {"best-streak", &RunRecords::bestStreak, true},
    {"assisted-clears", &RunRecords::assistedClears, false},
    {"fastest-assisted-clear", &RunRecords::fastestAssistedClear, false},
};
constexpr int kCountFieldCount = static_cast<int>(sizeof kCountFields / sizeof kCountFields[0]);
// `closest` is an int, so a pointer to a long long member cannot name it; it takes the index after
// the table, 7, and is written and read by hand.
constexpr int kClosestField = kCountFieldCount;  // the one field that may be -1

// Small enough that adding two counts, as the checks in ReadRecords do, cannot overflow a long
// long.
constexpr long long kMostCount = 999999999999999;  // 15 digits

}  // namespace

bool operator==(const RunRecords& a, const RunRecords& b) {
    return a.games == b.games && a.clears == b.clears && a.fastestClear == b.fastestClear &&
           a.closest == b.closest && a.streak == b.streak && a.bestStreak == b.bestStreak &&
           a.assistedClears == b.assistedClears && a.fastestAssistedClear == b.fastestAssistedClear;
}

void AddGames(RunRecords& records, const std::vector<GameRecord>& games, int speed) {
    const bool assisted = speed < kFullSpeedPercent;
    // Speed only chooses which clears and fastest pair is updated; games, streaks and closest are
    // shared by full-speed and slowed runs.
    long long& clears = assisted ? records.assistedClears : records.clears;
    long long& fastest = assisted ? records.fastestAssistedClear : records.fastestClear;
    for (const GameRecord& game : games) {
        if (game.end == GameEnd::Closed) {
            continue;  // a year closed midway was not played out: neither a game nor closest
        }
        records.games += 1;
        if (game.end == GameEnd::Cleared) {
            clears += 1;
            // 0 stands for no clear yet, so the first clear has to be taken whatever its length.
            if (fastest == 0 || game.yearPasses < fastest) {
                fastest = game.yearPasses;
            }
            records.streak += 1;
            records.bestStreak = std::max(records.bestStreak, records.streak);
            continue;
        }
        // Reached by a game over and by a game past 48: both count as games and break the streak,
        // but only a total below kCreditsToClear can become the closest. As closest starts at -1,
        // a game that ends with 0 credits still sets it.
        records.streak = 0;
        if (game.credits < kCreditsToClear && game.credits > records.closest) {
            records.closest = game.credits;
        }
    }
}

// Every line needs its newline, the last one too, because ReadRecords takes a line without one as
// a sign of a cut file.
std::string WriteRecords(const RunRecords& records) {
    std::string text = "# ポルカトン！！ records, kept by the game\n";
    text += kRecordsMagic;
    text += "\n";
    for (const Field& field : kCountFields) {
        text += std::string(field.name) + " " + std::to_string(records.*field.value) + "\n";
    }
    text += "closest " + std::to_string(records.closest) + "\n";
    text += "end\n";
    return text;
}

bool ReadRecords(const std::string& text, RunRecords& records, std::string& error) {
    // Parsed into a local and copied out only after the last check, so a refused file leaves the
    // caller's records as they were.
    RunRecords read;
    bool magicSeen = false;
    bool endSeen = false;
    int fieldsSeen = 0;
    size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        size_t newline = text.find('\n', at);
        if (newline == std::string::npos) {
            error = "it ends in the middle of a line";
            return false;
        }
        std::string line = text.substr(at, newline - at);
        at = newline + 1;
        number += 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Comment lines may stand anywhere, even before the first entry or after `end`. Blank
        // lines get no such pass: they fall through to the checks below and are refused.
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        if (endSeen) {
            error = "text after the end line";
            return false;
        }
        if (!magicSeen) {
            if (line != kRecordsMagic) {
                error = "it does not start with '" + std::string(kRecordsMagic) + "'";
                return false;
            }
            magicSeen = true;
            continue;
        }
        if (line == "end") {
            endSeen = true;
            continue;
        }
        const size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        bool known = false;
        long long n = 0;
        // Runs one step past the table so that the last index, kClosestField, stands for
        // `closest`.
        for (int i = 0; i <= kCountFieldCount && !known; ++i) {
            const bool closest = i == kClosestField;
            if (name != (closest ? "closest" : kCountFields[i].name)) {
                continue;
            }
            known = true;
            // A field given twice is refused by its bit. `closest` alone may be -1, and it must
            // stay under kCreditsToClear, since a game with that many credits did not end short.
            if ((fieldsSeen & (1 << i)) != 0 || !ParseDecimal(value, closest ? -1ll : 0ll, kMostCount, n) ||
                (closest && n >= kCreditsToClear)) {
                error = "line " + std::to_string(number) + " is bad";
                return false;
            }
            fieldsSeen |= 1 << i;
            if (closest) {
                read.closest = static_cast<int>(n);
            } else {
                read.*kCountFields[i].value = n;
            }
        }
        if (!known) {
            error = "line " + std::to_string(number) + " is not a record";
            return false;
        }
    }
    // Builds the mask of fields that must be present: bit 7 for `closest` and bits 0 to 4 for the
    // required counts, 128 + 31 = 159. The two assisted fields, bits 5 and 6, may be missing and
    // then stay 0.
    int required = 1 << kClosestField;
    for (int i = 0; i < kCountFieldCount; ++i) {
        required |= kCountFields[i].required ? 1 << i : 0;
    }
    if (!endSeen || (fieldsSeen & required) != required) {
        error = "it is cut short";
        return false;
    }
    // No clears must go with a fastest of 0, and any clears with a fastest from pass 1 to
    // kLatestClearPass.
    const auto fastestFits = [](long long clears, long long fastest) {
        return clears == 0 ? fastest == 0 : fastest >= 1 && fastest <= kLatestClearPass;
    };
    // Checks the totals against each other. A closest of 0 or more needs at least one game that
    // was not a clear: 12 games with 3 clears and 1 assisted clear leave room for it, 4 games with
    // the same clears do not.
    if (read.clears + read.assistedClears > read.games || read.streak > read.bestStreak ||
        read.bestStreak > read.clears + read.assistedClears || !fastestFits(read.clears, read.fastestClear) ||
        !fastestFits(read.assistedClears, read.fastestAssistedClear) ||
        (read.closest >= 0 && read.clears + read.assistedClears >= read.games)) {
        error = "its counts do not agree";
        return false;
    }
    records = read;
    return true;
}

RunRecords RecordsFromReplays(const std::vector<KeptReplay>& replays, std::vector<std::string>* unbelieved) {
    RunRecords records;
    // The list comes newest first, so it is walked backwards: streaks are only right when games
    // are added in the order they were played.
    for (auto kept = replays.rbegin(); kept != replays.rend(); ++kept) {
        const std::vector<GameRecord>& games = kept->header.games;
        std::string why;
        if (!kept->error.empty()) {
            continue;
        }
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge size. The test below also keeps `others` within the list, as the iterator
        // arithmetic further down needs.
        const auto others = static_cast<size_t>(std::max<long long>(kept->header.othersGames, 0));
        if (!GamesFitPasses(games, kept->passes, why) || others > games.size()) {
            if (unbelieved != nullptr) {
                unbelieved->push_back(kept->name + ": " +
                                      (why.empty() ? "its taken-over line does not fit" : why));
            }
            continue;
        }
        AddGames(records,
                 std::vector<GameRecord>(games.begin() + static_cast<std::ptrdiff_t>(others), games.end()),
                 kept->header.speed);
    }
    return records;
}

std::string RecordsFilePath(const std::string& dataFolder) {
    return dataFolder.empty() ? "" : JoinPath(dataFolder, "records.txt");
}

RunRecords LoadRecords(const std::string& dataFolder, bool& rebuilt, std::string& note) {
    rebuilt = false;
    note.clear();
    const std::string path = RecordsFilePath(dataFolder);
    if (path.empty()) {
        return RunRecords{};
    }
    std::string text;
    std::string error;
    RunRecords records;
    // Each step runs only if the one before it succeeded. When the first check stops the chain,
    // text and error are both still empty, so a missing file is rebuilt without a note.
    if (CheckRegularFile(path, 1 << 16) == "" && ReadLimitedFile(path, 1 << 16, text, error) &&
        ReadRecords(text, records, error)) {
        return records;
    }
    if (!text.empty() || !error.empty()) {
        note = "the records file '" + path + "' is damaged (" + error + "); rebuilt from the kept replays";
    }
    rebuilt = true;
    std::vector<std::string> unbelieved;
    records = RecordsFromReplays(ListKeptReplays(ReplaysFolderOf(dataFolder)), &unbelieved);
    // Only the first such replay is named, with "..." for the rest, which keeps the note short
    // however many there are.
    if (!unbelieved.empty()) {
        note += std::string(note.empty() ? "" : "; ") + std::to_string(unbelieved.size()) +
                " kept replays claim games their passes cannot hold and are not counted (" +
                unbelieved.front() + (unbelieved.size() > 1 ? "; ..." : "") + ")";
    }
    return records;
}

bool SaveRecords(const std::string& dataFolder, const RunRecords& records, std::string& error) {
    const std::string path = RecordsFilePath(dataFolder);
    // The folder has to exist before the write, so a failure to make it skips the write and its
    // reason is reported under the file's path.
    if (!MakeFolders(dataFolder, error) || !WriteFileAtomically(path, WriteRecords(records), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string YearDateText(long long yearPasses) {
    static const char* const kMonths[12] = {"April",    "May",       "June",     "July",
                                            "August",   "September", "October",  "November",
                                            "December", "January",   "February", "March"};
    static const int kMonthNumbers[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};
    // Held to the last month so that a pass count at or past the year's end cannot index beyond
    // the tables, which start at April. Pass 4321 gives month 7, November, and (4321 - 4200) / 20
    // + 1 = 7, so November 7.
    const long long month = std::min<long long>(yearPasses / kFramesPerMonth, kMonthsPerYear - 1);
    const long long day = (yearPasses - month * kFramesPerMonth) / kPassesPerDay + 1;
    return std::to_string(kMonthNumbers[month]) + "月" + std::to_string(day) + "日 / " + kMonths[month] +
           " " + std::to_string(day);
}

std::vector<RecordLine> DescribeRecords(const RunRecords& records) {
    std::vector<RecordLine> lines;
    lines.push_back({"遊んだ回数", "Games played", std::to_string(records.games)});
    lines.push_back({"進級した回数", "Years cleared", std::to_string(records.clears)});
    std::string fastest = "-";
    std::string seconds;
    // The exact length goes on a line of its own with empty labels, under the date: 4321 passes
    // show as "4321 passes, 72.02 s".
    if (records.fastestClear > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s",
                      static_cast<double>(records.fastestClear) / kPassesPerSecond);
        fastest = YearDateText(records.fastestClear);
        seconds = std::to_string(records.fastestClear) + " passes, " + text;
    }
    lines.push_back({"最速の進級", "Fastest clear", fastest});
    if (!seconds.empty()) {
        lines.push_back({"", "", seconds});
    }
    if (records.assistedClears > 0) {
        lines.push_back({"ゆっくり進級", "Assisted clears",
                         std::to_string(records.assistedClears) + " (fastest " +
                             YearDateText(records.fastestAssistedClear) + ")"});
    }
    lines.push_back({"あと少し", "Closest short of 48",
                     records.closest < 0 ? "-" : std::to_string(records.closest) + " 単位"});
    lines.push_back({"連続進級", "Clear streak",
                     std::to_string(records.streak) + " (best " + std::to_string(records.bestStreak) + ")"});
    return lines;
}

std::string RecordsText(const RunRecords& records) {
    std::string text;
    for (const RecordLine& line : DescribeRecords(records)) {
        std::string label = line.english.empty() ? "" : line.english + ":";
        // Pads the label to 22 bytes so that the values line up; the max keeps resize from cutting
        // a longer label. A line with no label becomes 22 spaces, which puts its value under the
        // one above.
        label.resize(std::max<size_t>(label.size(), 22), ' ');
        text += label + line.value + "\n";
    }
    return text;
}
