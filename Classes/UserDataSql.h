// One SQLite connection of the user database, held for a single load or save:
// every way out closes it, and SQLite's error strings and result tables are freed
// where they are made, so no failure path leaks a handle or a buffer.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// A result of sqlite3_get_table copied out: column names and rows of cells. A
// NULL cell has no value, so a reader can tell it from any text and keep its default.
struct SqlTable {
    using Cell = std::optional<std::string>;
    std::vector<std::string> columns;
    std::vector<std::vector<Cell>> rows;

    // -1 when the table has no column of that name.
    int columnIndex(const std::string& name) const;
};

class SqlConnection {
public:
    using RowCallback = int (*)(void* arg, int columns, char** values, char** names);

    // sqlite3_open; isOpen() tells whether it worked, openError() why not.
    explicit SqlConnection(const std::string& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool isOpen() const { return m_pDb != nullptr; }
    const std::string& openError() const { return m_strOpenError; }

    // sqlite3_exec; false with error = SQLite's message.
    bool exec(const std::string& sql, std::string& error, RowCallback callback = nullptr, void* arg = nullptr);
    // sqlite3_get_table into `out`; false with error = SQLite's message.
    bool getTable(const std::string& sql, SqlTable& out, std::string& error);
    // Rows changed by the last write.
    int changes() const;
    // What the last failing call met, as SQLite's primary result code.
    enum class Failure { NONE, BUSY, DAMAGED, OTHER };
    Failure lastFailure() const { return m_eLastFailure; }

private:
    void noteFailure(int rc);

    sqlite3* m_pDb = nullptr;
    std::string m_strOpenError;
    Failure m_eLastFailure = Failure::NONE;
};
