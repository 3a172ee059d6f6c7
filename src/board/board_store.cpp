/*
 * Keeps players, tickets and runs in SQL tables and works out the rankings from the runs on each
 * read. Every call that reaches the database holds the store's lock until its rows are converted;
 * the lock is not recursive, so these calls must not call one another. Writes go through
 * InTransaction, and duplicates are settled by the tables' unique constraints: an insert that
 * returns no row added nothing. MigrateBoardStore has to succeed first, since it creates the
 * tables; it reports an SqlError through its result, while the others let it pass to the caller.
 */
#include "board/board_store.h"

#include <string>
#include <utility>

namespace {

// One migration: its statements, with ID standing for the engine's id column.
struct Migration {
    std::vector<const char*> statements;
};

// An entry's position is its version: index 0 is version 1. A database runs each version once, so
// a schema change belongs in a new entry at the end; editing an old entry would not reach
// databases that already have it.
const std::vector<Migration>& Migrations() {
    // Statements run in this order: players comes first because tickets and runs refer to it. The
    // index follows the ranking query, which filters on board, partitions by player and orders by
    // clear_pass and id.
    static const std::vector<Migration> migrations = {
        {{
            "CREATE TABLE players (id ID, name TEXT NOT NULL UNIQUE, token_sha256 TEXT NOT NULL UNIQUE, "
            "created TEXT NOT NULL)",
            "CREATE TABLE tickets (seed TEXT PRIMARY KEY, player_id BIGINT NOT NULL REFERENCES players (id), "
            "created TEXT NOT NULL)",
            "CREATE TABLE runs (id ID, player_id BIGINT NOT NULL REFERENCES players (id), board TEXT NOT "
            "NULL, "
            "seed TEXT NOT NULL, inputs_sha256 TEXT NOT NULL, clear_pass BIGINT NOT NULL, passes BIGINT NOT "
            "NULL, "
            "speed INTEGER NOT NULL, game_version TEXT NOT NULL, rules INTEGER NOT NULL, run_date TEXT NOT "
            "NULL, "
            "submitted TEXT NOT NULL, games TEXT NOT NULL, replay TEXT NOT NULL, UNIQUE (seed, "
            "inputs_sha256))",
            "CREATE INDEX runs_by_board ON runs (board, player_id, clear_pass, id)",
        }},
    };
    return migrations;
}

// With SQLite's column type, "players (id ID, name" becomes "players (id INTEGER PRIMARY KEY
// AUTOINCREMENT, name". The search is case-sensitive, so "player_id BIGINT" is left alone.
std::string WithIdColumn(const char* statement, const char* idColumn) {
    std::string text = statement;
    for (size_t at = text.find("id ID"); at != std::string::npos; at = text.find("id ID", at)) {
        // Skips the three characters of "id " and replaces only the two of "ID".
        text.replace(at + 3, 2, idColumn);
        at += 3;
    }
    return text;
}

// Rows carry NULL as empty text, which std::stoll would throw on; here it counts as 0.
long long Number(const std::string& text) {
    return text.empty() ? 0 : std::stoll(text);
}

// Runs `write` in one transaction, rolled back if it throws.
template <typename Write>
void InTransaction(SqlEngine& engine, Write write) {
    // Outside the try, so a Begin that fails is not followed by a Rollback. Commit is inside, so a
    // failed commit is rolled back too.
    engine.Begin();
    try {
        write();
        engine.Commit();
    } catch (...) {
        // A failing rollback is swallowed so that the rethrow below still carries the error that
        // caused it.
        try {
            engine.Rollback();
        } catch (const SqlError&) {
        }
        throw;
    }
}

// Each player's best run on the board, ranked: fewer passes first, ties to the earlier
// submission (the smaller id).
constexpr const char* kRanked =
    "WITH best AS (SELECT id, player_id, clear_pass, submitted, "
    "ROW_NUMBER() OVER (PARTITION BY player_id ORDER BY clear_pass, id) AS k FROM runs WHERE board = ?), "
    "ranked AS (SELECT id, player_id, clear_pass, submitted, ROW_NUMBER() OVER (ORDER BY clear_pass, id) AS "
    "place "
    "FROM best WHERE k = 1) "
    "SELECT ranked.place, players.name, ranked.clear_pass, ranked.submitted, ranked.id, ranked.player_id "
    "FROM ranked JOIN players ON players.id = ranked.player_id ";

// Reads columns by position, so it must change together with the SELECT list of kRanked: place,
// name, clear_pass, submitted, id, player_id. The entry's date is therefore the submission time,
// not the run's own date.
std::vector<BoardEntry> Entries(const std::vector<SqlRow>& rows) {
    std::vector<BoardEntry> entries;
    entries.reserve(rows.size());
    for (const SqlRow& row : rows) {
        entries.push_back(
            BoardEntry{Number(row[0]), row[1], Number(row[2]), row[3], Number(row[4]), Number(row[5])});
    }
    return entries;
}

}  // namespace

