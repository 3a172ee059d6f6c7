/*
 * Reads and replaces files through plain descriptors, with a Windows and a POSIX set of the same
 * helpers. Size-limited reads go through OpenLimitedFile, which checks kind and size before a byte
 * is taken. Atomic writes run in a fixed order: CheckReplaceable, CreateTemporaryBeside,
 * FinishFile (write, sync, close), then a rename; a failed step removes the temporary. Most
 * failures travel as errno, which has to be read before another call can change it. The
 * temporary's name carries the writer's process number, which TemporaryIsAbandoned reads back.
 */
#include "platform/system/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>
#endif

#include "platform/system/utf16.h"

namespace {

// Unknown means the look-up failed for a reason other than ENOENT, such as a folder that may not
// be searched. It is kept apart from Missing so that FileIsMissing does not report a file gone
// when it merely could not be looked at.
enum class FileKind { Missing, Regular, Folder, Device, Pipe, Socket, Other, Unknown };

#ifdef _WIN32
int OpenFile(const std::string& path, int flags, int mode) {
    // Without _O_BINARY Windows would translate line ends and change the bytes; _O_NOINHERIT keeps
    // child processes from holding the file open.
    return _wopen(WideFromUtf8(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, mode);
}

FileKind KindOfMode(unsigned mode) {
    switch (mode & _S_IFMT) {
    case _S_IFREG: return FileKind::Regular;
    case _S_IFDIR: return FileKind::Folder;
    case _S_IFCHR: return FileKind::Device;
    default: return FileKind::Other;
    }
}

bool StatFile(int fd, long long& size, FileKind& kind) {
    struct _stat64 info;
    if (_fstat64(fd, &info) != 0) {
        return false;
    }
    size = info.st_size;
    kind = KindOfMode(info.st_mode);
    return true;
}

bool StatPath(const std::string& path, long long& size, bool& regular) {
    struct _stat64 info;
    if (_wstat64(WideFromUtf8(path).c_str(), &info) != 0) {
        return false;
    }
    size = info.st_size;
    regular = (info.st_mode & _S_IFMT) == _S_IFREG;
    return true;
}

int SyncFile(int fd) {
    return _commit(fd);
}

// What a path names, links followed; Missing when nothing (or a dangling link) is there.
FileKind KindAt(const std::string& path) {
    struct _stat64 info;
    if (_wstat64(WideFromUtf8(path).c_str(), &info) != 0) {
        return errno == ENOENT ? FileKind::Missing : FileKind::Unknown;
    }
    return KindOfMode(info.st_mode);
}

bool RenameOver(const std::string& from, const std::string& to) {
    // The write-through flag makes the call return only once the move has reached the disk.
    return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

int ProcessNumber() {
    return static_cast<int>(GetCurrentProcessId());
}

// _O_EXCL makes the open fail with EEXIST when the name is taken, which CreateTemporaryBeside and
// CreateNewFile test for.
constexpr int kNewFileFlags = _O_WRONLY | _O_CREAT | _O_EXCL;
constexpr int kNewFileMode = _S_IREAD | _S_IWRITE;
// Windows keeps a user's application data to that user already.
constexpr int kOwnerOnlyMode = _S_IREAD | _S_IWRITE;
constexpr int kReadFlags = _O_RDONLY;
#else
int OpenFile(const std::string& path, int flags, int mode) {
    // O_CLOEXEC matters for LockFile too: a program started meanwhile would otherwise inherit the
    // descriptor and keep the lock after UnlockFile.
    return open(path.c_str(), flags | O_CLOEXEC, mode);
}

bool StatPath(const std::string& path, long long& size, bool& regular) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    size = static_cast<long long>(info.st_size);
    regular = S_ISREG(info.st_mode);
    return true;
}

int SyncFile(int fd) {
    return fsync(fd);
}

FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Folder;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return FileKind::Device;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::Pipe;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return FileKind::Other;
}

// Asks the open descriptor, not the path, so the answer stays true of the file being read even if
// the path is renamed or replaced meanwhile.
bool StatFile(int fd, long long& size, FileKind& kind) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        return false;
    }
    size = static_cast<long long>(info.st_size);
    kind = KindOfMode(info.st_mode);
    return true;
}

