/*
 * Builds the HTTP requests for an online board of runs and turns its answers into plain structs;
 * sending is left to the caller. The request builders share one helper for the timeout, size limit
 * and Accept header, then add a token, body or query as needed. The readers choose by HTTP status
 * and pick fields out of the JSON body, where a missing or mistyped field gives a default instead
 * of an exception. Player names, board names, dates and the board's own reasons go through
 * DrawableBoardText with a length cap.
 */
#include "shell/board_api.h"

#include "platform/system/text_fields.h"
#include "shell/board_text.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace {

constexpr size_t kReasonCharacters = 200;

// The answer's body as a JSON object; an empty object for anything else.
Json ReadObject(const NetAnswer& answer) {
    // The last argument turns exceptions off, so a body that is not JSON comes back as a discarded
    // value. Valid JSON that is an array, string or number fails the second test below.
    Json parsed = Json::parse(answer.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return Json::object();
    }
    return parsed;
}

// Gives an empty string both for an absent field and for one of another type, which is why ids
// sent as numbers need a branch of their own in the readers.
std::string TextField(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// A whole number field within [low, high]; `fallback` for anything else.
long long NumberField(const Json& object, const char* name, long long low, long long high,
                      long long fallback) {
    const auto found = object.find(name);
    // A quoted "2" and a fractional 2.0 both fail this test and give the fallback.
    if (found == object.end() || !found->is_number_integer()) {
        return fallback;
    }
    const long long value = found->get<long long>();
    // Callers pass 1 << 30 as the upper bound, so their cast to int cannot lose anything.
    return value < low || value > high ? fallback : value;
}

NetRequest Request(const std::string& method, const std::string& url) {
    NetRequest request;
    request.method = method;
    request.url = url;
    request.timeoutSeconds = kBoardTimeoutSeconds;
    request.answerLimit = kBoardAnswerLimit;
    request.headers.emplace_back("Accept", "application/json");
    return request;
}

void Authorise(NetRequest& request, const std::string& token) {
    request.headers.emplace_back("Authorization", "Bearer " + token);
}

std::string StatusSentence(int status) {
    switch (status) {
    case 400: return "the board refused the request";
    case 401: return "the board does not know this player (join again)";
    case 403: return "the board refused this player";
    case 404: return "the board has no such page";
    case 409: return "the board has it already";
    case 413: return "the run is too large for the board";
    case 422: return "the board refused the run";
    case 429: return "the board is busy (too many requests)";
    case 503: return "the board is busy";
    default: return "the board answered " + std::to_string(status);
    }
}

}  // namespace

// Percent-encodes byte by byte, so one UTF-8 character can become several escapes. It also escapes
// '/', '?' and '&', so it is for a single path segment or query value, not a whole path.
std::string EscapeUrlPart(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index before the table.
        // As unsigned, 0xE3 gives 14 and 3, written as %E3.
        const auto unit = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[unit >> 4];
            out += hex[unit & 15];
        }
    }
    return out;
}

std::string BoardUrl(const std::string& base, const std::string& path) {
    std::string root = base;
    // The paths passed in begin with a slash, so a base ending in one or more would otherwise
    // double it.
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return root + path;
}

NetRequest JoinRequest(const std::string& base, const std::string& name) {
    NetRequest request = Request("POST", BoardUrl(base, "/api/v1/players"));
    request.headers.emplace_back("Content-Type", "application/json");
    // The replace handler substitutes U+FFFD for invalid UTF-8 in the name; the default handler
    // would throw.
    request.body = Json{{"name", name}}.dump(-1, ' ', false, Json::error_handler_t::replace);
    return request;
}

NetRequest TicketRequest(const std::string& base, const std::string& token) {
    NetRequest request = Request("POST", BoardUrl(base, "/api/v1/tickets"));
    Authorise(request, token);
    return request;
}

NetRequest RunRequest(const std::string& base, const std::string& token, const std::string& replayText) {
    NetRequest request = Request("POST", BoardUrl(base, "/api/v1/runs"));
    Authorise(request, token);
    request.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    request.body = replayText;
    return request;
}