int BoardSchemaVersion() {
    return static_cast<int>(Migrations().size());
}

bool MigrateBoardStore(BoardStore& store, std::string& error) {
    std::lock_guard<std::mutex> hold(store.lock);
    SqlEngine& engine = *store.engine;
    try {
        InTransaction(engine, [&] {
            // Taken before the version is read: otherwise two processes starting together could
            // both see the old version and both apply the same migration.
            engine.LockSchema();
            engine.Run(
                "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied TEXT)",
                {});
            // MAX over an empty table still gives one row, holding NULL, so a new database comes
            // out as version 0.
            const std::vector<SqlRow> rows = engine.Run("SELECT MAX(version) FROM schema_migrations", {});
            const long long have = rows.empty() ? 0 : Number(rows[0][0]);
            // An older program must not write to a schema it does not know; the throw also undoes
            // the transaction.
            if (have > BoardSchemaVersion()) {
                throw SqlError("the database's schema (version " + std::to_string(have) +
                               ") is newer than this board's (" + std::to_string(BoardSchemaVersion()) + ")");
            }
            // With have = 0 and one migration, v = 1 runs entry 0; with have = 1 the loop does
            // nothing.
            for (long long v = have + 1; v <= BoardSchemaVersion(); ++v) {
                for (const char* statement : Migrations()[static_cast<size_t>(v - 1)].statements) {
                    engine.Run(WithIdColumn(statement, engine.IdColumn()), {});
                }
                // Recorded in the same transaction as the statements, so a failure leaves neither
                // the tables nor the version behind.
                engine.Run("INSERT INTO schema_migrations (version, applied) VALUES (?, CURRENT_TIMESTAMP)",
                           {SqlInt(v)});
            }
        });
    } catch (const SqlError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// The conflict clause names no column, so a token digest already in use gives false just as a
// taken name does; `id` is then 0.
bool AddPlayer(BoardStore& store, const std::string& name, const std::string& tokenSha256,
               const std::string& created, long long& id) {
    std::lock_guard<std::mutex> hold(store.lock);
    SqlEngine& engine = *store.engine;
    bool added = false;
    InTransaction(engine, [&] {
        const std::vector<SqlRow> rows = engine.Run(
            "INSERT INTO players (name, token_sha256, created) VALUES (?, ?, ?) ON CONFLICT DO NOTHING "
            "RETURNING id",
            {SqlText(name), SqlText(tokenSha256), SqlText(created)});
        added = !rows.empty();
        id = added ? Number(rows[0][0]) : 0;
    });
    return added;
}

// Takes the digest, not the token itself. The column is unique, so there is at most one row.
std::optional<BoardPlayer> PlayerOfToken(BoardStore& store, const std::string& tokenSha256) {
    std::lock_guard<std::mutex> hold(store.lock);
    const std::vector<SqlRow> rows =
        store.engine->Run("SELECT id, name FROM players WHERE token_sha256 = ?", {SqlText(tokenSha256)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return BoardPlayer{Number(rows[0][0]), rows[0][1]};
}

std::optional<BoardPlayer> PlayerOfName(BoardStore& store, const std::string& name) {
    std::lock_guard<std::mutex> hold(store.lock);
    const std::vector<SqlRow> rows =
        store.engine->Run("SELECT id, name FROM players WHERE name = ?", {SqlText(name)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return BoardPlayer{Number(rows[0][0]), rows[0][1]};
}

// The seed is the primary key, so a second insert gives false even for the same player, and the
// first holder stays. An unknown playerId is a foreign key error, which the conflict clause does
// not cover, so it throws.
bool AddTicket(BoardStore& store, const std::string& seed, long long playerId, const std::string& created) {
    std::lock_guard<std::mutex> hold(store.lock);
    SqlEngine& engine = *store.engine;
    bool added = false;
    InTransaction(engine, [&] {
        added =
            !engine
                 .Run(
                     "INSERT INTO tickets (seed, player_id, created) VALUES (?, ?, ?) ON CONFLICT DO NOTHING "
                     "RETURNING seed",
                     {SqlText(seed), SqlInt(playerId), SqlText(created)})
                 .empty();
    });
    return added;
}

std::optional<long long> TicketHolder(BoardStore& store, const std::string& seed) {
    std::lock_guard<std::mutex> hold(store.lock);
    const std::vector<SqlRow> rows =
        store.engine->Run("SELECT player_id FROM tickets WHERE seed = ?", {SqlText(seed)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return Number(rows[0][0]);
}

// The lock is released on return, so an empty result does not promise that a later AddRun will add
// the run; AddRun settles that itself.
std::optional<long long> RunOfInputs(BoardStore& store, const std::string& seed,
                                     const std::string& inputsSha256) {
    std::lock_guard<std::mutex> hold(store.lock);
    const std::vector<SqlRow> rows = store.engine->Run(
        "SELECT id FROM runs WHERE seed = ? AND inputs_sha256 = ?", {SqlText(seed), SqlText(inputsSha256)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return Number(rows[0][0]);
}

// Uniqueness covers the seed and inputs but not the player: if another player submits the same
// pair, `id` is the run already kept, under its first player.
void AddRun(BoardStore& store, const NewRun& run, bool& added, long long& id) {
    std::lock_guard<std::mutex> hold(store.lock);
    SqlEngine& engine = *store.engine;
    InTransaction(engine, [&] {
        std::vector<SqlRow> rows = engine.Run(
            "INSERT INTO runs (player_id, board, seed, inputs_sha256, clear_pass, passes, speed, "
            "game_version, rules, "
            "run_date, submitted, games, replay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT DO NOTHING RETURNING id",
            {SqlInt(run.playerId), SqlText(run.board), SqlText(run.seed), SqlText(run.inputsSha256),
             SqlInt(run.clearPass), SqlInt(run.passes), SqlInt(run.speed), SqlText(run.gameVersion),
             SqlInt(run.rules), SqlText(run.runDate), SqlText(run.submitted), SqlText(run.games),
             SqlText(run.replay)});
        added = !rows.empty();
        // RETURNING gives no row on a conflict, so the kept run's id takes a second query, inside
        // the same transaction.
        if (!added) {
            rows = engine.Run("SELECT id FROM runs WHERE seed = ? AND inputs_sha256 = ?",
                              {SqlText(run.seed), SqlText(run.inputsSha256)});
        }
        id = rows.empty() ? 0 : Number(rows[0][0]);
    });
}

std::optional<KeptRun> RunOfId(BoardStore& store, long long id) {
    std::lock_guard<std::mutex> hold(store.lock);
    const std::vector<SqlRow> rows = store.engine->Run(
        "SELECT runs.id, players.name, runs.player_id, board, seed, inputs_sha256, clear_pass, passes, "
        "speed, "
        "game_version, rules, run_date, submitted, games, replay FROM runs JOIN players ON players.id = "
        "runs.player_id "
        "WHERE runs.id = ?",
        {SqlInt(id)});
    if (rows.empty()) {
        return std::nullopt;
    }
    const SqlRow& row = rows[0];
    KeptRun kept;
    kept.id = Number(row[0]);
    kept.player = row[1];
    // Filled by position: columns 2 to 14 must stay in the order of NewRun's fields, while columns
    // 0 and 1 go to KeptRun itself. A column added to the query shifts the numbers after it.
    kept.run = NewRun{Number(row[2]),
                      row[3],
                      row[4],
                      row[5],
                      Number(row[6]),
                      Number(row[7]),
                      static_cast<int>(Number(row[8])),
                      row[9],
                      static_cast<int>(Number(row[10])),
                      row[11],
                      row[12],
                      row[13],
                      row[14]};
    return kept;
}

// Places run 1, 2, 3 without gaps or ties, so the last rank shown serves as the cursor: afterRank
// 0 with limit 20 gives places 1 to 20, and afterRank 20 gives 21 to 40. The board is bound first
// because its '?' is inside kRanked.
std::vector<BoardEntry> BoardPage(BoardStore& store, const std::string& board, long long afterRank,
                                  long long limit) {
    std::lock_guard<std::mutex> hold(store.lock);
    return Entries(
        store.engine->Run(std::string(kRanked) + "WHERE ranked.place > ? ORDER BY ranked.place LIMIT ?",
                          {SqlText(board), SqlInt(afterRank), SqlInt(limit)}));
}

// A player at place 5 with n = 2 gets places 3 to 7; at place 1 the range is -1 to 3, which yields
// 1 to 3. Without an entry the subqueries are NULL and no row matches. The player and `n` are
// bound twice, once for each '?'.
std::vector<BoardEntry> BoardAround(BoardStore& store, const std::string& board, long long playerId,
                                    long long n) {
    std::lock_guard<std::mutex> hold(store.lock);
    return Entries(
        store.engine->Run(std::string(kRanked) +
                              "WHERE ranked.place BETWEEN (SELECT place FROM ranked WHERE player_id = ?) - ? "
                              "AND (SELECT place FROM ranked WHERE player_id = ?) + ? ORDER BY ranked.place",
                          {SqlText(board), SqlInt(playerId), SqlInt(n), SqlInt(playerId), SqlInt(n)}));
}

// The filter applies after ranking, so the rank is the player's place on the whole board, not
// among their own runs.
std::optional<BoardEntry> BoardEntryOf(BoardStore& store, const std::string& board, long long playerId) {
    std::lock_guard<std::mutex> hold(store.lock);
    std::vector<BoardEntry> entries = Entries(store.engine->Run(
        std::string(kRanked) + "WHERE ranked.player_id = ?", {SqlText(board), SqlInt(playerId)}));
    if (entries.empty()) {
        return std::nullopt;
    }
    return entries[0];
}
