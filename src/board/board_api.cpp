/*
 * Routes a board request by its path to the player, ticket, run and leaderboard handlers, the site
 * files or the metrics, and turns what the store returns into JSON. HandleBoardRequest passes a
 * request through the address limiter to Answer; a run with a known token goes on to SubmitRun,
 * which makes its quick checks on the calling thread and queues the replay for the verifier pool.
 * Every response leaves through one finish step that adds CORS headers and counts it. Both kinds
 * of thread share the store, the metrics and the page cache, whose generation VerifyAndKeep raises
 * after storing a run.
 */
#include "board/board_api.h"

#include <boost/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "board/board_names.h"
#include "board/board_secrets.h"
#include "board/board_site.h"
#include "board/board_verify.h"
#include "replay/replay_io.h"
#include "replay/replay_link.h"

namespace json = boost::json;

namespace {

constexpr const char* kApi = "/api/v1/";

// The word goes into the error body beside the message. Codes without their own case fall into two
// groups: 500 or 502 gives "server-error", while 418 gives "error".
const char* StatusWord(int status) {
    switch (status) {
    case 400: return "bad-request";
    case 401: return "unauthorized";
    case 403: return "forbidden";
    case 404: return "not-found";
    case 405: return "method-not-allowed";
    case 409: return "conflict";
    case 413: return "too-large";
    case 422: return "rejected";
    case 429: return "too-many-requests";
    case 503: return "busy";
    default: return status >= 500 ? "server-error" : "error";
    }
}

BoardResponse JsonResponse(int status, const json::object& body) {
    BoardResponse response;
    response.status = status;
    response.body = json::serialize(body);
    return response;
}

BoardResponse RetryLater(int status, const std::string& message, int seconds) {
    BoardResponse response = ErrorResponse(status, message);
    response.headers.emplace_back("Retry-After", std::to_string(seconds));
    return response;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding; false for a broken escape.
bool Decoded(const std::string& text, std::string& out, bool plusIsSpace) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // The bounds checks turn an escape cut off by the end of the text into a failure: "%4"
            // has no low digit and returns false, while "%41" gives 4 * 16 + 1 = 65, the letter A.
            const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return false;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (plusIsSpace && text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return true;
}

// Keeps empty parts, so the result has at least one element even for empty text, and "health/"
// splits into "health" and "". Answer compares part counts, so a trailing slash makes a different
// resource. On the last part `next` is npos and substr clamps the length to the end of the text.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t next = text.find(by, at);
        parts.push_back(text.substr(at, next - at));
        if (next == std::string::npos) {
            return parts;
        }
        at = next + 1;
    }
}

// A query's value of `key` ("" when absent); false for a broken escape.
bool QueryValue(const std::string& query, const std::string& key, std::optional<std::string>& value) {
    // An absent key leaves the optional empty, while "limit" or "limit=" sets it to an empty
    // string, so callers can tell the two apart. When a key is repeated the last value wins. The
    // name of each pair is decoded before the comparison, so a broken escape in an unrelated name
    // also fails the query.
    value.reset();
    for (const std::string& pair : Split(query, '&')) {
        const size_t equals = pair.find('=');
        std::string name;
        if (!Decoded(pair.substr(0, equals), name, true)) {
            return false;
        }
        if (name == key) {
            std::string decoded;
            if (!Decoded(equals == std::string::npos ? "" : pair.substr(equals + 1), decoded, true)) {
                return false;
            }
            value = decoded;
        }
    }
    return true;
}

// A whole number of 1 to 18 digits.
bool WholeNumber(const std::string& text, long long& number) {
    // Eighteen digits fit in a signed 64-bit number, so the loop below can't overflow. Signs and
    // spaces are refused too, which is why callers need no check for negative values. On failure
    // `number` may hold a partial result, for example 12 after "12x", so use it only when this
    // returns true.
    if (text.empty() || text.size() > 18) {
        return false;
    }
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    return true;
}