// What a path names, links followed; Missing when nothing (or a dangling link) is there.
FileKind KindAt(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? FileKind::Missing : FileKind::Unknown;
    }
    return KindOfMode(info.st_mode);
}

bool RenameOver(const std::string& from, const std::string& to) {
    // On POSIX a rename within one file system swaps the name in one step, and a link at `to` is
    // itself replaced. The temporary is made beside its target to stay on that file system.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

int ProcessNumber() {
    return static_cast<int>(getpid());
}

// O_EXCL with O_CREAT never follows a link, not even a dangling one.
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
// The umask takes bits away from this: with 022 a new file gets 0644, while kOwnerOnlyMode stays
// 0600.
constexpr int kNewFileMode = 0666;
constexpr int kOwnerOnlyMode = 0600;
// A FIFO opened without O_NONBLOCK waits for a writer before open returns.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK;
#endif

std::string Reason(int error) {
    return std::strerror(error);
}

// Why the game neither reads nor replaces what is at a path; "" for a regular file.
std::string KindReason(FileKind kind) {
    switch (kind) {
    case FileKind::Folder: return "it is a folder, not a regular file";
    case FileKind::Device: return "it is a device, not a regular file";
    case FileKind::Pipe: return "it is a FIFO (a named pipe), not a regular file";
    case FileKind::Socket: return "it is a socket, not a regular file";
    case FileKind::Other: return "it is not a regular file";
    // Missing and Unknown give "" as well. A path that could not be looked at is thus not refused
    // here; the open or create that follows fails and reports its own errno.
    default: return "";
    }
}

std::string SizeReason(long long limit) {
    return "it is larger than " +
           (limit >= (1 << 20) ? std::to_string(limit >> 20) + " MB" : std::to_string(limit) + " bytes");
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // At most 1 MiB goes out per call, so the cast to unsigned cannot cut the count: 2.5 MiB
        // is offered as 1, 1 and 0.5 MiB. A call may take less than offered, so `done` advances by
        // what was really written.
        const size_t piece = bytes.size() - done < (1u << 20) ? bytes.size() - done : (1u << 20);
        const auto wrote = write(fd, bytes.data() + done, static_cast<unsigned>(piece));
        if (wrote < 0) {
            // A signal came before anything was written; the same piece is offered again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Writes, flushes and closes; the error (errno's text) of the first step that fails.
bool FinishFile(int fd, const std::vector<std::string_view>& pieces, std::string& error) {
    bool ok = true;
    for (size_t i = 0; ok && i < pieces.size(); ++i) {
        ok = WriteAll(fd, pieces[i]);
    }
    // Kept now because the close below may overwrite errno; it is used only if a write failed.
    int saved = errno;
    // The sync has to come before the caller's rename. Otherwise a power cut could leave the new
    // name on the disk without its contents.
    if (ok && SyncFile(fd) != 0) {
        ok = false;
        saved = errno;
    }
    // The descriptor is closed on failure too, so the caller never has to. A close can report a
    // late write error, but it does not hide an earlier one.
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = "cannot write it: " + Reason(saved);
    }
    return ok;
}

// Creates a new temporary file beside `path`, under a name no other writer uses: its
// descriptor, or -1 with the reason in `error`.
int CreateTemporaryBeside(const std::string& path, std::string& temporary, std::string& error,
                          int mode = kNewFileMode) {
    // Counts on across calls, so one process moves to a fresh name each time. For path "a.cfg" in
    // process 812 the first name is "a.cfg.tmp-812-1", the next "a.cfg.tmp-812-2".
    static int attempt = 0;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; tries++) {
        attempt += 1;
        temporary = path + ".tmp-" + std::to_string(ProcessNumber()) + "-" + std::to_string(attempt);
        fd = OpenFile(temporary, kNewFileFlags, mode);
        // Only a taken name is worth another try, for instance one left by an earlier process with
        // the same number. A full disk or a read-only folder would fail all 100 times.
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = "cannot write beside it: " + Reason(errno);
    }
    return fd;
}

}  // namespace

