#pragma once

// What the tests of every layer share, with nothing of the game: a throwaway folder
// holding every file the game reads, whole files read back, commands run with their
// output caught, and a disk that fills up.

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// Every file the game loads, as the kit receives the paths.
inline const char* const kGameFiles[] = {
    "イラスト/タイトル画面/背景.png",
    "イラスト/自機/ポコリナ.png",
    "イラスト/自機/停学.png",
    "イラスト/自機の弾/夏VER.png",
    "イラスト/エネミー/さんかくん.png",
    "イラスト/エネミー/ふらすこ.png",
    "イラスト/エネミー/アンノウン.png",
    "イラスト/エネミー/三角フラスコ.png",
    "イラスト/エネミー/地球儀.png",
    "イラスト/エネミー/日の丸.png",
    "イラスト/エネミーバレット/真イレイザー.png",
    "イラスト/エネミーバレット/裏イレイザー.png",
    "イラスト/アイテム/単位.png",
    "イラスト/ゲーム画面/1.png",
    "イラスト/ボード/上.png",
    "イラスト/ボード/下.png",
    "イラスト/ボード/左.png",
    "イラスト/ボード/右.png",
    "イラスト/エンディング/ゲームクリア.png",
    "イラスト/ゲームオーバー/ゲームオーバー.png",
    "サウンド/メニュー画面/決定音.WAV",
    "サウンド/メニュー画面/キャンセル音.WAV",
    "サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3",
    "サウンド/ステージ/１面　道中（ぽむりん）.mp3",
    "サウンド/ポコリナ/弱ショット(鉛筆).wav",
    "サウンド/敵機用/ショット2.wav",
    "サウンド/システム/雑魚撃破音.wav",
    "サウンド/システム/自機撃墜音.wav",
    "サウンド/エンディング/ED修正　　(ぽむりん).mp3",
    "サウンド/ゲームオーバー/ゲームオーバー.wav",
};

// The files that the frame and screen tests name.
inline const std::string kTitlePicture = "イラスト/タイトル画面/背景.png";
inline const std::string kTitleMusic = "サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3";
inline const std::string kConfirmSound = "サウンド/メニュー画面/決定音.WAV";
inline const std::string kCancelSound = "サウンド/メニュー画面/キャンセル音.WAV";
inline const std::string kStageTrack = "サウンド/ステージ/１面　道中（ぽむりん）.mp3";
inline const std::string kPlayerSheet = "イラスト/自機/ポコリナ.png";
inline const std::string kHitOverlay = "イラスト/自機/停学.png";
inline const std::string kShotPicture = "イラスト/自機の弾/夏VER.png";
inline const std::string kShotSound = "サウンド/ポコリナ/弱ショット(鉛筆).wav";
inline const std::string kItemPicture = "イラスト/アイテム/単位.png";
inline const std::string kFieldPicture = "イラスト/ゲーム画面/1.png";
inline const std::string kBoardTop = "イラスト/ボード/上.png";
inline const std::string kBoardBottom = "イラスト/ボード/下.png";
inline const std::string kBoardLeft = "イラスト/ボード/左.png";
inline const std::string kBoardRight = "イラスト/ボード/右.png";
inline const std::string kClearPicture = "イラスト/エンディング/ゲームクリア.png";
inline const std::string kEndingMusic = "サウンド/エンディング/ED修正　　(ぽむりん).mp3";
inline const std::string kGameOverPicture = "イラスト/ゲームオーバー/ゲームオーバー.png";
inline const std::string kGameOverSound = "サウンド/ゲームオーバー/ゲームオーバー.wav";

// A whole file's bytes ("" when it cannot be read).
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a program run through the shell ended with: its exit code (-1 when it did
// not exit normally) and what it wrote to standard output and standard error.
// A disk that fills up: while one lives, a file written past `room` bytes fails to grow
// (the write fails with EFBIG, as it fails with ENOSPC on a full disk), through the
// file-size limit every process has, so no special file system is needed.
class DiskWithoutRoom {
public:
    explicit DiskWithoutRoom(rlim_t room) {
        std::signal(SIGXFSZ, SIG_IGN);  // else the kernel ends the process at the limit
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = room;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskWithoutRoom() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    DiskWithoutRoom(const DiskWithoutRoom&) = delete;
    DiskWithoutRoom& operator=(const DiskWithoutRoom&) = delete;

private:
    rlimit old_{};
};

struct CommandOutcome {
    int code;
    std::string out;
    std::string err;
};

// Runs a shell command, its standard output and error caught in files in `folder`.
inline CommandOutcome RunCaptured(const std::string& command, const std::string& folder) {
    const std::string out = folder + "/stdout.txt";
    const std::string err = folder + "/stderr.txt";
    const int status = std::system((command + " >'" + out + "' 2>'" + err + "'").c_str());
    return CommandOutcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// Runs a command through sh and gives its exit code and the most memory it held at
// once: the peak resident size the kernel counted for it (and for what it waited for).
struct MeasuredOutcome {
    int code;
    long long peakBytes;
};

inline MeasuredOutcome RunMeasured(const std::string& command) {
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return MeasuredOutcome{code, static_cast<long long>(usage.ru_maxrss) * 1024};
}

// True in a build under AddressSanitizer, whose shadow memory and quarantine make peak
// memory figures meaningless.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif

class AssetFolder {
public:
    // With `filled` false the folder stays empty: every load fails.
    explicit AssetFolder(bool filled = true) {
        std::string pattern = (std::filesystem::temp_directory_path() / "porukaton-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            root = pattern;
        }
        if (!filled || root.empty()) {
            return;
        }
        for (const char* file : kGameFiles) {
            const std::filesystem::path full = std::filesystem::path(root) / file;
            std::filesystem::create_directories(full.parent_path());
            std::ofstream(full, std::ios::binary) << 'x';
        }
    }
    ~AssetFolder() {
        std::error_code ignored;
        if (!root.empty()) {
            std::filesystem::remove_all(root, ignored);
        }
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::string& Path() const { return root; }

private:
    std::string root;
};
