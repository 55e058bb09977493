// Helpers of the user database tests: a fresh writable directory per case, broken
// databases written straight through SQLite, rows read back as text, and a look
// at which files the process still holds open.
#pragma once
#include <gtest/gtest.h>
#include <dirent.h>
#include <sqlite3.h>
#include <unistd.h>
#include <climits>
#include <string>
#include <vector>
#include "GameGlobals.h"
#include "GameReset.h"
#include "UserData.h"
#include "engine/FileUtils.h"
#include "game_harness.h"

namespace userdatatest {

// Runs a script of statements on the database file; fails the test on an error.
inline void runSql(const std::string& path, const std::string& script) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    char* message = nullptr;
    int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
    std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error << "\n" << script;
}

// Every row of a query as "a|b|c" (NULL as "NULL"); "error: ..." when it fails.
inline std::vector<std::string> rowsOf(const std::string& path, const std::string& query) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    // Read-write without create: a connection that finds a hot journal must be able
    // to roll it back, and a missing file stays missing.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"error: cannot open"};
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        out.push_back(std::string("error: ") + sqlite3_errmsg(db));
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(row);
        }
        if (rc != SQLITE_DONE) out.push_back(std::string("error: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

inline std::vector<std::string> userRows(const std::string& path) { return rowsOf(path, "SELECT * FROM T_UserData"); }
inline std::vector<std::string> equipmentRows(const std::string& path) {
    return rowsOf(path, "SELECT * FROM T_EquipmentData");
}

// How many descriptors of this process point at the file or its journal.
inline int openHandlesTo(const std::string& path) {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        char target[PATH_MAX];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        ssize_t len = readlink(link.c_str(), target, sizeof target - 1);
        if (len <= 0) continue;
        std::string t(target, static_cast<size_t>(len));
        if (t.compare(0, path.size(), path) == 0) ++n;
    }
    closedir(d);
    return n;
}

// Each case starts as a new process would: start-up values, nothing loaded,
// and its own empty writable directory.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        dir = gametest::makeTempDir();
        engine::FileUtils::getInstance()->setWritablePath(dir);
        db = dir + "UserData.db";
    }
    void TearDown() override {
        reset();
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }
    // What a restart does to the process: values at load, nothing read yet.
    static void restart() {
        resetGameGlobals();
        resetUserDataState();
    }
    static void reset() { resetApplication(); }
    std::string dir, db;
};

// The tables exactly as the game creates them.
const char* const kCreateBoth =
    "CREATE TABLE T_UserData (id INTEGER PRIMERY KEY, coin INTEGER,time INTEGER, recovery INTEGER, "
    "cleanup INTEGER, throught INTEGER, bomb INTEGER, chain INTEGER, cross INTEGER);"
    "CREATE TABLE T_EquipmentData (id INTEGER PRIMERY KEY,line INTEGER, moresprite INTEGER, dcoin INTEGER, "
    "dscore INTEGER);";

}  // namespace userdatatest
