/*
 * Builds bound parameters and picks the database engine by the URL's prefix.
 */
#include "board/sql_engine.h"

#include <utility>

SqlValue SqlText(std::string text) {
    SqlValue value;
    value.text = std::move(text);
    return value;
}

SqlValue SqlInt(long long number) {
    SqlValue value;
    value.isInt = true;
    value.number = number;
    return value;
}

std::unique_ptr<SqlEngine> OpenSqlEngine(const std::string& url, std::string& error) {
    if (url.rfind("sqlite:", 0) == 0) {
        // Drops the seven characters of "sqlite:", so "sqlite:board.db" opens "board.db"; the
        // PostgreSQL engine gets its URL whole.
        return OpenSqliteEngine(url.substr(7), error);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return OpenPostgresEngine(url, error);
    }
    error = "a database is sqlite:PATH or postgresql://...";
    return nullptr;
}
