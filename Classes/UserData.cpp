// The user database: reading (and on the first run creating) its two one-row
// tables into the game-wide counters and flags, and writing them back.
#include "UserData.h"
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "GameGlobals.h"
#include "UserDataSql.h"
#include "engine/FileUtils.h"
#include "engine/KeptCopies.h"
#include "engine/Log.h"

using engine::log;

namespace {

const char* const kUserTable = "T_UserData";
const char* const kEquipmentTable = "T_EquipmentData";

// The statements as the game has always created its tables: "PRIMERY" makes the
// words after INTEGER part of the type name, so id is a plain column, not a key.
const char* const kCreateUserTable =
    "CREATE TABLE T_UserData (id INTEGER PRIMERY KEY, coin INTEGER,time INTEGER, recovery INTEGER, "
    "cleanup INTEGER, throught INTEGER, bomb INTEGER, chain INTEGER, cross INTEGER)";
const char* const kCreateEquipmentTable =
    "CREATE TABLE T_EquipmentData (id INTEGER PRIMERY KEY,line INTEGER, moresprite INTEGER, dcoin INTEGER, "
    "dscore INTEGER)";

// The stored columns of T_UserData after id, in table order, and what each holds.
struct CounterColumn {
    const char* name;
    int32_t* value;
};
const CounterColumn kUserColumns[] = {
    {"coin", &g_iCoin},          {"time", &g_iProp_TimeStands}, {"recovery", &g_iProp_RecoveryForce},
    {"cleanup", &g_iProp_CleanUp}, {"throught", &g_iProp_Through}, {"bomb", &g_iProp_Bomb},
    {"chain", &g_iProp_Chain},   {"cross", &g_iProp_Cross},
};

// The eight counters and the four equipment flags as they stand.
struct Snapshot {
    int32_t counters[8];
    int32_t equipment[4];
};

// Which tables this process has in memory, and from which file: only those are
// saved. A database locked by another process at the load is read again at the
// next save, and what this run changed since (`baseline`) is carried onto it.
struct LoadState {
    std::string path;
    bool userRow = false;
    bool equipmentRow = false;
    bool retry = false;
    Snapshot baseline{};
};
LoadState& loadState() {
    static LoadState s_state;
    return s_state;
}

std::string databasePath() { return engine::FileUtils::getInstance()->getWritablePath() + "UserData.db"; }

// Statements are built in a buffer of 255 bytes, as they always were; every
// statement of this file fits with room to spare even at the widest integers.
std::string statement(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string statement(const char* fmt, ...) {
    char buf[255];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

// Row callback of the existence check: the count's text, "0" when absent.
int isExisted(void* flag, int columns, char** values, char**) {
    if (columns > 0 && values && values[0] && values[0][0] != '0') *static_cast<bool*>(flag) = true;
    return 0;
}

enum class TablePresence { PRESENT, ABSENT, UNKNOWN };

// A check that fails says nothing about the table: reading it as "absent" would
// insert a second row beside the stored one, so the caller stops instead.
TablePresence checkTable(SqlConnection& db, const char* table) {
    bool existed = false;
    std::string error;
    std::string sql = std::string("SELECT COUNT(*) FROM sqlite_master WHERE TYPE = 'table' AND NAME ='") + table + "'";
    if (!db.exec(sql, error, isExisted, &existed)) {
        log("database check table %s error:%s", table, error.c_str());
        return TablePresence::UNKNOWN;
    }
    return existed ? TablePresence::PRESENT : TablePresence::ABSENT;
}

// A cell as a 32-bit integer; NULL, text that is no whole number and values out
// of range leave `out` at its default, with a line saying so.
void readCell(const SqlTable& table, const char* tableName, const char* column, int32_t& out) {
    const SqlTable::Cell& cell = table.rows[0][static_cast<size_t>(table.columnIndex(column))];
    if (!cell) {
        log("database %s.%s is NULL, keeping %d", tableName, column, out);
        return;
    }
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(cell->c_str(), &end, 10);
    if (cell->empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
        log("database %s.%s holds \"%s\", not a whole number, keeping %d", tableName, column, cell->c_str(), out);
        return;
    }
    out = static_cast<int32_t>(v);
}

// True when the result has every column the table must have.
bool hasColumns(const SqlTable& table, const char* tableName, const std::vector<const char*>& columns) {
    for (const char* column : columns) {
        if (table.columnIndex(column) < 0) {
            log("database %s has no column %s: its values are not read or saved", tableName, column);
            return false;
        }
    }
    return true;
}

bool runLogged(SqlConnection& db, const std::string& sql, const char* errorFormat) {
    std::string error;
    if (db.exec(sql, error)) return true;
    log(errorFormat, error.c_str());
    return false;
}

std::string userInsert() {
    return statement("INSERT INTO T_UserData VALUES(%d, %d, %d, %d, %d, %d, %d, %d, %d)", 0, g_iCoin,
                     g_iProp_TimeStands, g_iProp_RecoveryForce, g_iProp_CleanUp, g_iProp_Through, g_iProp_Bomb,
                     g_iProp_Chain, g_iProp_Cross);
}

std::string equipmentInsert() {
    return statement("INSERT INTO T_EquipmentData VALUES(%d, %d, %d, %d, %d)", 0, g_bUseSightLine ? 1 : 0,
                     g_bUseMoreSprite, g_bUseBringBack, g_bUseDoubleScore ? 1 : 0);
}

// A table whose CREATE ran but whose INSERT never did (a crash in between)
// gets its row now, or every later update would change nothing.
bool insertMissingRow(SqlConnection& db, const char* table, const std::string& insert) {
    log("database %s has no row, insert %s", table, insert.c_str());
    return runLogged(db, insert, "database insert data error:%s");
}

bool createTable(SqlConnection& db, const char* table, const char* create, const std::string& insert) {
    log("database create new database %s", table);
    log("database insert %s", insert.c_str());
    runLogged(db, create, "database create table error:%s");
    return runLogged(db, insert, "database insert data error:%s");
}

const char* cellText(const SqlTable::Cell& cell) { return cell ? cell->c_str() : "NULL"; }

void readUserRow(const SqlTable& table) {
    const std::vector<SqlTable::Cell>& row = table.rows[0];
    auto at = [&](const char* column) { return cellText(row[static_cast<size_t>(table.columnIndex(column))]); };
    log("database : %s, %s, %s, %s, %s, %s, %s, %s, %s", at("id"), at("coin"), at("time"), at("recovery"),
        at("cleanup"), at("throught"), at("bomb"), at("chain"), at("cross"));
    for (const CounterColumn& c : kUserColumns) readCell(table, kUserTable, c.name, *c.value);
}

// The two switches are stored 0/1 and read as "non-zero"; the two flags kept
// only in the database are plain integers.
void readEquipmentRow(const SqlTable& table) {
    int32_t line = g_bUseSightLine ? 1 : 0, dscore = g_bUseDoubleScore ? 1 : 0;
    readCell(table, kEquipmentTable, "line", line);
    readCell(table, kEquipmentTable, "moresprite", g_bUseMoreSprite);
    readCell(table, kEquipmentTable, "dcoin", g_bUseBringBack);
    readCell(table, kEquipmentTable, "dscore", dscore);
    g_bUseSightLine = line != 0;
    g_bUseDoubleScore = dscore != 0;
}

// What the load needs to know of one table.
struct TableLayout {
    const char* name;
    const char* create;
    std::vector<const char*> columns;  // every column, id first
    std::string (*insert)();           // its row from the current values
    void (*readRow)(const SqlTable&);  // the first row into the variables
};

const TableLayout kUserLayout = {kUserTable, kCreateUserTable,
                               {"id", "coin", "time", "recovery", "cleanup", "throught", "bomb", "chain", "cross"},
                               userInsert, readUserRow};
const TableLayout kEquipmentLayout = {kEquipmentTable, kCreateEquipmentTable,
                                    {"id", "line", "moresprite", "dcoin", "dscore"}, equipmentInsert,
                                    readEquipmentRow};

// The saves write the row whose id is 0. A damaged file whose first row has
// another id (or NULL) would have every later save change nothing, so the row
// just read is given id 0 now. false: the claim failed or took no row (a page
// SQLite cannot see is damaged does that without an error), so saves of this
// table would change nothing either and the table is not saved in this run.
bool claimFirstRow(SqlConnection& db, const SqlTable& table, const char* name) {
    const SqlTable::Cell& id = table.rows[0][static_cast<size_t>(table.columnIndex("id"))];
    if (id && *id == "0") return true;
    log("database %s: the row read has id %s, not 0: it becomes row 0", name, cellText(id));
    if (runLogged(db, std::string("UPDATE ") + name + " SET id = 0 WHERE rowid = (SELECT rowid FROM " + name +
                          " LIMIT 1)",
                  "database update data error:%s") &&
        db.changes() > 0)
        return true;
    log("database %s: its row could not become row 0 (the file may be damaged): its values are read but not saved",
        name);
    return false;
}

// false: the select failed and the load stops; `ready` says whether the row is in memory.
bool readTable(SqlConnection& db, const TableLayout& layout, bool& ready) {
    SqlTable table;
    std::string error;
    if (!db.getTable(std::string("SELECT * FROM ") + layout.name, table, error)) {
        log("database select from table error: %s", error.c_str());
        return false;
    }
    // An empty result carries no column names either; a table that lacks columns
    // then fails its insert, which says so.
    if (table.rows.empty()) {
        ready = insertMissingRow(db, layout.name, layout.insert());
        return true;
    }
    if (!hasColumns(table, layout.name, layout.columns)) return true;
    layout.readRow(table);
    ready = claimFirstRow(db, table, layout.name);
    return true;
}

// One table of the load: checked, then read or created. false stops the load.
bool loadTable(SqlConnection& db, const TableLayout& layout, bool& ready) {
    switch (checkTable(db, layout.name)) {
        case TablePresence::UNKNOWN:
            return false;
        case TablePresence::PRESENT:
            return readTable(db, layout, ready);
        case TablePresence::ABSENT:
            ready = createTable(db, layout.name, layout.create, layout.insert());
            return true;
    }
    return false;
}

void updateUserRow(SqlConnection& db) {
    std::string sql = statement(
        "UPDATE T_UserData SET coin = %d, time = %d, recovery = %d, cleanup = %d, throught = %d, bomb = %d, "
        "chain = %d, cross = %d WHERE id = 0",
        g_iCoin, g_iProp_TimeStands, g_iProp_RecoveryForce, g_iProp_CleanUp, g_iProp_Through, g_iProp_Bomb,
        g_iProp_Chain, g_iProp_Cross);
    log("database update: %s", sql.c_str());
    if (runLogged(db, sql, "database update user data error:%s") && db.changes() == 0)
        log("database update of %s changed no row", kUserTable);
}

void updateEquipmentRow(SqlConnection& db, UserDataSaver saver) {
    std::string sql = statement("UPDATE T_EquipmentData SET line = %d, moresprite = %d, dcoin = %d, dscore = %d WHERE id = %d",
                                g_bUseSightLine ? 1 : 0, g_bUseMoreSprite, g_bUseBringBack,
                                g_bUseDoubleScore ? 1 : 0, 0);
    log("database update: %s", sql.c_str());
    const char* errorFormat =
        saver == USERDATA_SAVE_BACKGROUND ? "database insert data error:%s" : "database update data error:%s";
    if (runLogged(db, sql, errorFormat) && db.changes() == 0)
        log("database update of %s changed no row", kEquipmentTable);
}

}  // namespace

namespace {

Snapshot snapshot() {
    Snapshot s;
    for (size_t i = 0; i < 8; ++i) s.counters[i] = *kUserColumns[i].value;
    s.equipment[0] = g_bUseSightLine ? 1 : 0;
    s.equipment[1] = g_bUseMoreSprite;
    s.equipment[2] = g_bUseBringBack;
    s.equipment[3] = g_bUseDoubleScore ? 1 : 0;
    return s;
}

// The stored values just read, with what this run did since `before` on top:
// coins earned and props used while the file was locked are not lost, and the
// player's stored stock is not replaced by the start-up values. A table that
// was not read keeps the values of `now`.
void carryOver(const Snapshot& before, const Snapshot& now, bool userRead, bool equipmentRead) {
    const Snapshot stored = snapshot();
    for (size_t i = 0; i < 8; ++i) {
        int64_t v = userRead ? int64_t(stored.counters[i]) + now.counters[i] - before.counters[i] : now.counters[i];
        *kUserColumns[i].value = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)));
    }
    int32_t flags[4];
    for (size_t i = 0; i < 4; ++i)
        flags[i] = !equipmentRead || now.equipment[i] != before.equipment[i] ? now.equipment[i] : stored.equipment[i];
    g_bUseSightLine = flags[0] != 0;
    g_bUseMoreSprite = flags[1];
    g_bUseBringBack = flags[2];
    g_bUseDoubleScore = flags[3] != 0;
}

