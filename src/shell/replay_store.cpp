/*
 * Works out the player's data folder, names, lists and bounds the replays kept in it, and clears
 * away leftover temporaries. File names begin with the run's start date, and both the listing and
 * the bound order files by comparing those names as text, never by file times. TrimReplayFolder
 * loads the folder through ListKeptReplays, reduces the entries to KeptFile values, lets
 * FilesBeyondBound choose without touching the disk, then removes the chosen files. An empty
 * folder string means that none is known: listing gives nothing and the cleaning of temporaries
 * removes nothing.
 */
#include "shell/replay_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/system/file_access.h"
#include "replay/replay_io.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string DataFolderPath(const char* xdgDataHome, const char* home, const char* appData) {
#if defined(_WIN32)
    (void)xdgDataHome;
    (void)home;
    if (appData == nullptr || appData[0] == '\0') {
        return "";
    }
    return std::string(appData) + "\\porukaton";
#else
    (void)appData;
    // The test for a slash also turns away an empty string, whose first character is its
    // terminator, so both an empty and a relative value fall through to `home`.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::string(xdgDataHome) + "/porukaton";
    }
    if (home == nullptr || home[0] == '\0') {
        return "";
    }
    return std::string(home) + "/.local/share/porukaton";
#endif
}

std::string DefaultDataFolder() {
#if defined(_WIN32)
    const wchar_t* wide = _wgetenv(L"APPDATA");
    std::string appData;
    if (wide != nullptr) {
        // This first call only measures. With -1 as the length, the count includes the terminator,
        // so 1 means an empty variable and 0 a failed conversion; both leave `appData` empty and
        // the folder unknown. The resize after the second call cuts that terminator off again.
        const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (count > 1) {
            appData.assign(static_cast<size_t>(count), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, appData.data(), count, nullptr, nullptr);
            appData.resize(static_cast<size_t>(count - 1));
        }
    }
    return DataFolderPath(nullptr, nullptr, appData.c_str());
#else
    return DataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), nullptr);
#endif
}

std::string ReplaysFolderOf(const std::string& dataFolder) {
    return dataFolder.empty() ? "" : JoinPath(dataFolder, "replays");
}

// Works in two rounds: age first, then size. With keepNewest 2 and runs E, D, C, B, A from newest
// to oldest, C holding a clear, the first round keeps E and D by age and C by its clear, and gives
// up B and A. `current` passes both rounds, even when it alone is over the cap.
std::vector<std::string> FilesBeyondBound(std::vector<KeptFile> files, const std::string& current,
                                          int keepNewest, long long byteCap) {
    // Newest first.
    std::sort(files.begin(), files.end(),
              [](const KeptFile& a, const KeptFile& b) { return a.name > b.name; });
    std::vector<std::string> removed;
    std::vector<KeptFile> kept;
    long long total = 0;
    int newer = 0;
    for (const KeptFile& file : files) {
        if (!file.readable) {
            continue;  // neither removed nor counted
        }
        const bool spared = file.name == current || file.cleared || newer < keepNewest;
        // Counts spared files too, so clears and the current run use up places among the newest;
        // unreadable files do not.
        newer += 1;
        if (spared) {
            kept.push_back(file);
            total += file.bytes;
        } else {
            removed.push_back(file.name);
        }
    }
    // Over the cap: the oldest without a clear first, then the oldest clears.
    for (const bool clears : {false, true}) {
        // `kept` is newest first, so walking it backwards meets the oldest first, and the walk
        // stops as soon as the total fits. With a cap of 100 and kept sizes 50, 40 (a clear) and
        // 30, the total of 120 falls to 90 once the 30 goes, and the clear stays.
        for (auto file = kept.rbegin(); file != kept.rend() && total > byteCap; ++file) {
            if (file->cleared == clears && file->name != current && file->bytes >= 0) {
                total -= file->bytes;
                removed.push_back(file->name);
                file->bytes = -1;  // gone
            }
        }
    }
    return removed;
}

bool ReadsAsReplay(const std::string& path, std::string& error) {
    Replay replay;
    return LoadReplayFile(path, replay, error);
}

// A header without games gives false, so a run with no recorded game has only its age to keep it.
bool HoldsClear(const ReplayHeader& header) {
    return std::any_of(header.games.begin(), header.games.end(),
                       [](const GameRecord& game) { return game.end == GameEnd::Cleared; });
}

