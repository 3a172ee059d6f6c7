/*
 * Keeps a list in memory in step with a folder of replay files, each named by a hash of its text.
 * OpenOutbox fills the list from the folder, AddToOutbox writes a file before listing it, and
 * RemoveFromOutbox drops both. Attempts and waits live only in memory.
 */
#include "shell/board_outbox.h"

#include "platform/system/file_access.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kPrefix = "run-";
constexpr const char* kSuffix = ".replay";

bool OutboxName(const std::string& name) {
    const size_t prefix = std::string(kPrefix).size();
    const size_t suffix = std::string(kSuffix).size();
    // The length, 4 + 16 + 7 = 27, is tested first, so the positions used after it are in range.
    if (name.size() != prefix + 16 + suffix || name.rfind(kPrefix, 0) != 0 ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
        return false;
    }
    return name.substr(prefix, 16).find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string OutboxFileName(const std::string& replayText) {
    // FNV-1a, 64 bits: a name, not a proof (the board keys a run on its own).
    uint64_t hash = 14695981039346656037ull;
    for (char c : replayText) {
        // The cast keeps a negative char from flipping the hash's upper bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static const char* hex = "0123456789abcdef";
    std::string digits(16, '0');
    // Filled from the right, so leading zeros stay: 0x2a gives fourteen zeros and "2a".
    for (int i = 15; i >= 0; --i) {
        digits[static_cast<size_t>(i)] = hex[hash & 15];
        hash >>= 4;
    }
    return kPrefix + digits + kSuffix;
}

bool OpenOutbox(Outbox& outbox, const std::string& folder, std::string& error) {
    outbox = Outbox{};
    outbox.folder = folder;
    if (!MakeFolders(folder, error)) {
        return false;
    }
    std::vector<FolderFile> files;
    if (!ListFolderFiles(folder, files, error)) {
        return false;
    }
    std::vector<std::string> names;
    for (const FolderFile& file : files) {
        if (OutboxName(file.name)) {
            names.push_back(file.name);
        }
    }
    // By hash, so the order is repeatable but says nothing of age.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        outbox.entries.push_back(OutboxEntry{name});
    }
    return true;
}

bool AddToOutbox(Outbox& outbox, const std::string& replayText, std::string& file, std::string& error) {
    file = OutboxFileName(replayText);
    for (const OutboxEntry& entry : outbox.entries) {
        if (entry.file == file) {
            return true;
        }
    }
    if (outbox.folder.empty()) {
        error = "no folder to keep the run in";
        return false;
    }
    if (static_cast<long long>(replayText.size()) > kReplayFileLimit) {
        error = "the run is too large";
        return false;
    }
    // Listed only once written, so a listed run has had its file.
    if (!WriteFileAtomically(JoinPath(outbox.folder, file), replayText, error)) {
        return false;
    }
    outbox.entries.push_back(OutboxEntry{file});
    return true;
}

bool ReadOutboxRun(const Outbox& outbox, const std::string& file, std::string& text, std::string& error) {
    return ReadLimitedFile(JoinPath(outbox.folder, file), kReplayFileLimit, text, error);
}

// `file` must not refer to an entry's own string, which the erasing would overwrite.
void RemoveFromOutbox(Outbox& outbox, const std::string& file) {
    RemoveFile(JoinPath(outbox.folder, file));
    std::erase_if(outbox.entries, [&](const OutboxEntry& entry) { return entry.file == file; });
}

// Attempts 1, 2, 7 and 8 wait 5, 10, 320 and 600 s (640 capped). A Retry-After of 0 means no wait.
double OutboxBackoffSeconds(int attempts, double retryAfterSeconds) {
    if (retryAfterSeconds >= 0) {
        return std::min(retryAfterSeconds, 3600.0);
    }
    double wait = 5;
    for (int i = 1; i < attempts && wait < 600; ++i) {
        wait *= 2;
    }
    return std::min(wait, 600.0);
}