enum class DbHealth { GOOD, DAMAGED, LOCKED };

int firstCell(void* out, int columns, char** values, char**) {
    std::string& text = *static_cast<std::string*>(out);
    if (text.empty() && columns > 0 && values && values[0]) text = values[0];
    return 0;
}

// SQLite's own check of the file, cheap for a database of two rows. A check
// that fails for another reason leaves the reading of the tables to tell.
DbHealth checkHealth(SqlConnection& db, std::string& why) {
    std::string result;
    if (!db.exec("PRAGMA quick_check", why, firstCell, &result)) {
        switch (db.lastFailure()) {
            case SqlConnection::Failure::DAMAGED: return DbHealth::DAMAGED;
            case SqlConnection::Failure::BUSY: return DbHealth::LOCKED;
            default: return DbHealth::GOOD;
        }
    }
    if (result == "ok") return DbHealth::GOOD;
    why = "integrity check: " + result;
    return DbHealth::DAMAGED;
}

// Both tables read or created inside one transaction: a first run's two tables
// and rows come into being together, and a process killed between them leaves
// no database with one table only.
bool loadTables(SqlConnection& db, LoadState& state) {
    runLogged(db, "BEGIN", "database begin error:%s");
    bool read = loadTable(db, kUserLayout, state.userRow) && loadTable(db, kEquipmentLayout, state.equipmentRow);
    runLogged(db, "COMMIT", "database commit error:%s");
    return read && state.userRow && state.equipmentRow;
}

