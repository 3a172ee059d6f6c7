// porukaton-board: the online table of fastest clears, every entry played again by the
// game's own rules before it is listed.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "board/board_api.h"
#include "board/board_server.h"
#include "board/board_store.h"
#include "platform/system/text_fields.h"

namespace {

constexpr const char* kUsage =
    "usage: porukaton-board [--listen ADDRESS:PORT] [--database sqlite:PATH | --database postgresql://...]\n"
    "                       [--data DIR] [--site DIR] [--allow-origin ORIGIN]...\n"
    "                       [--verifiers N] [--queue N] [--io-threads N] [--max-connections N]\n"
    "                       [--read-timeout-ms MS] [--idle-timeout-ms MS]\n"
    "                       [--rate PER_SECOND] [--burst N] [--token-rate PER_SECOND] [--token-burst N]\n"
    "                       [--page-cache-ms MS] [--behind-proxy] [--quiet]\n"
    "\n"
    "Serves the board's API (/api/v1/...), /metrics and the board view (/board) on ADDRESS:PORT\n"
    "(default 127.0.0.1:8080; port 0 picks a free one). Without --database it keeps a SQLite file\n"
    "in --data DIR, or in $XDG_DATA_HOME/porukaton-board/ ($HOME/.local/share/porukaton-board/).\n";

// Reads a rate or a burst, fractions allowed: the whole text must be one number above 0 and at
// most 1e9. '0.5' passes; '20x' stops at the x, an empty text leaves end at its start, 'inf' is
// over the limit and 'nan' fails the comparisons. value is overwritten even when the result is
// false.
bool Rate(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value > 0 && value <= 1e9;
}

// Gives main its exit code, 2, so a bad command line can be told from a start that failed, which
// returns 1.
int Usage(const std::string& message) {
    std::fprintf(stderr, "porukaton-board: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// A variable that is set but empty counts as unset. With neither one the result is empty, which
// main turns into a usage error instead of a path under '/'.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/porukaton-board";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/porukaton-board";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    // SQLite's ranking query takes and gives back a few hundred KiB each time: above
    // glibc's threshold every read would map and unmap fresh pages (a fifth of the reads'
    // speed). Blocks up to 32 MiB stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Without this, freeing a large block at the top of the heap would hand its pages back to the
    // kernel, and the next query would fault them in again.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    BoardConfig config;
    const unsigned cores = std::thread::hardware_concurrency();
    config.verifierThreads = cores > 0 ? static_cast<int>(cores) : 1;
    // 8 cores give 8 verifiers and a queue of 32. It is reckoned before the options are read, so
    // --verifiers alone does not change it.
    config.queueLimit = 4 * config.verifierThreads;
    ServerOptions options;
    std::string database;
    std::string dataDir;
    std::string listen = "127.0.0.1:8080";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--quiet") {
            options.log = false;
            continue;
        }
        if (arg == "--behind-proxy") {
            config.behindProxy = true;
            continue;
        }
        // The options without a value are dealt with above, so whatever gets here needs one more
        // argument. An unknown word in last place ends here too, hence the two-sided message.
        if (i + 1 >= argc) {
            return Usage("'" + arg + "' is not an option, or it lacks its value");
        }
        const char* value = argv[++i];
        long long number = 0;
        double rate = 0;
        if (arg == "--listen") {
            listen = value;
        } else if (arg == "--database") {
            database = value;
        } else if (arg == "--data") {
            dataDir = value;
        } else if (arg == "--site") {
            config.siteDir = value;
        } else if (arg == "--allow-origin") {
            config.allowedOrigins.emplace_back(value);
        } else if (arg == "--verifiers" && ParseDecimal(value, 1, 256, number)) {
            config.verifierThreads = static_cast<int>(number);
        } else if (arg == "--queue" && ParseDecimal(value, 1, 100000, number)) {
            config.queueLimit = static_cast<int>(number);
        } else if (arg == "--io-threads" && ParseDecimal(value, 1, 256, number)) {
            options.ioThreads = static_cast<int>(number);
        } else if (arg == "--max-connections" && ParseDecimal(value, 1, 1000000, number)) {
            options.maxConnections = static_cast<int>(number);
        } else if (arg == "--read-timeout-ms" && ParseDecimal(value, 10, 3600000, number)) {
            options.readTimeoutMs = static_cast<int>(number);
        } else if (arg == "--idle-timeout-ms" && ParseDecimal(value, 10, 3600000, number)) {
            options.idleTimeoutMs = static_cast<int>(number);
        } else if (arg == "--page-cache-ms" && ParseDecimal(value, 0, 60000, number)) {
            config.pageCacheMs = static_cast<int>(number);
        } else if (arg == "--rate" && Rate(value, rate)) {
            config.perAddress.rate = rate;
        } else if (arg == "--burst" && Rate(value, rate)) {
            config.perAddress.burst = rate;
        } else if (arg == "--token-rate" && Rate(value, rate)) {
            config.perToken.rate = rate;
        } else if (arg == "--token-burst" && Rate(value, rate)) {
            config.perToken.burst = rate;
        } else {
            // Each numeric test is part of its branch's condition, so a known option with a
            // refused value falls through to here just as an unknown one does: '--rate 0' and
            // '--foo 5' get the same kind of message.
            return Usage("bad value '" + std::string(value) + "' for " + arg);
        }
    }
    // The last colon splits off the port, as an IPv6 address has colons of its own: '[::1]:8080'
    // gives '[::1]' and 8080, and the brackets come off below because Listen's address parser
    // wants the bare '::1'.
    const size_t colon = listen.rfind(':');
    long long port = 0;
    // The npos test comes first: npos + 1 wraps to 0, and a bare '8080' would be read as the port
    // with no address.
    if (colon == std::string::npos ||
        !ParseDecimal(std::string_view(listen).substr(colon + 1), 0, 65535, port)) {
        return Usage("--listen is ADDRESS:PORT, such as 127.0.0.1:8080");
    }
    options.address = listen.substr(0, colon);
    if (options.address.size() > 2 && options.address.front() == '[' && options.address.back() == ']') {
        options.address = options.address.substr(1, options.address.size() - 2);
    }
    options.port = static_cast<unsigned short>(port);
    if (database.empty()) {
        if (dataDir.empty()) {
            dataDir = DefaultDataDir();
        }
        if (dataDir.empty()) {
            return Usage("no --database, no --data and no $HOME: where should the board keep its file?");
        }
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "porukaton-board: cannot make '%s': %s\n", dataDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
        database = "sqlite:" + dataDir + "/board.sqlite";
    }
    std::string error;
    std::unique_ptr<SqlEngine> engine = OpenSqlEngine(database, error);
    if (!engine) {
        std::fprintf(stderr, "porukaton-board: %s\n", error.c_str());
        return 1;
    }
    // Read now, since the move on the next line leaves engine null.
    const std::string engineName = engine->Name();
    BoardApp app(config, std::move(engine));
    // Runs before Listen, so no request can arrive while the schema is being brought up to date.
    if (!MigrateBoardStore(app.store, error)) {
        std::fprintf(stderr, "porukaton-board: the database's schema: %s\n", error.c_str());
        return 1;
    }
    BoardServer server(app, options);
    if (!server.Listen(error)) {
        std::fprintf(stderr, "porukaton-board: %s\n", error.c_str());
        return 1;
    }
    // Port() is asked rather than options.port, which stays 0 when the system picks the port. The
    // socket already listens here, so clients that connect before Run wait in its backlog.
    std::fprintf(stderr, "porukaton-board: listening on %s:%u (%s, schema %d, %d verifiers)\n",
                 options.address.c_str(), server.Port(), engineName.c_str(), BoardSchemaVersion(),
                 config.verifierThreads);
    std::fflush(stderr);
    server.Run(true);
    // The pool is stopped while server still exists: answers are posted to the sessions'
    // executors, which belong to the server's io_context, and server is destroyed before app.
    app.pool.Stop();
    std::fprintf(stderr, "porukaton-board: stopped\n");
    return 0;
}
