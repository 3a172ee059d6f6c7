#pragma once

// Reading and writing files without surprises: what the game reads is checked to be
// a regular file of a sane size before anything is read (a pipe would block, a device
// never ends), and every file the game writes goes through WriteFileAtomically (or
// CreateNewFile for a name that must be new), which replaces only a regular file, in
// one step, and leaves a device, a FIFO, a socket or a folder as it is. Paths are
// UTF-8 on every system.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Size limits of the files the game reads, far above the largest real one of each kind.
constexpr long long kPictureFileLimit = 32ll << 20;
constexpr long long kSoundFileLimit = 64ll << 20;
constexpr long long kFontFileLimit = 64ll << 20;
constexpr long long kReplayFileLimit = 64ll << 20;

// "" when `path` names a regular file (links followed) of at most `limit` bytes;
// otherwise why not, e.g. "it is not a regular file".
std::string CheckRegularFile(const std::string& path, long long limit);

// True when the file opens for reading and its first byte, if it has one, can be read.
bool FileCanBeRead(const std::string& path);

// True when nothing is at `path` (or only a link to nothing).
bool FileIsMissing(const std::string& path);

// Reads a whole regular file of at most `limit` bytes. Anything else (a FIFO, a
// device, a socket, a folder) and a larger file are refused before a byte is read,
// without waiting for a FIFO's writer. On failure returns false with the reason
// (without the file's name) in `error`.
bool ReadLimitedFile(const std::string& path, long long limit, std::string& text, std::string& error);

// Reads the first `count` bytes (fewer when the file is shorter) of a regular file of
// at most `limit` bytes, whose size goes to `fileSize`; refused as ReadLimitedFile refuses.
bool ReadFileStart(const std::string& path, long long limit, size_t count, std::string& bytes,
                   long long& fileSize, std::string& error);

// "" when the game may put a file of its own at `path`: nothing is there, a regular
// file is, or a link to one or to nothing (the link is what is replaced). Otherwise
// why not, e.g. "it is a device, not a regular file; it is left as it is".
std::string CheckReplaceable(const std::string& path);

// Creates `path` holding `bytes` and fails when anything by that name exists, a
// dangling link or a file that cannot be read included. On failure returns false
// with the reason (without the file's name) in `error`.
bool CreateNewFile(const std::string& path, const std::string& bytes, std::string& error);

// True when WriteFileAtomically could write `path` now: it may be replaced and a new
// file can be made beside it (one is made and removed). Else false with the reason.
bool CheckWritable(const std::string& path, std::string& error);

// The one writer of the files the game keeps. Writes `bytes` to a new temporary file
// beside `path`, under a name of its own made exclusively (never through a link),
// flushes it to the disk and renames it over `path`: at every moment `path` is either
// the old file or the whole new one. A link at `path` is replaced, not followed; what
// CheckReplaceable refuses is left alone. On failure `path` is left as it was, no
// temporary file stays, and false is returned with the reason in `error`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);
// Who may read a file the game writes: anyone the folder lets in (the umask decides), or
// its owner alone (mode 0600 from its first moment: the settings file, which holds the
// board's token; a file that was readable by others is replaced by one that is not).
enum class FileReaders { Anyone, OwnerOnly };
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         FileReaders readers);
// The same for a text given in pieces, written one after the other.
bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces,
                         std::string& error);

// As WriteFileAtomically, but only where nothing is at `path`: the whole file appears
// under its name in one step, or, when anything has that name already (a dangling link
// included), nothing changes and the error is "the file exists already". Two writers
// racing for one name never both succeed.
bool WriteNewFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// A temporary file of the atomic writer is named "NAME.tmp-PID-N" beside NAME. True
// when `name` is one, with NAME in `base`.
bool IsTemporaryName(const std::string& name, std::string& base);

// A temporary older than this was left by a write that never finished.
constexpr long long kAbandonedSeconds = 600;

// True when `path` is a temporary of the atomic writer left by a write that never
// finished (its process ended, or it is kAbandonedSeconds old): safe to remove.
bool TemporaryIsAbandoned(const std::string& path);

// An exclusive lock on a file, held until UnlockFile (or the process ends).
struct FileLock {
    int fd = -1;
};

// Takes the lock of `path` (made when missing), waiting at most `waitMilliseconds` for
// another process to let it go. False with the reason in `error`.
bool LockFile(const std::string& path, int waitMilliseconds, FileLock& lock, std::string& error);
void UnlockFile(FileLock& lock);

// `name` in `folder`, joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Removes a file; false when it could not be removed.
bool RemoveFile(const std::string& path);

// Makes a folder and the folders above it that are missing. On failure returns false
// with the reason in `error`.
bool MakeFolders(const std::string& folder, std::string& error);

// One regular file in a folder: its name (UTF-8, without the folder) and size.
struct FolderFile {
    std::string name;
    long long bytes = 0;
};

// The regular files directly in `folder`, in no particular order. A missing folder
// holds none. On failure returns false with the reason in `error`.
bool ListFolderFiles(const std::string& folder, std::vector<FolderFile>& files, std::string& error);