// A damaged file (and its journal, which would roll a new file back into the
// old damage) is kept aside; a fresh database then takes the current values.
bool setAsideDamaged(const std::string& path, const std::string& why) {
    std::string journal = path + "-journal";
    if (engine::pathExists(journal) && engine::keepUnreadableFile(journal, "journal of a damaged database").empty())
        return false;
    return !engine::keepUnreadableFile(path, "damaged (" + why + "); a new one is made from the current values")
                .empty();
}

}  // namespace

bool loadUserData() {
    LoadState& state = loadState();
    const bool retrying = state.retry;
    const Snapshot baseline = state.baseline;
    state = LoadState();
    std::string path = databasePath();
    log("database database path:%s", path.c_str());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SqlConnection db(path);
        if (!db.isOpen()) {
            log("database open error:%s", db.openError().c_str());
            return false;
        }
        state.path = path;
        std::string why;
        switch (checkHealth(db, why)) {
            case DbHealth::GOOD:
                return loadTables(db, state);
            case DbHealth::LOCKED:
                // Nothing read: saving the start-up values would replace the stored ones.
                log("database %s cannot be read now (%s): it is read again at the next save", path.c_str(),
                    why.c_str());
                state.retry = true;
                state.baseline = retrying ? baseline : snapshot();
                return false;
            case DbHealth::DAMAGED:
                break;
        }
        if (attempt > 0 || !setAsideDamaged(path, why)) return false;
        // The connection closes here, before a fresh file takes the old one's name.
    }
    return false;
}

