#pragma once

// Reading and writing files without surprises: what the game reads is checked to be
// an ordinary file of a sane size before anything opens it (a pipe would block, a
// device never ends), and what the game writes replaces the old file in one step.
// Paths are UTF-8 on every system.

#include <string>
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

// Reads a whole file of at most `limit` bytes. A regular file larger than that is
// refused before it is read; anything else (a pipe) is read up to the limit. On
// failure returns false with the reason (without the file's name) in `error`.
bool ReadLimitedFile(const std::string& path, long long limit, std::string& text, std::string& error);

// Creates `path` holding `bytes` and fails when anything by that name exists, a
// dangling link or a file that cannot be read included. On failure returns false
// with the reason (without the file's name) in `error`.
bool CreateNewFile(const std::string& path, const std::string& bytes, std::string& error);

// Writes `bytes` to a new temporary file beside `path`, flushes it to the disk and
// renames it over `path`: at every moment `path` is either the old file or the whole
// new one. A link at `path` is replaced, not followed. On failure `path` is left as it
// was and false is returned with the reason in `error`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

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
