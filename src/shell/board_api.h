#pragma once

// The board's HTTP API on the client's side: each request made as plain data, each
// answer read into plain data. Nothing here touches the network (platform/network.h
// carries the requests); every answer is checked as untrusted input (its JSON parsed
// with a library, every field's type checked, texts made drawable where they are shown).
//
//   POST /api/v1/players {"name"}        -> 201 {"name", "token"}; 409 taken; 400 bad name
//   POST /api/v1/tickets  (Bearer)       -> 201 {"seed"}
//   POST /api/v1/runs     (Bearer) replay -> 201 accepted; 409 duplicate; 422 rejected; ...
//   GET  /api/v1/boards/{board}?limit=L&after=C          -> {"entries", "next"}
//   GET  /api/v1/boards/{board}/around/{player}?n=K      -> {"entries"}
//   GET  /api/v1/runs/{id}/replay                        -> the replay's text

#include "platform/network.h"

#include <cstdint>
#include <string>
#include <vector>

// The two tables.
constexpr const char* kBoardClear = "clear";
constexpr const char* kBoardAssisted = "assisted-clear";

constexpr int kBoardTimeoutSeconds = 20;
constexpr long long kBoardAnswerLimit = 1ll << 20;  // a table's page or a reply
constexpr long long kReplayAnswerLimit = 256ll << 10;

// The address of `path` (starting with '/') on the board at `base` (its trailing '/' dropped).
std::string BoardUrl(const std::string& base, const std::string& path);
// `text` made safe in a URL's path or query (every byte but letters, digits and -._~ as %XX).
std::string EscapeUrlPart(const std::string& text);

NetRequest JoinRequest(const std::string& base, const std::string& name);
NetRequest TicketRequest(const std::string& base, const std::string& token);
NetRequest RunRequest(const std::string& base, const std::string& token, const std::string& replayText);
NetRequest TableRequest(const std::string& base, const std::string& board, int limit,
                        const std::string& after);
NetRequest AroundRequest(const std::string& base, const std::string& board, const std::string& player, int n);
NetRequest ReplayRequest(const std::string& base, const std::string& id);

// The board's own words in an error answer ({"error"} or {"reason"}), made drawable,
// else a plain sentence for the status or the network's failure.
std::string AnswerReason(const NetAnswer& answer);

struct JoinAnswer {
    bool joined = false;
    std::string name;  // as the board keeps it (normalised)
    std::string token;
    std::string reason;  // when not joined: "the name is taken", the board's words, ...
};
JoinAnswer ReadJoinAnswer(const NetAnswer& answer);

// The seed of a ticket; false when the answer holds none.
bool ReadTicketAnswer(const NetAnswer& answer, uint64_t& seed);

// What became of a run sent to the board.
enum class RunFate {
    Accepted,   // ranked (201)
    Duplicate,  // the board has it already (409): it was sent before
    Rejected,   // the board played it and refused it (422), or it cannot ever be taken (400, 403, 413)
    NotJoined,  // the token is missing or refused (401): the run waits until the player joins again
    Later,      // offline, overloaded (503, 429) or another failure: the run waits and is sent again
};

struct RunAnswer {
    RunFate fate = RunFate::Later;
    std::string id;
    std::string board;
    int clearPass = 0;
    int rank = 0;
    bool best = false;
    std::string reason;             // drawable
    double retryAfterSeconds = -1;  // the board's Retry-After, -1 when it gave none
};
RunAnswer ReadRunAnswer(const NetAnswer& answer);

struct BoardEntry {
    int rank = 0;
    std::string player;  // drawable (DrawableBoardText)
    int clearPass = 0;
    double seconds = 0;
    std::string date;  // drawable
    std::string id;    // used only inside URLs, escaped there
};

struct TablePage {
    bool read = false;
    std::string board;
    std::vector<BoardEntry> entries;
    std::string next;  // the cursor of the next page, "" for none
    std::string reason;
};
TablePage ReadTablePage(const NetAnswer& answer);

// A replay's text as the board keeps it; false (with the reason) for anything else.
bool ReadReplayAnswer(const NetAnswer& answer, std::string& text, std::string& reason);

// Retry-After in seconds (a whole number, at most a day); -1 when absent or not a number.
double RetryAfterSeconds(const NetAnswer& answer);