// Loads every replay in full to get its header, so the cost grows with the folder. A folder that
// cannot be listed gives the same empty list as one without replays.
std::vector<KeptReplay> ListKeptReplays(const std::string& folder) {
    std::vector<KeptReplay> list;
    std::vector<FolderFile> files;
    std::string error;
    if (folder.empty() || !ListFolderFiles(folder, files, error)) {
        return list;
    }
    for (const FolderFile& file : files) {
        if (!EndsWith(file.name, kReplayExtension)) {
            continue;
        }
        KeptReplay kept;
        kept.name = file.name;
        kept.path = JoinPath(folder, file.name);
        kept.bytes = file.bytes;
        Replay replay;
        // A failed load still leaves an entry, with its reason in `error` and its header and
        // passes at their defaults.
        if (LoadReplayFile(kept.path, replay, kept.error)) {
            kept.header = replay.header;
            kept.passes = replay.passes;
        }
        list.push_back(kept);
    }
    std::sort(list.begin(), list.end(),
              [](const KeptReplay& a, const KeptReplay& b) { return a.name > b.name; });
    return list;
}

std::string ReplayFileName(const std::string& date, int number) {
    // 2026-12-16T20:25:01Z -> 20261216-202501
    std::string stem;
    for (const char c : date) {
        if (c >= '0' && c <= '9') {
            stem += c;
        }
        if (stem.size() == 8 && c == 'T') {
            stem += '-';
        }
    }
    // Eight digits, the hyphen and six digits make 15. Any other length, such as the 8 from a date
    // without a time, falls back to "run", giving "run.replay" and then "run-2.replay".
    if (stem.size() != 15) {
        stem = "run";
    }
    return stem + (number <= 1 ? "" : "-" + std::to_string(number)) + kReplayExtension;
}

std::string ReplayFileName(const std::string& date, const std::vector<std::string>& taken) {
    // Ends because each number gives a different name and `taken` is finite.
    for (int n = 1;; ++n) {
        std::string name = ReplayFileName(date, n);
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) {
            return name;
        }
    }
}

std::string DateOf(long long seconds) {
    // Seconds of 0000-01-01 and of 10000-01-01, UTC.
    constexpr long long kYearZero = -62167219200ll;
    constexpr long long kYearTenThousand = 253402300800ll;
    // Keeps the year within four digits, which the fixed-width text needs. DateOf(0) gives
    // "1970-01-01T00:00:00Z".
    if (seconds < kYearZero || seconds >= kYearTenThousand) {
        return "";
    }
    const auto now = static_cast<std::time_t>(seconds);
    std::tm parts{};
#if defined(_WIN32)
    if (gmtime_s(&parts, &now) != 0) {
        return "";
    }
#else
    if (gmtime_r(&now, &parts) == nullptr) {
        return "";
    }
#endif
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string DateNow() {
    return DateOf(static_cast<long long>(std::time(nullptr)));
}

bool TrimReplayFolder(const std::string& folder, const std::string& current,
                      std::vector<std::string>& unread) {
    unread.clear();
    const std::vector<KeptReplay> list = ListKeptReplays(folder);
    std::vector<KeptFile> files;
    files.reserve(list.size());
    for (const KeptReplay& kept : list) {
        const bool readable = kept.error.empty();
        files.push_back(KeptFile{kept.name, kept.bytes, HoldsClear(kept.header), readable});
        // The run being played is not reported, even when its file does not load.
        if (!readable && kept.name != current) {
            unread.push_back(kept.name);
        }
    }
    for (const std::string& name : FilesBeyondBound(files, current, kKeepNewest, kReplayFolderCap)) {
        RemoveFile(JoinPath(folder, name));
    }
    return true;
}

int RemoveAbandonedSaves(const std::string& folder) {
    std::vector<FolderFile> files;
    std::string error;
    int removed = 0;
    if (folder.empty() || !ListFolderFiles(folder, files, error)) {
        return 0;
    }
    for (const FolderFile& file : files) {
        std::string base;
        // IsTemporaryName comes first because it fills `base`, the name that the two tests after
        // it look at.
        const bool own =
            IsTemporaryName(file.name, base) && (EndsWith(base, kReplayExtension) || base == "records.txt");
        const std::string path = JoinPath(folder, file.name);
        // The order matters: a file is removed only once it is known to be the game's own and
        // abandoned, and it counts only if the removal worked.
        if (own && TemporaryIsAbandoned(path) && RemoveFile(path)) {
            removed += 1;
        }
    }
    return removed;
}