std::string CheckRegularFile(const std::string& path, long long limit) {
    long long size = 0;
    bool regular = false;
    if (!StatPath(path, size, regular)) {
        return Reason(errno);
    }
    if (!regular) {
        return "it is not a regular file";
    }
    // A file of exactly `limit` bytes passes. The check looks at the path alone and opens nothing,
    // so the file may still change before it is read.
    if (size > limit) {
        return SizeReason(limit);
    }
    return "";
}

std::string CheckReplaceable(const std::string& path) {
    const std::string reason = KindReason(KindAt(path));
    return reason.empty() ? "" : reason + "; it is left as it is";
}

bool FileIsMissing(const std::string& path) {
    return KindAt(path) == FileKind::Missing;
}

bool FileCanBeRead(const std::string& path) {
    // Opening is not proof enough: on POSIX a folder opens for reading and fails only at the read.
    // An empty file reads 0 bytes and counts as readable.
    const int fd = OpenFile(path, kReadFlags, 0);
    if (fd < 0) {
        return false;
    }
    char first = 0;
    auto got = read(fd, &first, 1);
    while (got < 0 && errno == EINTR) {
        got = read(fd, &first, 1);
    }
    close(fd);
    return got >= 0;
}

namespace {

// Opens a regular file of at most `limit` bytes for reading: refused before it is
// opened when its kind can be told by its name, and checked again once open. Gives
// the open descriptor, or -1 with `error` said; `size` is the file's size.
int OpenLimitedFile(const std::string& path, long long limit, long long& size, std::string& error) {
    // Asked before opening, because the mere opening of some devices already has an effect.
    error = KindReason(KindAt(path));
    if (!error.empty()) {
        return -1;
    }
    const int fd = OpenFile(path, kReadFlags, 0);
    if (fd < 0) {
        error = "cannot open it: " + Reason(errno);
        return -1;
    }
    FileKind kind = FileKind::Unknown;
    // The path may have come to name something else since KindAt looked, so kind and size are
    // taken again from the descriptor.
    if (!StatFile(fd, size, kind)) {
        error = "cannot read it: " + Reason(errno);
    } else if (kind != FileKind::Regular) {
        error = KindReason(kind);
    } else if (size > limit) {
        error = SizeReason(limit);
    } else {
        // The one way out that leaves the descriptor open; the caller must close it. The refusals
        // above fall through to the close below.
        return fd;
    }
    close(fd);
    return -1;
}

}  // namespace