NetRequest TableRequest(const std::string& base, const std::string& board, int limit,
                        const std::string& after) {
    std::string path = "/api/v1/boards/" + EscapeUrlPart(board) + "?limit=" + std::to_string(limit);
    // With an empty `after` the parameter is left out altogether, not sent without a value.
    if (!after.empty()) {
        path += "&after=" + EscapeUrlPart(after);
    }
    return Request("GET", BoardUrl(base, path));
}

NetRequest AroundRequest(const std::string& base, const std::string& board, const std::string& player,
                         int n) {
    return Request("GET", BoardUrl(base, "/api/v1/boards/" + EscapeUrlPart(board) + "/around/" +
                                             EscapeUrlPart(player) + "?n=" + std::to_string(n)));
}

NetRequest ReplayRequest(const std::string& base, const std::string& id) {
    NetRequest request = Request("GET", BoardUrl(base, "/api/v1/runs/" + EscapeUrlPart(id) + "/replay"));
    // A replay is plain text with a size limit of its own, so the helper's limit and JSON Accept
    // header are both replaced. The clear drops every header, so any other must be added after it.
    request.answerLimit = kReplayAnswerLimit;
    request.headers.clear();
    request.headers.emplace_back("Accept", "text/plain");
    return request;
}

std::string AnswerReason(const NetAnswer& answer) {
    // Status 0 means no HTTP answer arrived, so the transport's error text is used instead of a
    // body.
    if (answer.status == 0) {
        return DrawableBoardText("no answer from the board (" + answer.error + ")", kReasonCharacters);
    }
    const Json object = ReadObject(answer);
    // "reason" wins over "error". A field that is missing, not a string or empty after clean-up
    // falls through to the next, and finally to the sentence for the status.
    for (const char* field : {"reason", "error"}) {
        std::string words = DrawableBoardText(TextField(object, field), kReasonCharacters);
        if (!words.empty()) {
            return words;
        }
    }
    return StatusSentence(answer.status);
}

JoinAnswer ReadJoinAnswer(const NetAnswer& answer) {
    JoinAnswer join;
    const Json object = ReadObject(answer);
    if (answer.status == 201) {
        join.name = TextField(object, "name");
        join.token = TextField(object, "token");
        // The token goes into the settings file and into headers: only what a token is made of.
        if (BoardNameProblem(join.name).empty() && !join.token.empty() && join.token.size() <= 256 &&
            join.token.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~+/=") ==
                std::string::npos) {
            join.joined = true;
            return join;
        }
        // Neither half is kept when one is bad, so a failed join carries no name or token.
        join.name.clear();
        join.token.clear();
        join.reason = "the board's answer is damaged";
        return join;
    }
    // For a join, 409 is about the name, so the general wording for that status would mislead.
    join.reason = answer.status == 409 ? "the name is taken" : AnswerReason(answer);
    return join;
}

bool ReadTicketAnswer(const NetAnswer& answer, uint64_t& seed) {
    if (answer.status != 201) {
        return false;
    }
    // The seed is expected as a string of digits, since the upper half of the 64-bit range does
    // not fit NumberField's signed type.
    const std::string text = TextField(ReadObject(answer), "seed");
    return ParseDecimal(text, UINT64_MAX, seed);
}

double RetryAfterSeconds(const NetAnswer& answer) {
    const std::string value = AnswerHeader(answer, "retry-after");
    uint64_t seconds = 0;
    // More than six characters are turned down before parsing, which covers the date form of this
    // header. The result is capped at one day: "90000" gives 86400, while "1000000" gives -1.
    if (value.size() > 6 || !ParseDecimal(value, UINT64_MAX, seconds)) {
        return -1;
    }
    return seconds > 86400 ? 86400 : static_cast<double>(seconds);
}

