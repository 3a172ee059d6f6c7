#pragma once

// The board's tables over an SqlEngine: the schema and its numbered migrations, the
// players (their tokens kept only as SHA-256 digests), the tickets (seeds handed to one
// player) and the runs (unique on their seed and inputs), and the boards' ranking: each
// player's best clear only, fewer passes first, ties to the earlier submission. Every
// write is one transaction; one store is used by one thread at a time (its lock).

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/sql_engine.h"

struct BoardStore {
    std::unique_ptr<SqlEngine> engine;
    std::mutex lock;
};

struct BoardPlayer {
    long long id = 0;
    std::string name;
};

// A verified run, to be kept.
struct NewRun {
    long long playerId = 0;
    std::string board;
    std::string seed;          // decimal
    std::string inputsSha256;  // of the run's buttons, pass by pass
    long long clearPass = 0;
    long long passes = 0;
    int speed = 100;
    std::string gameVersion;
    int rules = 0;
    std::string runDate;    // as the replay's header says
    std::string submitted;  // the board's clock, UTC
    std::string games;      // JSON array, as the server played them
    std::string replay;     // the text as submitted
};

struct KeptRun {
    long long id = 0;
    std::string player;
    NewRun run;
};

struct BoardEntry {
    long long rank = 0;
    std::string player;
    long long clearPass = 0;
    std::string date;
    long long id = 0;
    long long playerId = 0;
};

// The schema's newest version (the number of migrations).
int BoardSchemaVersion();

// Applies the migrations the database lacks, in order, in one transaction.
bool MigrateBoardStore(BoardStore& store, std::string& error);

// False when the name is taken. Throws SqlError.
bool AddPlayer(BoardStore& store, const std::string& name, const std::string& tokenSha256,
               const std::string& created, long long& id);
std::optional<BoardPlayer> PlayerOfToken(BoardStore& store, const std::string& tokenSha256);
std::optional<BoardPlayer> PlayerOfName(BoardStore& store, const std::string& name);

// False when the seed was handed out already.
bool AddTicket(BoardStore& store, const std::string& seed, long long playerId, const std::string& created);
std::optional<long long> TicketHolder(BoardStore& store, const std::string& seed);

// The id of the run kept with this seed and these inputs.
std::optional<long long> RunOfInputs(BoardStore& store, const std::string& seed,
                                     const std::string& inputsSha256);
// Keeps the run; `added` false (and `id` the kept one) when one with its seed and
// inputs is there already.
void AddRun(BoardStore& store, const NewRun& run, bool& added, long long& id);
std::optional<KeptRun> RunOfId(BoardStore& store, long long id);

// The board's entries ranked after `afterRank`, at most `limit`.
std::vector<BoardEntry> BoardPage(BoardStore& store, const std::string& board, long long afterRank,
                                  long long limit);
// The player's entry with `n` entries above and below (empty when the player has none).
std::vector<BoardEntry> BoardAround(BoardStore& store, const std::string& board, long long playerId,
                                    long long n);
// The player's entry on the board.
std::optional<BoardEntry> BoardEntryOf(BoardStore& store, const std::string& board, long long playerId);