// Finds the player by the SHA-256 of the bearer token, the same form AddPlayerRequest hands to the
// store. The scheme must match "Bearer " exactly, an empty token is refused, and the length cap
// comes before any hashing or store access.
std::optional<BoardPlayer> Authorized(BoardApp& app, const BoardRequest& request) {
    const std::string prefix = "Bearer ";
    if (request.authorization.size() <= prefix.size() ||
        request.authorization.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const std::string token = request.authorization.substr(prefix.size());
    if (token.size() > 256) {
        return std::nullopt;
    }
    return PlayerOfToken(app.store, Sha256Hex(token));
}

json::object EntryJson(const BoardEntry& entry) {
    json::object out;
    out["rank"] = entry.rank;
    out["player"] = entry.player;
    out["clearPass"] = entry.clearPass;
    // Passes count as sixtieths of a second here: a clearPass of 5400 is reported as 90.0 seconds.
    out["seconds"] = static_cast<double>(entry.clearPass) / 60.0;
    out["date"] = entry.date;
    out["id"] = entry.id;
    return out;
}

json::array GamesJson(const std::vector<GameRecord>& games) {
    json::array out;
    for (const GameRecord& game : games) {
        json::object g;
        g["outcome"] = GameEndName(game.end);
        g["yearPasses"] = game.yearPasses;
        g["pass"] = game.endPass;
        g["credits"] = game.credits;
        out.push_back(std::move(g));
    }
    return out;
}

bool KnownBoard(const std::string& board) {
    return board == "clear" || board == "assisted-clear";
}

// The run's buttons, pass by pass, in one canonical text (equal neighbouring spans folded),
// with its seed: what makes two submissions the same run.
std::string InputsDigest(const Replay& replay) {
    std::string text = std::to_string(replay.seed) + "\n";
    long long count = 0;
    ReplayFrame frame;
    // Writes the span gathered so far as one "count keys pad" line. It reads `frame` and `count`
    // by reference, so it has to run before they are overwritten with the next span, and it writes
    // nothing while the count is still 0.
    auto flush = [&] {
        if (count > 0) {
            text += std::to_string(count) + " " + std::to_string(frame.keys) + " " +
                    std::to_string(frame.pad) + "\n";
        }
    };
    for (const ReplaySpan& span : replay.spans) {
        if (span.count <= 0) {
            continue;
        }
        // Spans of 3 and 2 passes with the same buttons become a single line with the count 5, so
        // it doesn't matter how a recording cut up a long press. Changing this text format would
        // change the digests, and runs already stored would no longer be recognised as duplicates.
        if (count > 0 && span.frame.keys == frame.keys && span.frame.pad == frame.pad) {
            count += span.count;
            continue;
        }
        flush();
        frame = span.frame;
        count = span.count;
    }
    flush();
    return Sha256Hex(text);
}

BoardResponse Health() {
    json::object out;
    out["ok"] = true;
    out["rules"] = kRulesVersion;
    out["gameVersion"] = PORUKATON_VERSION;
    return JsonResponse(200, out);
}

BoardResponse AddPlayerRequest(BoardApp& app, const BoardRequest& request) {
    json::error_code ec;
    json::parse_options options;
    // Bounds the nesting the parser accepts; the expected body is one flat object.
    options.max_depth = 8;
    const json::value body = json::parse(request.body, ec, {}, options);
    if (ec || !body.is_object() || !body.as_object().contains("name") ||
        !body.as_object().at("name").is_string()) {
        return ErrorResponse(400, "the body is a JSON object {\"name\": NAME}");
    }
    const json::string& given = body.as_object().at("name").as_string();
    std::string name;
    std::string error;
    if (!CheckPlayerName(std::string(given.data(), given.size()), name, error)) {
        return ErrorResponse(400, error);
    }
    const std::string token = NewToken();
    if (token.empty()) {
        return ErrorResponse(500, "no random numbers from the system");
    }
    long long id = 0;
    // The store receives only the token's hash. The plain token exists in this response alone, so
    // a client that loses it can't get it back from here. A false result is answered as a name
    // conflict.
    if (!AddPlayer(app.store, name, Sha256Hex(token), UtcNow(), id)) {
        return ErrorResponse(409, "the name is taken");
    }
    json::object out;
    out["name"] = name;
    out["token"] = token;
    return JsonResponse(201, out);
}

BoardResponse TicketRequest(BoardApp& app, const BoardPlayer& player) {
    // A refused seed is drawn again, up to four times in all, before the request fails. The seed
    // travels as a decimal string because many JSON readers hold numbers as doubles, which are
    // exact only up to 2^53.
    for (int attempt = 0; attempt < 4; ++attempt) {
        uint64_t seed = 0;
        if (!NewSeed(seed)) {
            return ErrorResponse(500, "no random numbers from the system");
        }
        if (AddTicket(app.store, std::to_string(seed), player.id, UtcNow())) {
            json::object out;
            out["seed"] = std::to_string(seed);
            return JsonResponse(201, out);
        }
    }
    return ErrorResponse(500, "no free seed");
}

BoardResponse Rejected(const std::string& reason, const std::string& verdict) {
    json::object out;
    out["status"] = "rejected";
    out["reason"] = reason;
    out["error"] = reason;
    // The verifier's verdict is itself JSON text, so it is parsed and nested as a value rather
    // than sent as an escaped string. If it doesn't parse, the answer simply goes out without it.
    if (!verdict.empty()) {
        json::error_code ec;
        json::value played = json::parse(verdict, ec);
        if (!ec) {
            out["verdict"] = std::move(played);
        }
    }
    return JsonResponse(422, out);
}

BoardResponse Duplicate(long long id) {
    json::object out;
    out["status"] = "duplicate";
    out["error"] = "this run (its seed and inputs) is on the board already";
    out["id"] = id;
    return JsonResponse(409, out);
}

// On a verifier thread: plays the run and keeps it when it holds.
BoardResponse VerifyAndKeep(BoardApp& app, const BoardPlayer& player, const std::string& text,
                            const Replay& replay, const std::string& digest) {
    const auto started = std::chrono::steady_clock::now();
    // Judges the submitted text itself, not the parsed replay, and times it for the metrics
    // whether or not the run is accepted.
    const BoardVerdict verdict = VerifyForBoard(text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    app.metrics.CountVerification(verdict.accepted ? "accepted" : "rejected", seconds);
    if (!verdict.accepted) {
        return Rejected(verdict.reason, verdict.json);
    }
    NewRun run;
    run.playerId = player.id;
    // The speed in the replay's header picks the board: 99 goes to "assisted-clear", 100 and above
    // to "clear".
    run.board = verdict.header.speed < 100 ? "assisted-clear" : "clear";
    run.seed = std::to_string(replay.seed);
    run.inputsSha256 = digest;
    run.clearPass = verdict.clearPass;
    run.passes = verdict.passes;
    run.speed = verdict.header.speed;
    run.gameVersion = verdict.header.gameVersion;
    run.rules = verdict.header.rules;
    run.runDate = verdict.header.date;
    run.submitted = UtcNow();
    run.games = json::serialize(GamesJson(verdict.games));
    run.replay = text;
    bool added = false;
    long long id = 0;
    // SubmitRun looked for a duplicate before queuing, but the same run sent twice can pass that
    // check both times while neither copy is stored yet. The `added` flag set here settles it, and
    // the loser gets the duplicate answer.
    AddRun(app.store, run, added, id);
    // Raised after the run is stored, never before: a page read between an early raise and the
    // store would carry the new generation without the run, and would then be served as current.
    app.pageCache.generation.fetch_add(1);
    if (!added) {
        return Duplicate(id);
    }
    const std::optional<BoardEntry> best = BoardEntryOf(app.store, run.board, player.id);
    json::object out;
    out["id"] = id;
    out["status"] = "accepted";
    out["board"] = run.board;
    out["clearPass"] = run.clearPass;
    // The player may already have a better run on this board. The rank is that of the player's
    // board entry, and "best" is true only when that entry is the run just stored; rank 0 means no
    // entry was found.
    out["rank"] = best ? best->rank : 0;
    out["best"] = best && best->id == id;
    return JsonResponse(201, out);
}

void SubmitRun(BoardApp& app, const BoardPlayer& player, const BoardRequest& request,
               const std::function<void(BoardResponse)>& done) {
    // The checks run from cheap to costly: size, readability, length, seed ticket, duplicate. Only
    // a run that gets through all of them takes a place in the verifier's queue. `done` is called
    // once on each path, either here or by the queued job.
    if (request.body.size() > kBoardBodyLimit) {
        done(ErrorResponse(413, "a replay is at most 256 KiB"));
        return;
    }
    Replay replay;
    std::string error;
    const bool read = ReadReplayOrLink(request.body, replay, error);
    if (!read) {
        // The verifier is asked for the reason, so an unreadable replay is refused in the same
        // words as one that fails on a verifier thread. This call happens on the calling thread.
        done(Rejected(VerifyForBoard(request.body).reason, ""));
        return;
    }
    if (replay.passes > kBoardMaxPasses) {
        done(Rejected("too long: the board plays runs of at most " + std::to_string(kBoardMaxPasses) +
                          " passes; this one has " + std::to_string(replay.passes),
                      ""));
        return;
    }
    const std::string seed = std::to_string(replay.seed);
    const std::optional<long long> holder = TicketHolder(app.store, seed);
    // Only a ticket held by someone else blocks the run. A seed without any ticket passes, as does
    // the player's own.
    if (holder && *holder != player.id) {
        done(ErrorResponse(403, "this run's seed is another player's ticket"));
        return;
    }
    const std::string digest = InputsDigest(replay);
    if (const std::optional<long long> kept = RunOfInputs(app.store, seed, digest)) {
        done(Duplicate(*kept));
        return;
    }
    // The job can outlive this call, so it owns copies of the player, text, digest and callback;
    // `replay` is moved and must not be used below this point. `app` is held by reference and has
    // to stay alive until the pool has finished its jobs.
    auto job = [&app, player, text = request.body, replay = std::move(replay), digest, done] {
        BoardResponse response;
        try {
            response = VerifyAndKeep(app, player, text, replay, digest);
        } catch (const std::exception& e) {
            // The job runs outside HandleBoardRequest's try block, so it has to catch for itself;
            // otherwise the client would get no answer.
            std::fprintf(stderr, "porukaton-board: %s\n", e.what());
            response = ErrorResponse(500, "the board's database failed");
        }
        response.route = "runs";
        done(std::move(response));
    };
    if (!app.pool.Submit(std::move(job))) {
        // The job held its own copy of `done`, so the callback is still usable here after the
        // closure was moved away.
        BoardResponse busy = RetryLater(503, "the verifier's queue is full", 1);
        busy.route = "runs";
        done(std::move(busy));
    }
}

BoardResponse BoardPageRequest(BoardApp& app, const std::string& board, const std::string& query) {
    std::optional<std::string> limitText;
    std::optional<std::string> afterText;
    if (!QueryValue(query, "limit", limitText) || !QueryValue(query, "after", afterText)) {
        return ErrorResponse(400, "a broken escape in the query");
    }
    long long limit = 20;
    long long after = 0;
    // An absent limit keeps the default of 20, but "limit=" is present and empty and so is
    // refused. For `after`, an empty value is allowed and means the start of the board.
    if (limitText && (!WholeNumber(*limitText, limit) || limit < 1 || limit > kBoardPageLimit)) {
        return ErrorResponse(400, "limit is 1 to 100");
    }
    if (afterText && !afterText->empty() && !WholeNumber(*afterText, after)) {
        return ErrorResponse(400, "after is a cursor the board gave (a number)");
    }
    // Built from the parsed numbers, so "limit=20" and "limit=020" share one cached page.
    const std::string key = board + "\n" + std::to_string(after) + "\n" + std::to_string(limit);
    const auto now = std::chrono::steady_clock::now();
    // Read before the store is queried. If a run is stored while the page is being built, the page
    // keeps the older generation and the next lookup misses it, instead of serving a list without
    // the new run.
    const long long generation = app.pageCache.generation.load();
    {
        std::lock_guard<std::mutex> hold(app.pageCache.lock);
        const auto found = app.pageCache.pages.find(key);
        if (found != app.pageCache.pages.end() && found->second.generation == generation &&
            now - found->second.made < std::chrono::milliseconds(app.config.pageCacheMs)) {
            BoardResponse response;
            response.body = found->second.body;
            return response;
        }
    }
    // Asks for one entry more than wanted to learn whether another page exists. With limit 20, a
    // 21st entry is dropped and "next" becomes the rank of the 20th, which the client sends back
    // as `after`. The cache lock isn't held during this read, so two requests may build the same
    // page at once.
    std::vector<BoardEntry> entries = BoardPage(app.store, board, after, limit + 1);
    const bool more = static_cast<long long>(entries.size()) > limit;
    if (more) {
        entries.pop_back();
    }
    json::object out;
    out["board"] = board;
    json::array list;
    for (const BoardEntry& entry : entries) {
        list.push_back(EntryJson(entry));
    }
    out["entries"] = std::move(list);
    if (more) {
        out["next"] = std::to_string(entries.back().rank);
    } else {
        out["next"] = nullptr;
    }
    BoardResponse response = JsonResponse(200, out);
    std::lock_guard<std::mutex> hold(app.pageCache.lock);
    // Each combination of board, cursor and limit has its own entry, so the map is emptied at 4096
    // pages to bound its memory. Losing them costs only new reads from the store.
    if (app.pageCache.pages.size() >= 4096) {
        app.pageCache.pages.clear();
    }
    app.pageCache.pages[key] = PageCache::Page{response.body, generation, now};
    return response;
}

BoardResponse AroundRequest(BoardApp& app, const std::string& board, const std::string& playerText,
                            const std::string& query) {
    std::string name;
    std::optional<std::string> nText;
    // In a path a plus sign is an ordinary character, so only the query gets the plus-to-space
    // rule.
    if (!Decoded(playerText, name, false) || !QueryValue(query, "n", nText)) {
        return ErrorResponse(400, "a broken escape in the path or query");
    }
    long long n = 5;
    if (nText && (!WholeNumber(*nText, n) || n > kBoardAroundLimit)) {
        return ErrorResponse(400, "n is 0 to 50");
    }
    std::string normal;
    std::string error;
    // The store holds the form of the name that CheckPlayerName produced at registration, so the
    // lookup has to go through the same function. An invalid name is answered like an unknown one.
    const std::optional<BoardPlayer> player =
        CheckPlayerName(name, normal, error) ? PlayerOfName(app.store, normal) : std::nullopt;
    if (!player) {
        return ErrorResponse(404, "no such player");
    }
    const std::vector<BoardEntry> entries = BoardAround(app.store, board, player->id, n);
    if (entries.empty()) {
        return ErrorResponse(404, "the player has no entry on this board");
    }
    json::object out;
    out["board"] = board;
    out["player"] = player->name;
    json::array list;
    for (const BoardEntry& entry : entries) {
        list.push_back(EntryJson(entry));
    }
    out["entries"] = std::move(list);
    return JsonResponse(200, out);
}

BoardResponse RunRequest(BoardApp& app, const std::string& idText, bool replayText) {
    long long id = 0;
    std::optional<KeptRun> kept;
    // A malformed id leaves `kept` empty and ends in the same 404 as an id that isn't stored.
    if (WholeNumber(idText, id)) {
        kept = RunOfId(app.store, id);
    }
    if (!kept) {
        return ErrorResponse(404, "no such run");
    }
    if (replayText) {
        BoardResponse response;
        response.contentType = "text/plain; charset=utf-8";
        response.body = kept->run.replay;
        return response;
    }
    const NewRun& run = kept->run;
    json::object out;
    out["id"] = kept->id;
    out["player"] = kept->player;
    out["board"] = run.board;
    out["clearPass"] = run.clearPass;
    out["seconds"] = static_cast<double>(run.clearPass) / 60.0;
    // "date" is when the board stored the run, by its own clock; "runDate" comes from the replay's
    // header.
    out["date"] = run.submitted;
    out["runDate"] = run.runDate;
    out["speed"] = run.speed;
    out["passes"] = run.passes;
    out["seed"] = run.seed;
    out["gameVersion"] = run.gameVersion;
    out["rules"] = run.rules;
    json::error_code ec;
    json::value games = json::parse(run.games, ec);
    out["games"] = ec ? json::value(json::array()) : std::move(games);
    Replay replay;
    std::string error;
    const bool read = ReadReplayOrLink(run.replay, replay, error);
    if (read) {
        // The link is made with a default header, so the submitted header's values don't go into
        // it. The full submitted text is still available from the replay route.
        replay.header = ReplayHeader{};
        out["link"] = ReplayToLink(replay);
    } else {
        out["link"] = nullptr;
    }
    return JsonResponse(200, out);
}

void AddCors(const BoardApp& app, const std::string& method, const std::string& requestOrigin,
             BoardResponse& response) {
    if (requestOrigin.empty()) {
        return;
    }
    for (const std::string& origin : app.config.allowedOrigins) {
        if (origin == requestOrigin) {
            // Echoes the one matching origin rather than a wildcard, so the answer depends on the
            // request and Vary tells caches to keep the origins apart. An origin that isn't listed
            // gets no CORS headers, and the browser then withholds the response from the page.
            response.headers.emplace_back("Access-Control-Allow-Origin", origin);
            response.headers.emplace_back("Vary", "Origin");
            // A page's client reads the board's wait before it sends a run again.
            response.headers.emplace_back("Access-Control-Expose-Headers", "Retry-After");
            if (method == "OPTIONS") {
                response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
                response.headers.emplace_back("Access-Control-Max-Age", "600");
            }
            return;
        }
    }
}

// The answer to every request but a run's submission.
BoardResponse Answer(BoardApp& app, const BoardRequest& request, const std::string& path,
                     const std::string& query, std::optional<BoardPlayer>* needsPlayer) {
    const bool get = request.method == "GET" || request.method == "HEAD";
    const bool post = request.method == "POST";
    // Runs the handler only if the method fits, and sets the route name in both cases, so a 405 is
    // counted under the resource it was aimed at.
    auto only = [&](bool allowed, const char* route, auto answer) {
        BoardResponse response = allowed ? answer() : ErrorResponse(405, "not allowed here");
        response.route = route;
        return response;
    };
    // Answered before any routing or token check, because a browser's preflight request carries no
    // Authorization header.
    if (request.method == "OPTIONS") {
        BoardResponse response;
        response.status = 204;
        response.contentType.clear();
        response.route = "options";
        return response;
    }
    if (path == "/metrics") {
        return only(get, "metrics", [&] {
            BoardResponse response;
            response.contentType = "text/plain; version=0.0.4; charset=utf-8";
            response.body =
                app.metrics.Text(app.pool.QueueLength(), app.config.queueLimit, app.connections());
            return response;
        });
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Paths without the prefix go to the site files, including "/api/v1" without its final slash.
    if (path.rfind(kApi, 0) != 0) {
        return only(get, "site", [&] { return SiteResponse(app.config.siteDir, path); });
    }
    const std::vector<std::string> parts = Split(path.substr(std::string(kApi).size()), '/');
    if (parts.size() == 1 && parts[0] == "health") {
        return only(get, "health", [] { return Health(); });
    }
    if (parts.size() == 1 && parts[0] == "players") {
        return only(post, "players", [&] { return AddPlayerRequest(app, request); });
    }
    if (parts.size() == 1 && (parts[0] == "tickets" || parts[0] == "runs")) {
        return only(post, parts[0] == "runs" ? "runs" : "tickets", [&] {
            *needsPlayer = Authorized(app, request);
            // `needsPlayer` doubles as the signal to the caller: if it is still set on return,
            // HandleBoardRequest drops this response and submits a run. So the branches that
            // answer by themselves, a ticket or a spent limit, must clear it first.
            if (!*needsPlayer) {
                BoardResponse response =
                    ErrorResponse(401, "no token or an unknown one (Authorization: Bearer TOKEN)");
                response.headers.emplace_back("WWW-Authenticate", "Bearer");
                return response;
            }
            int wait = 1;
            if (!app.tokenLimits.Take((*needsPlayer)->name, wait)) {
                *needsPlayer = std::nullopt;
                return RetryLater(429, "too many requests for this player; try again later", wait);
            }
            if (parts[0] == "tickets") {
                BoardResponse response = TicketRequest(app, **needsPlayer);
                *needsPlayer = std::nullopt;
                return response;
            }
            return BoardResponse{};  // the caller submits the run
        });
    }
    if (parts.size() >= 2 && parts[0] == "boards") {
        if (!KnownBoard(parts[1])) {
            return only(get, "boards",
                        [] { return ErrorResponse(404, "no such board (clear, assisted-clear)"); });
        }
        if (parts.size() == 2) {
            return only(get, "boards", [&] { return BoardPageRequest(app, parts[1], query); });
        }
        if (parts.size() == 4 && parts[2] == "around") {
            return only(get, "around", [&] { return AroundRequest(app, parts[1], parts[3], query); });
        }
    }
    if (parts.size() == 2 && parts[0] == "runs") {
        return only(get, "run", [&] { return RunRequest(app, parts[1], false); });
    }
    if (parts.size() == 3 && parts[0] == "runs" && parts[2] == "replay") {
        return only(get, "replay", [&] { return RunRequest(app, parts[1], true); });
    }
    // Also reached by a known board with an unknown tail, such as "boards/clear/x".
    BoardResponse response = ErrorResponse(404, "no such resource");
    response.route = "api";
    return response;
}

// Picks the key for the address limiter. The forwarded header counts only when the proxy option is
// on and the peer is loopback, since a client connecting directly could write anything into it.
std::string ClientAddress(const BoardApp& app, const BoardRequest& request) {
    const bool loopback = request.client == "127.0.0.1" || request.client == "::1";
    if (!app.config.behindProxy || !loopback || request.forwardedFor.empty()) {
        return request.client;
    }
    // A proxy appends the peer it saw, so the last item is the one it added: "a, b" gives "b" once
    // trimmed. Without a comma, rfind returns npos and adding 1 wraps to 0, which takes the whole
    // header.
    std::string last = request.forwardedFor.substr(request.forwardedFor.rfind(',') + 1);
    const size_t start = last.find_first_not_of(" \t");
    const size_t end = last.find_last_not_of(" \t");
    last = start == std::string::npos ? "" : last.substr(start, end - start + 1);
    return last.empty() || last.size() > 64 ? request.client : last;
}

}  // namespace

// Members are initialised in the order the struct declares them, with `config` first. The limiters
// and the pool read this->config because `given` has already been moved from; declaring `config`
// later would break them.
BoardApp::BoardApp(BoardConfig given, std::unique_ptr<SqlEngine> engine)
    : config(std::move(given)),
      store{std::move(engine), {}},
      addressLimits(this->config.perAddress),
      tokenLimits(this->config.perToken),
      pool(this->config.verifierThreads, this->config.queueLimit) {}

BoardResponse ErrorResponse(int status, const std::string& message) {
    json::object out;
    out["error"] = message;
    out["status"] = StatusWord(status);
    return JsonResponse(status, out);
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The reentrant form is used because verifier threads call this too, and gmtime would share
    // one static buffer between them.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void HandleBoardRequest(BoardApp& app, const BoardRequest& request,
                        const std::function<void(BoardResponse)>& done) {
    // May run on a verifier thread after this function has returned, so it copies the method,
    // origin and callback instead of referring to the request.
    auto finish = [&app, method = request.method, origin = request.origin, done](BoardResponse response) {
        AddCors(app, method, origin, response);
        app.metrics.CountRequest(response.route, response.status);
        done(std::move(response));
    };
    int wait = 1;
    // Comes before routing, so refused requests cost no store access and every path counts against
    // the address, static files and preflights included.
    if (!app.addressLimits.Take(ClientAddress(app, request), wait)) {
        BoardResponse response =
            RetryLater(429, "too many requests from this address; try again later", wait);
        response.route = "limited";
        finish(std::move(response));
        return;
    }
    const size_t question = request.target.find('?');
    const std::string path = request.target.substr(0, question);
    const std::string query = question == std::string::npos ? "" : request.target.substr(question + 1);
    std::optional<BoardPlayer> submitter;
    try {
        BoardResponse response = Answer(app, request, path, query, &submitter);
        // An empty submitter means Answer's response is final. Otherwise that response is an
        // unused placeholder, and the real one comes through SubmitRun's callback.
        if (!submitter) {
            finish(std::move(response));
            return;
        }
        SubmitRun(app, *submitter, request, [finish](BoardResponse answer) {
            answer.route = "runs";
            finish(std::move(answer));
        });
    } catch (const std::exception& e) {
        // Covers the handlers and SubmitRun's checks on this thread; the queued job handles its
        // own exceptions.
        std::fprintf(stderr, "porukaton-board: %s\n", e.what());
        BoardResponse response = ErrorResponse(500, "the board's database failed");
        response.route = "error";
        finish(std::move(response));
    }
}