RunAnswer ReadRunAnswer(const NetAnswer& answer) {
    RunAnswer run;
    const Json object = ReadObject(answer);
    run.retryAfterSeconds = RetryAfterSeconds(answer);
    // 400, 403, 413 and 422 count as a refusal of the run, and 401 as a player who has to join.
    // Every status not listed, including 0, 429 and 503, ends as Later.
    switch (answer.status) {
    case 201:
        run.fate = RunFate::Accepted;
        run.id = TextField(object, "id");
        run.board = DrawableBoardText(TextField(object, "board"), 32);
        run.clearPass = static_cast<int>(NumberField(object, "clearPass", 0, 1 << 30, 0));
        // Ranks start at 1, so 0 marks one that was absent or out of range.
        run.rank = static_cast<int>(NumberField(object, "rank", 1, 1 << 30, 0));
        if (const auto best = object.find("best"); best != object.end() && best->is_boolean()) {
            run.best = best->get<bool>();
        }
        // The id may be a string or an integer; TextField left it empty for an integer, so 42 is
        // written here as "42". The find must come first, because operator[] on a const object
        // needs the key to exist.
        if (object.find("id") != object.end() && object["id"].is_number_integer()) {
            run.id = std::to_string(object["id"].get<long long>());
        }
        return run;
    case 409:
        run.fate = RunFate::Duplicate;
        run.id = TextField(object, "id");
        if (object.find("id") != object.end() && object["id"].is_number_integer()) {
            run.id = std::to_string(object["id"].get<long long>());
        }
        run.reason = "the board has this run already";
        return run;
    case 400:
    case 403:
    case 413:
    case 422:
        run.fate = RunFate::Rejected;
        run.reason = AnswerReason(answer);
        return run;
    case 401:
        run.fate = RunFate::NotJoined;
        run.reason = AnswerReason(answer);
        return run;
    default:
        run.fate = RunFate::Later;
        run.reason = AnswerReason(answer);
        return run;
    }
}

TablePage ReadTablePage(const NetAnswer& answer) {
    TablePage page;
    if (answer.status != 200) {
        page.reason = AnswerReason(answer);
        return page;
    }
    const Json object = ReadObject(answer);
    const auto entries = object.find("entries");
    if (entries == object.end() || !entries->is_array()) {
        page.reason = "the board's answer is damaged";
        return page;
    }
    page.board = DrawableBoardText(TextField(object, "board"), 32);
    for (const Json& item : *entries) {
        // Items that are not objects are dropped without failing the page, and entries beyond the
        // first 200 are ignored.
        if (!item.is_object() || page.entries.size() >= 200) {
            continue;
        }
        BoardEntry entry;
        entry.rank = static_cast<int>(NumberField(item, "rank", 1, 1 << 30, 0));
        entry.player = DrawableBoardText(TextField(item, "player"), kBoardNameCharacters);
        entry.clearPass = static_cast<int>(NumberField(item, "clearPass", 0, 1 << 30, 0));
        if (const auto seconds = item.find("seconds"); seconds != item.end() && seconds->is_number()) {
            entry.seconds = seconds->get<double>();
        }
        entry.date = DrawableBoardText(TextField(item, "date"), 32);
        entry.id = TextField(item, "id");
        if (const auto id = item.find("id"); id != item.end() && id->is_number_integer()) {
            entry.id = std::to_string(id->get<long long>());
        }
        page.entries.push_back(entry);
    }
    const auto next = object.find("next");
    // The cursor may also be a string or an integer; with neither, `next` keeps its default. A
    // string is cut to 256 bytes.
    if (next != object.end() && next->is_string()) {
        page.next = next->get<std::string>().substr(0, 256);
    } else if (next != object.end() && next->is_number_integer()) {
        page.next = std::to_string(next->get<long long>());
    }
    // Reached with an empty entries array too: a page without entries still counts as read, unlike
    // the early returns, which set a reason.
    page.read = true;
    return page;
}

bool ReadReplayAnswer(const NetAnswer& answer, std::string& text, std::string& reason) {
    if (answer.status != 200) {
        reason = AnswerReason(answer);
        return false;
    }
    // Passed on unparsed; `text` is written only on success and `reason` only on failure.
    text = answer.body;
    return true;
}