bool ReadLimitedFile(const std::string& path, long long limit, std::string& text, std::string& error) {
    text.clear();
    long long size = 0;
    const int fd = OpenLimitedFile(path, limit, size, error);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    // The size is only a hint for the memory to set aside. The loop reads until the end of the
    // file, so one that shrinks or grows within the limit still comes out whole.
    if (size > 0) {
        text.reserve(static_cast<size_t>(size));
    }
    char buffer[65536];
    while (ok) {
        const auto got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = "cannot read it: " + Reason(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else if (static_cast<long long>(text.size()) + got > limit) {
            error = SizeReason(limit);  // it grew while being read
            ok = false;
        } else {
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    if (!ok) {
        text.clear();
    }
    return ok;
}

bool ReadFileStart(const std::string& path, long long limit, size_t count, std::string& bytes,
                   long long& fileSize, std::string& error) {
    bytes.clear();
    const int fd = OpenLimitedFile(path, limit, fileSize, error);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    // The buffer is made full length first and cut to what arrived at the end: asking for 16 bytes
    // of a 10-byte file reads 10, then 0, and leaves 10. After an error it is left empty.
    bytes.resize(count);
    size_t done = 0;
    while (ok && done < count) {
        const auto got = read(fd, bytes.data() + done, static_cast<unsigned>(count - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = "cannot read it: " + Reason(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            done += static_cast<size_t>(got);
        }
    }
    close(fd);
    bytes.resize(ok ? done : 0);
    return ok;
}

bool CreateNewFile(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = OpenFile(path, kNewFileFlags, kNewFileMode);
    if (fd < 0) {
        // Saved first, since the look-up in CheckReplaceable can change errno.
        const int failure = errno;
        const std::string kind = CheckReplaceable(path);
        if (failure == EEXIST) {
            error = kind.empty() ? "the file exists already" : kind;
        } else {
            error = "cannot create it: " + Reason(failure);
        }
        return false;
    }
    // The exclusive open proved that this call made the file, so removing it after a failed write
    // takes away nobody else's.
    if (!FinishFile(fd, {bytes}, error)) {
        RemoveFile(path);
        return false;
    }
    return true;
}

bool CheckWritable(const std::string& path, std::string& error) {
    error = CheckReplaceable(path);
    if (!error.empty()) {
        return false;
    }
    std::string temporary;
    // Making a real file tests the folder's permissions as the system applies them. It gets a
    // temporary name, so the file at `path` is not touched.
    const int fd = CreateTemporaryBeside(path, temporary, error);
    if (fd < 0) {
        return false;
    }
    // Closed before it is removed, because Windows does not delete a file opened this way while it
    // is still open.
    close(fd);
    RemoveFile(temporary);
    return true;
}

namespace {

// The whole text in a new temporary file beside `path`: its name, or false with the reason.
bool WriteTemporaryBeside(const std::string& path, const std::vector<std::string_view>& pieces,
                          std::string& temporary, std::string& error, int mode = kNewFileMode) {
    // A device, a FIFO, a socket or a folder is never replaced; a link to one is left too.
    error = CheckReplaceable(path);
    if (!error.empty()) {
        return false;
    }
    // On success the temporary is complete, synced and closed, and the caller owns it: it must be
    // renamed or removed.
    const int fd = CreateTemporaryBeside(path, temporary, error, mode);
    if (fd < 0) {
        return false;
    }
    if (!FinishFile(fd, pieces, error)) {
        RemoveFile(temporary);
        return false;
    }
    return true;
}

// Gives the finished temporary the name `path` when nothing has it: false with errno set
// (EEXIST when something has), the temporary left.
bool RenameToNew(const std::string& temporary, const std::string& path) {
#ifdef _WIN32
    // Without the replace flag the move fails when the name is taken.
    if (MoveFileExW(WideFromUtf8(temporary).c_str(), WideFromUtf8(path).c_str(), MOVEFILE_WRITE_THROUGH) !=
        0) {
        return true;
    }
    const DWORD failure = GetLastError();
    // MoveFileExW reports through GetLastError, while the caller tests errno, so a taken name
    // becomes EEXIST and the rest EIO.
    errno = failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS ? EEXIST : EIO;
    return false;
#else
    // A second name for the temporary, made only where none is: one step that either
    // claims the name or leaves what is there. Where links cannot be made, the name is
    // claimed by creating it, then replaced.
    if (link(temporary.c_str(), path.c_str()) == 0) {
        // Both names lead to the same file now; dropping the temporary one leaves the contents
        // under `path`.
        RemoveFile(temporary);
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // The exclusive create lets one of two writers claim the name; the other gets EEXIST, and its
    // caller removes its temporary.
    const int fd = OpenFile(path, kNewFileFlags, kNewFileMode);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return RenameOver(temporary, path);
#endif
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces,
                         std::string& error) {
    std::string temporary;
    if (!WriteTemporaryBeside(path, pieces, temporary, error)) {
        return false;
    }
    if (!RenameOver(temporary, path)) {
        error = "cannot replace it: " + Reason(errno);
        RemoveFile(temporary);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    // The vector type is spelled out to pick the overload for pieces, as a bare {bytes} could also
    // make a std::string. The view borrows `bytes`, which outlives the call.
    return WriteFileAtomically(path, std::vector<std::string_view>{bytes}, error);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         FileReaders readers) {
    std::string temporary;
    // The mode goes to the temporary when it is created, and the rename carries it to `path`; the
    // old file's permissions are not taken over.
    const int mode = readers == FileReaders::OwnerOnly ? kOwnerOnlyMode : kNewFileMode;
    if (!WriteTemporaryBeside(path, {bytes}, temporary, error, mode)) {
        return false;
    }
    if (!RenameOver(temporary, path)) {
        error = "cannot replace it: " + Reason(errno);
        RemoveFile(temporary);
        return false;
    }
    return true;
}

bool WriteNewFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    std::string temporary;
    if (!WriteTemporaryBeside(path, {bytes}, temporary, error)) {
        return false;
    }
    if (!RenameToNew(temporary, path)) {
        // The message is built before RemoveFile, which may change errno.
        error = errno == EEXIST ? "the file exists already" : "cannot create it: " + Reason(errno);
        RemoveFile(temporary);
        return false;
    }
    return true;
}

bool IsTemporaryName(const std::string& name, std::string& base) {
    // The last mark counts, and one at the very start is refused because no base name would
    // remain. In "save.dat.tmp-4321-7" the mark is at 8, the tail is "4321-7" and the base is
    // "save.dat".
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0) {
        return false;
    }
    const std::string tail = name.substr(mark + 5);
    const size_t dash = tail.find('-');
    const auto digits = [](const std::string& text) {
        // Ten digits at most, so that the std::stoll in TemporaryIsAbandoned cannot overflow. A
        // tail such as "1-2-3" fails, since its second part "2-3" is not all digits.
        return !text.empty() && text.size() <= 10 &&
               text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) {
        return false;
    }
    base = name.substr(0, mark);
    return true;
}

bool TemporaryIsAbandoned(const std::string& path) {
    std::string base;
#ifdef _WIN32
    const size_t slash = path.find_last_of("\\/");
#else
    const size_t slash = path.rfind('/');
#endif
    // Only the last part of the path is tested, so a folder whose name looks like a temporary does
    // not count.
    if (!IsTemporaryName(slash == std::string::npos ? path : path.substr(slash + 1), base)) {
        return false;
    }
#if defined(_WIN32)
    struct _stat64 info;
    if (_wstat64(WideFromUtf8(path).c_str(), &info) != 0) {
        return false;
    }
#else
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
#endif
    // Age is tested first because the system can give a process number out again; without it, a
    // leftover whose number now belongs to another program would be kept. At 601 seconds it is
    // abandoned, at 600 the process decides.
    if (std::time(nullptr) - static_cast<std::time_t>(info.st_mtime) > kAbandonedSeconds) {
        return true;
    }
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // The writer's process number is in the name: a process that is gone writes no more.
    const size_t mark = path.rfind(".tmp-") + 5;
    // IsTemporaryName has already proved the form of the name, so both the mark and the dash are
    // there and the digits convert.
    const long long pid = std::stoll(path.substr(mark, path.find('-', mark) - mark));
    // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means gone;
    // EPERM means it runs under another user. Zero is excluded because kill would then address the
    // caller's own process group.
    return pid > 0 && pid <= 0x7fffffff && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#else
    return false;
#endif
}

bool LockFile(const std::string& path, int waitMilliseconds, FileLock& lock, std::string& error) {
    // A lock still held in `lock` is let go first; overwriting its descriptor would leave that
    // file locked with no way to release it.
    UnlockFile(lock);
#ifdef _WIN32
    const int fd = OpenFile(path, _O_RDWR | _O_CREAT, kNewFileMode);
#else
    const int fd = OpenFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, kNewFileMode);
#endif
    if (fd < 0) {
        error = "cannot open it: " + Reason(errno);
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
#ifdef _WIN32
        OVERLAPPED whole{};
        const bool locked =
            LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)),
                       LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) != 0;
#else
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno != EWOULDBLOCK && errno != EINTR) {
            error = "cannot lock it: " + Reason(errno);
            close(fd);
            return false;
        }
#endif
        if (locked) {
            // The descriptor stays open in `lock`, as it is what holds the lock.
            lock.fd = fd;
            return true;
        }
        // Tested after the attempt, so a wait of 0 still tries once. With 12 ms the tries fall at
        // about 0, 5, 10 and 15 ms before it gives up.
        if (std::chrono::steady_clock::now() >= until) {
            error = "another window holds it";
            close(fd);
            return false;
        }
#ifdef _WIN32
        Sleep(5);
#else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
#endif
    }
}

void UnlockFile(FileLock& lock) {
    if (lock.fd >= 0) {
        close(lock.fd);  // closing the descriptor lets the lock go
        // Cleared so that a second call does nothing, rather than closing a descriptor the system
        // has since given to another file.
        lock.fd = -1;
    }
}

std::string JoinPath(const std::string& folder, const std::string& name) {
#if defined(_WIN32)
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

bool RemoveFile(const std::string& path) {
#ifdef _WIN32
    return _wunlink(WideFromUtf8(path).c_str()) == 0;
#else
    // Removes the name itself: a link goes, while what it points to stays.
    return unlink(path.c_str()) == 0;
#endif
}

namespace {

std::filesystem::path SystemPath(const std::string& path) {
#ifdef _WIN32
    // A narrow string would be read in the system's code page and spoil names outside it, so the
    // UTF-8 is widened first.
    return std::filesystem::path(WideFromUtf8(path));
#else
    return std::filesystem::path(path);
#endif
}

std::string Utf8Name(const std::filesystem::path& path) {
#ifdef _WIN32
    return Utf8FromWide(path.filename().wstring());
#else
    return path.filename().string();
#endif
}

}  // namespace

bool MakeFolders(const std::string& folder, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(SystemPath(folder), failure);
    // The error code is tested, not the return value, which is also false when the folder exists
    // already.
    if (failure) {
        error = "cannot make the folder: " + failure.message();
        return false;
    }
    return true;
}

bool ListFolderFiles(const std::string& folder, std::vector<FolderFile>& files, std::string& error) {
    files.clear();
    std::error_code failure;
    const std::filesystem::path path = SystemPath(folder);
    const bool exists = std::filesystem::exists(path, failure);
    // Only a certain "not there" counts as an empty folder; when the look-up itself fails,
    // `failure` is set and the error is reported below.
    if (!exists && !failure) {
        return true;
    }
    std::filesystem::directory_iterator entry;
    if (!failure) {
        entry = std::filesystem::directory_iterator(path, failure);
    }
    // increment(failure) reports a failed step through the code, where ++ would throw. Entries
    // found before a failure stay in `files`.
    for (; !failure && entry != std::filesystem::directory_iterator(); entry.increment(failure)) {
        // Each entry has its own code, so one that vanishes during the listing is skipped without
        // ending it. If just its size cannot be read, it is listed with 0 bytes.
        std::error_code own;
        if (!entry->is_regular_file(own) || own) {
            continue;
        }
        const auto bytes = entry->file_size(own);
        files.push_back(FolderFile{Utf8Name(entry->path()), own ? 0 : static_cast<long long>(bytes)});
    }
    if (failure) {
        error = "cannot read the folder: " + failure.message();
        return false;
    }
    return true;
}
