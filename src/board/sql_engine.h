#pragma once

// The one small interface the board keeps its tables behind, and its two engines:
// SQLite (one file, WAL) and PostgreSQL (libpq). Every statement is prepared once and
// kept; parameters are bound, never spliced into the text. Statements are written with
// '?' for each parameter; the PostgreSQL engine numbers them ($1, $2...).

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// One bound parameter: text or a 64-bit integer.
struct SqlValue {
    bool isInt = false;
    long long number = 0;
    std::string text;
};
SqlValue SqlText(std::string text);
SqlValue SqlInt(long long number);

// Every value of a row as text ("" for NULL).
using SqlRow = std::vector<std::string>;

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqlEngine {
public:
    virtual ~SqlEngine() = default;
    virtual const char* Name() const = 0;
    // The column type of an id the engine assigns, for the schema.
    virtual const char* IdColumn() const = 0;
    // Runs one statement; throws SqlError.
    virtual std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) = 0;
    // A transaction that writes: SQLite's BEGIN IMMEDIATE, PostgreSQL's BEGIN.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Holds the other board processes off the schema until the transaction ends (migrations).
    virtual void LockSchema() = 0;
};

// "sqlite:PATH" or "postgresql://..." ("postgres://..."). nullptr with the reason in `error`.
std::unique_ptr<SqlEngine> OpenSqlEngine(const std::string& url, std::string& error);

std::unique_ptr<SqlEngine> OpenSqliteEngine(const std::string& path, std::string& error);
std::unique_ptr<SqlEngine> OpenPostgresEngine(const std::string& url, std::string& error);
