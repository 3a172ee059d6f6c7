/*
 * Runs SQL on one SQLite connection, keeping each prepared statement under its text so that later
 * runs only reset and bind it again. OpenSqliteEngine sets the connection up through Run itself
 * and hands the engine out only once WAL mode is confirmed; transactions are plain statements sent
 * the same way. The connection is opened without SQLite's own mutex, so callers must use it from
 * one thread at a time, as the store's lock ensures.
 */
#include <sqlite3.h>

#include <map>

#include "board/sql_engine.h"

namespace {

class SqliteEngine final : public SqlEngine {
public:
    explicit SqliteEngine(sqlite3* opened) : db(opened) {}
    ~SqliteEngine() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, statement] : statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }
    SqliteEngine(const SqliteEngine&) = delete;
    SqliteEngine& operator=(const SqliteEngine&) = delete;

    const char* Name() const override { return "sqlite"; }
    const char* IdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }

    std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = Prepared(sql);
        // A statement that has been stepped cannot be bound until it is reset, and a reset keeps
        // the old bindings, so both calls are needed.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1.
            const int at = static_cast<int>(i) + 1;
            // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on the
            // caller's string.
            const int bound = params[i].isInt ? sqlite3_bind_int64(statement, at, params[i].number)
                                              : sqlite3_bind_text(statement, at, params[i].text.data(),
                                                                  static_cast<int>(params[i].text.size()),
                                                                  SQLITE_TRANSIENT);
            if (bound != SQLITE_OK) {
                throw SqlError(std::string("sqlite: ") + sqlite3_errmsg(db));
            }
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) {
                break;
            }
            if (step != SQLITE_ROW) {
                // Copied before the reset, which may change the connection's error text.
                const std::string message = sqlite3_errmsg(db);
                sqlite3_reset(statement);
                throw SqlError("sqlite: " + message);
            }
            SqlRow row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // The text is fetched before its byte count, so the count is that of the text
                // form; a null pointer stands for NULL.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(
                    text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c)))
                         : std::string());
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    void Begin() override { Run("BEGIN IMMEDIATE", {}); }
    void Commit() override { Run("COMMIT", {}); }
    void Rollback() override {
        // SQLite ends the transaction itself on some errors, such as a full disk; a ROLLBACK would
        // then fail, so it is sent only while one is open.
        if (!sqlite3_get_autocommit(db)) {
            Run("ROLLBACK", {});
        }
    }
    void LockSchema() override {}  // BEGIN IMMEDIATE already holds the file's write lock

private:
    // The map owns the statement until the engine is destroyed. Each distinct text adds an entry,
    // so values belong in parameters, not in the SQL. A failed prepare stores nothing.
    sqlite3_stmt* Prepared(const std::string& sql) {
        auto found = statements.find(sql);
        if (found != statements.end()) {
            return found->second;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK) {
            throw SqlError(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
        statements.emplace(sql, statement);
        return statement;
    }

    sqlite3* db;
    std::map<std::string, sqlite3_stmt*> statements;
};

}  // namespace

std::unique_ptr<SqlEngine> OpenSqliteEngine(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "sqlite: cannot open '" + path + "': " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually gives a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5 seconds for another connection's lock before reporting the database busy.
    sqlite3_busy_timeout(db, 5000);
    // The engine owns the handle from here on, so the early returns below close it.
    auto engine = std::make_unique<SqliteEngine>(db);
    try {
        const std::vector<SqlRow> mode = engine->Run("PRAGMA journal_mode=WAL", {});
        if (mode.empty() || mode[0].empty() || mode[0][0] != "wal") {
            error = "sqlite: '" + path + "' cannot be kept in WAL mode";
            return nullptr;
        }
        // In WAL mode NORMAL loses no committed transaction on a crash of the program,
        // only (at worst) the last ones on a power cut; FULL keeps those too.
        engine->Run("PRAGMA synchronous=FULL", {});
        // A setting of the connection, not of the file: without it SQLite may leave the schema's
        // REFERENCES unchecked.
        engine->Run("PRAGMA foreign_keys=ON", {});
    } catch (const SqlError& e) {
        error = e.what();
        return nullptr;
    }
    return engine;
}
