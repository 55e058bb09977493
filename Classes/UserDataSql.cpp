// The user database's SQLite connection: open, statements, result tables, close.
#include "UserDataSql.h"
#include <sqlite3.h>

namespace {

// SQLite hands out its messages in its own allocations; this copies one and frees it.
std::string takeMessage(char* message, const char* fallback) {
    std::string text = message ? message : fallback;
    sqlite3_free(message);
    return text;
}

}  // namespace

int SqlTable::columnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

SqlConnection::SqlConnection(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc == SQLITE_OK) {
        m_pDb = db;
        return;
    }
    // A failed open may still hand back a handle, which holds the message and
    // must be closed like any other.
    m_strOpenError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
}

SqlConnection::~SqlConnection() {
    if (m_pDb) sqlite3_close(m_pDb);
}

bool SqlConnection::exec(const std::string& sql, std::string& error, RowCallback callback, void* arg) {
    if (!m_pDb) {
        error = "database not open";
        return false;
    }
    char* message = nullptr;
    int rc = sqlite3_exec(m_pDb, sql.c_str(), callback, arg, &message);
    if (rc == SQLITE_OK) {
        sqlite3_free(message);
        return true;
    }
    noteFailure(rc);
    error = takeMessage(message, sqlite3_errstr(rc));
    return false;
}

bool SqlConnection::getTable(const std::string& sql, SqlTable& out, std::string& error) {
    out = SqlTable();
    if (!m_pDb) {
        error = "database not open";
        return false;
    }
    char** result = nullptr;
    char* message = nullptr;
    int rows = 0, columns = 0;
    int rc = sqlite3_get_table(m_pDb, sql.c_str(), &result, &rows, &columns, &message);
    if (rc != SQLITE_OK) {
        sqlite3_free_table(result);
        noteFailure(rc);
        error = takeMessage(message, sqlite3_errstr(rc));
        return false;
    }
    sqlite3_free(message);
    // The result holds the column names first, then the rows, each cell NULL or text.
    if (result && columns > 0) {
        for (int c = 0; c < columns; ++c) out.columns.push_back(result[c] ? result[c] : "");
        for (int r = 1; r <= rows; ++r) {
            std::vector<SqlTable::Cell> row;
            for (int c = 0; c < columns; ++c) {
                const char* cell = result[r * columns + c];
                row.push_back(cell ? SqlTable::Cell(cell) : std::nullopt);
            }
            out.rows.push_back(std::move(row));
        }
    }
    sqlite3_free_table(result);
    return true;
}

void SqlConnection::noteFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: m_eLastFailure = Failure::BUSY; break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: m_eLastFailure = Failure::DAMAGED; break;
        default: m_eLastFailure = Failure::OTHER; break;
    }
}

int SqlConnection::changes() const { return m_pDb ? sqlite3_changes(m_pDb) : 0; }
