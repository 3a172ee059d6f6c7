#pragma once

// The real board for tests: porukaton-board started on 127.0.0.1 with its SQLite engine
// in a folder of the test's own, and cleared runs recorded by the autoplayer at test time.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "replay/replay_text.h"
#include "sim/autoplay_mode.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"

namespace live_board {

namespace fs = std::filesystem;

#if defined(PORUKATON_BOARD_PATH)
constexpr const char* kBoardProgram = PORUKATON_BOARD_PATH;
#else
constexpr const char* kBoardProgram = "";
#endif

// The board program on 127.0.0.1:`port` (0: any), its data in `data`, its log in `log`.
struct BoardProgram {
    pid_t pid = -1;
    int port = 0;
    BoardProgram(const fs::path& data, const fs::path& log, int wanted) {
        std::vector<std::string> args = {kBoardProgram, "--listen", "127.0.0.1:" + std::to_string(wanted),
                                         "--data", data.string()};
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 750 && pid > 0 && port == 0; ++i) {
            std::ifstream in(log);
            std::string line;
            const std::string mark = "listening on 127.0.0.1:";
            while (std::getline(in, line)) {
                if (const size_t at = line.find(mark); at != std::string::npos) {
                    port = std::atoi(line.c_str() + at + mark.size());
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~BoardProgram() { Kill(); }
    BoardProgram(const BoardProgram&) = delete;
    BoardProgram& operator=(const BoardProgram&) = delete;
    void Kill() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            pid = -1;
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

// A cleared year from `seed` as the game keeps it: the replay with its header claiming
// the games it plays to. With `cutAt`, only its first passes, still claiming the clear.
inline std::string ClearedRun(uint64_t seed, long long cutAt = 0) {
    Replay replay = RecordAutoplayRun(AutoplayMode::Clear, seed, 20000);
    const VerifyVerdict verdict = VerifyReplayText(WriteReplay(replay), "recorded", "");
    if (cutAt > 0) {
        TruncateReplay(replay, cutAt);
    }
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.rules = kRulesVersion;
    replay.header.date = "2026-12-19T12:00:00Z";
    replay.header.games = verdict.games;
    return WriteReplay(replay);
}

}  // namespace live_board