bool saveUserData(UserDataSaver saver) {
    std::string path = databasePath();
    log("database database path:%s", path.c_str());
    // A database that was locked at the load is read now, with this run's
    // changes carried onto what it holds.
    if (loadState().retry && loadState().path == path) {
        const Snapshot before = loadState().baseline, now = snapshot();
        loadUserData();
        const LoadState& read = loadState();
        carryOver(before, now, read.userRow, read.equipmentRow);
        if (read.retry) return false;
        log("database %s read at last: this run's changes are carried onto its values", path.c_str());
    }
    // Nothing read means nothing to keep: the file is not even opened (which would
    // leave an empty one behind), and quitting loses nothing a save could keep.
    const LoadState& state = loadState();
    bool user = state.userRow && state.path == path, equipment = state.equipmentRow && state.path == path;
    if (!user && !equipment) {
        log("database save skipped: nothing was read from %s in this run", path.c_str());
        return true;
    }
    SqlConnection db(path);
    if (!db.isOpen()) {
        log("database open error:%s", db.openError().c_str());
        return false;
    }
    // Both rows change together or not at all: a process killed mid-save leaves
    // the previous save whole (SQLite's journal rolls the rest back).
    runLogged(db, "BEGIN", "database begin error:%s");
    if (user) updateUserRow(db);
    else log("database %s not saved: its row was not read in this run", kUserTable);
    if (equipment) updateEquipmentRow(db, saver);
    else log("database %s not saved: its row was not read in this run", kEquipmentTable);
    runLogged(db, "COMMIT", "database commit error:%s");
    if (saver == USERDATA_SAVE_BACKGROUND) log("database save data");
    return true;
}

UserDataSaveOnChange::UserDataSaveOnChange() {
    const Snapshot s = snapshot();
    std::copy(std::begin(s.counters), std::end(s.counters), std::begin(m_arrBefore));
}

UserDataSaveOnChange::~UserDataSaveOnChange() {
    const Snapshot s = snapshot();
    if (!std::equal(std::begin(s.counters), std::end(s.counters), std::begin(m_arrBefore)))
        saveUserData(USERDATA_SAVE_CHANGE);
}

void resetUserDataState() { loadState() = LoadState(); }
