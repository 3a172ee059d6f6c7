// Any bytes sent to the board as a request: they are parsed as the server parses them
// and answered by the board's handler (over a SQLite file of its own) without a crash,
// a hang or a leak, and the answer is a whole HTTP response whose JSON body, if any,
// reads as JSON. "Bearer FUZZ" in the bytes stands for a registered player's token, so
// that the ways behind the token are reached too.

#include <unistd.h>
#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/board_api.h"
#include "board/board_secrets.h"
#include "board/board_server.h"

namespace {

const std::string& Token() {
    static const std::string token = NewToken();
    return token;
}

BoardApp& App() {
    static std::unique_ptr<BoardApp> app = [] {
        const std::string folder =
            (std::filesystem::temp_directory_path() / ("board-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string error;
        std::unique_ptr<SqlEngine> engine = OpenSqlEngine("sqlite:" + folder + "/board.sqlite", error);
        if (!engine) {
            std::abort();
        }
        BoardConfig config;
        config.verifierThreads = 1;
        config.queueLimit = 4;
        config.perAddress = {1e9, 1e9};
        config.perToken = {1e9, 1e9};
        auto made = std::make_unique<BoardApp>(config, std::move(engine));
        long long id = 0;
        if (!MigrateBoardStore(made->store, error) ||
            !AddPlayer(made->store, "fuzz", Sha256Hex(Token()), "2026-12-19T00:00:00Z", id)) {
            std::abort();
        }
        return made;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string mark = "Bearer FUZZ";
    for (size_t at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + 1)) {
        bytes.replace(at, mark.size(), "Bearer " + Token());
    }
    const std::string response = AnswerRequestBytes(App(), bytes);
    if (response.rfind("HTTP/1.1 ", 0) != 0) {
        std::abort();
    }
    const size_t body = response.find("\r\n\r\n");
    if (body == std::string::npos) {
        std::abort();
    }
    if (response.find("Content-Type: application/json") < body) {
        boost::json::error_code ec;
        boost::json::parse(response.substr(body + 4), ec);
        if (ec) {
            std::abort();
        }
    }
    return 0;
}
