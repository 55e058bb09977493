// The user database on its own: the first run's tables and rows, values saved and
// read back across a restart with the log texts of each saver, and broken
// databases (no row, NULL cells, missing columns, unreadable tables, a file that
// is no database, a locked file) that must never cost the player a stored value.
#include <sys/stat.h>
#include <functional>
#include "engine/Log.h"
#include "test_userdata_support.h"

using namespace userdatatest;
using engine::LogCapture;

namespace {

const std::vector<std::string> kFirstUserRow = {"0|9999|1|1|1|1|1|1|1"};
const std::vector<std::string> kFirstEquipmentRow = {"0|0|1|1|0"};

TEST_F(UserDataTest, FirstRunCreatesBothTablesWithTheStartUpValues) {
    LogCapture logs;
    EXPECT_TRUE(loadUserData());
    EXPECT_EQ(userRows(db), kFirstUserRow);
    EXPECT_EQ(equipmentRows(db), kFirstEquipmentRow);
    // The statements as they stand: id stays a plain column, not a key.
    EXPECT_EQ(rowsOf(db, "SELECT sql FROM sqlite_master ORDER BY name"),
              (std::vector<std::string>{
                  "CREATE TABLE T_EquipmentData (id INTEGER PRIMERY KEY,line INTEGER, moresprite INTEGER, "
                  "dcoin INTEGER, dscore INTEGER)",
                  "CREATE TABLE T_UserData (id INTEGER PRIMERY KEY, coin INTEGER,time INTEGER, recovery INTEGER, "
                  "cleanup INTEGER, throught INTEGER, bomb INTEGER, chain INTEGER, cross INTEGER)"}));
    for (const char* line : {"database database path:", "database create new database T_UserData",
                             "database insert INSERT INTO T_UserData VALUES(0, 9999, 1, 1, 1, 1, 1, 1, 1)",
                             "database create new database T_EquipmentData",
                             "database insert INSERT INTO T_EquipmentData VALUES(0, 0, 1, 1, 0)"})
        EXPECT_TRUE(logs.contains(line)) << line;
    EXPECT_TRUE(logs.contains("database database path:" + db));

    // The next run reads the rows instead of creating them again.
    restart();
    logs.clear();
    EXPECT_TRUE(loadUserData());
    EXPECT_TRUE(logs.contains("database : 0, 9999, 1, 1, 1, 1, 1, 1, 1"));
    EXPECT_FALSE(logs.contains("create new database"));
    EXPECT_EQ(userRows(db), kFirstUserRow);
}

TEST_F(UserDataTest, SavedValuesComeBackAfterARestart) {
    ASSERT_TRUE(loadUserData());
    g_iCoin = 12345;
    int32_t* props[] = {&g_iProp_TimeStands, &g_iProp_RecoveryForce, &g_iProp_CleanUp, &g_iProp_Through,
                        &g_iProp_Bomb,       &g_iProp_Chain,         &g_iProp_Cross};
    for (int i = 0; i < 7; ++i) *props[i] = i + 2;
    g_bUseSightLine = true;
    g_bUseMoreSprite = 0;
    g_bUseBringBack = 7;
    g_bUseDoubleScore = true;
    LogCapture logs;
    EXPECT_TRUE(saveUserData(USERDATA_SAVE_BACKGROUND));
    EXPECT_TRUE(logs.contains("database update: UPDATE T_UserData SET coin = 12345, time = 2, recovery = 3, "
                              "cleanup = 4, throught = 5, bomb = 6, chain = 7, cross = 8 WHERE id = 0"));
    EXPECT_TRUE(logs.contains(
        "database update: UPDATE T_EquipmentData SET line = 1, moresprite = 0, dcoin = 7, dscore = 1 WHERE id = 0"));
    EXPECT_TRUE(logs.contains("database save data"));

    restart();
    ASSERT_TRUE(loadUserData());
    EXPECT_EQ(g_iCoin, 12345);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(*props[i], i + 2) << "prop " << i;
    EXPECT_TRUE(g_bUseSightLine);
    EXPECT_EQ(g_bUseMoreSprite, 0);
    EXPECT_EQ(g_bUseBringBack, 7);
    EXPECT_TRUE(g_bUseDoubleScore);
    EXPECT_EQ(userRows(db).size(), 1u);
    EXPECT_EQ(equipmentRows(db).size(), 1u);

    // A switch stored as 5 is on, and goes back as 1.
    runSql(db, "UPDATE T_EquipmentData SET line = 5, dscore = 0");
    restart();
    ASSERT_TRUE(loadUserData());
    EXPECT_TRUE(g_bUseSightLine);
    EXPECT_FALSE(g_bUseDoubleScore);
    EXPECT_TRUE(saveUserData(USERDATA_SAVE_EXIT));
    EXPECT_EQ(equipmentRows(db), (std::vector<std::string>{"0|1|0|7|0"}));
}

TEST_F(UserDataTest, EachSaverReportsItsOwnUpdateErrors) {
    struct Case {
        UserDataSaver saver;
        const char* equipmentError;
        bool savedLine;
    } cases[] = {
        {USERDATA_SAVE_BACKGROUND, "database insert data error:no such table: T_EquipmentData", true},
        {USERDATA_SAVE_EXIT, "database update data error:no such table: T_EquipmentData", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saver);
        restart();
        std::remove(db.c_str());
        ASSERT_TRUE(loadUserData());
        // Both tables gone behind the game's back: each update fails on its own and
        // the save still runs to its end.
        runSql(db, "DROP TABLE T_UserData; DROP TABLE T_EquipmentData;");
        LogCapture logs;
        EXPECT_TRUE(saveUserData(c.saver));
        EXPECT_TRUE(logs.contains("database update user data error:no such table: T_UserData"));
        EXPECT_TRUE(logs.contains(c.equipmentError));
        EXPECT_EQ(logs.contains("database save data"), c.savedLine);
    }
}

TEST_F(UserDataTest, ASaveWritesOnlyWhatThisRunReadFromThatFile) {
    // A good row from an earlier run, and a process that never loaded it: its
    // start-up values must not replace the stored ones.
    runSql(db, std::string(kCreateBoth) +
                   "INSERT INTO T_UserData VALUES(0, 500, 2, 2, 2, 2, 2, 2, 2);"
                   "INSERT INTO T_EquipmentData VALUES(0, 1, 1, 1, 1);");
    LogCapture logs;
    EXPECT_TRUE(saveUserData(USERDATA_SAVE_EXIT)) << "nothing to save is no reason to keep the player in";
    EXPECT_TRUE(logs.contains("database save skipped"));
    EXPECT_EQ(userRows(db), (std::vector<std::string>{"0|500|2|2|2|2|2|2|2"}));
    EXPECT_EQ(equipmentRows(db), (std::vector<std::string>{"0|1|1|1|1"}));

    // Loaded from one directory, saving into another: the other file is not ours.
    std::string other = gametest::makeTempDir();
    engine::FileUtils::getInstance()->setWritablePath(other);
    ASSERT_TRUE(loadUserData());
    g_iCoin = 1;
    engine::FileUtils::getInstance()->setWritablePath(dir);
    EXPECT_TRUE(saveUserData(USERDATA_SAVE_BACKGROUND));
    EXPECT_EQ(userRows(db), (std::vector<std::string>{"0|500|2|2|2|2|2|2|2"}));
    std::system(("rm -rf '" + other + "'").c_str());
}

TEST_F(UserDataTest, ASaveThatCannotOpenTheDatabaseSaysSo) {
    ASSERT_TRUE(loadUserData());
    std::remove(db.c_str());
    mkdir(db.c_str(), 0755);
    engine::LogCapture logs;
    EXPECT_FALSE(saveUserData(USERDATA_SAVE_EXIT)) << "the exit confirmation must not end the game";
    EXPECT_TRUE(logs.contains("database open error:unable to open database file"));
    EXPECT_FALSE(logs.contains("database update:"));
}

// A broken database, what the load makes of it, and what a save after it stores.
struct BrokenCase {
    const char* name;
    // Builds the file; may return a call that runs right after the load (a lock to let go).
    std::function<std::function<void()>(const std::string& db)> make;
    bool loads;
    std::vector<std::string> logLines;     // by the end of the save
    std::vector<std::string> absentLines;  // what the load must not have tried
    int32_t coinAfterLoad;
    bool sightLineAfterLoad;
    // After the load the player earns coins (g_iCoin = 4242) and the game saves.
    bool saveResult;
    std::vector<std::string> userAfterSave, equipmentAfterSave;
};

std::function<std::function<void()>(const std::string&)> script(const std::string& sql) {
    return [sql](const std::string& db) -> std::function<void()> {
        runSql(db, sql);
        return nullptr;
    };
}

const std::string kGoodEquipment =
    "CREATE TABLE T_EquipmentData (id INTEGER PRIMERY KEY,line INTEGER, moresprite INTEGER, dcoin INTEGER, "
    "dscore INTEGER); INSERT INTO T_EquipmentData VALUES(0, 1, 1, 1, 0);";
const std::string kGoodUser =
    "CREATE TABLE T_UserData (id INTEGER PRIMERY KEY, coin INTEGER,time INTEGER, recovery INTEGER, "
    "cleanup INTEGER, throught INTEGER, bomb INTEGER, chain INTEGER, cross INTEGER);"
    "INSERT INTO T_UserData VALUES(0, 500, 2, 2, 2, 2, 2, 2, 2);";

std::vector<BrokenCase> brokenCases() {
    return {
        {"tables created, rows never inserted", script(kCreateBoth), true,
         {"database T_UserData has no row, insert INSERT INTO T_UserData VALUES(0, 9999, 1, 1, 1, 1, 1, 1, 1)",
          "database T_EquipmentData has no row, insert INSERT INTO T_EquipmentData VALUES(0, 0, 1, 1, 0)"},
         {}, 9999, false, true, {"0|10099|1|1|1|1|1|1|1"}, {"0|0|1|1|0"}},
        {"only the user table", script(kGoodUser), true,
         {"database : 0, 500, 2, 2, 2, 2, 2, 2, 2", "database create new database T_EquipmentData"},
         {}, 500, false, true, {"0|600|2|2|2|2|2|2|2"}, {"0|0|1|1|0"}},
        {"NULL and garbage cells",
         script(std::string(kCreateBoth) +
                "INSERT INTO T_UserData VALUES(0, NULL, 2, 'lots', 4, 5, 6, 99999999999, 8);"
                "INSERT INTO T_EquipmentData VALUES(0, NULL, 3, NULL, 1);"),
         true,
         {"database : 0, NULL, 2, lots, 4, 5, 6, 99999999999, 8", "database T_UserData.coin is NULL, keeping 9999",
          "database T_UserData.recovery holds \"lots\", not a whole number, keeping 1",
          "database T_UserData.chain holds \"99999999999\", not a whole number, keeping 1",
          "database T_EquipmentData.line is NULL, keeping 0"},
         {}, 9999, false, true, {"0|10099|2|1|4|5|6|1|8"}, {"0|0|3|1|1"}},
        {"rows whose id is not 0",
         script(std::string(kCreateBoth) + "INSERT INTO T_UserData VALUES(NULL, 500, 2, 2, 2, 2, 2, 2, 2);"
                "INSERT INTO T_EquipmentData VALUES(3, 1, 1, 1, 0);"),
         true,
         {"database T_UserData: the row read has id NULL, not 0: it becomes row 0",
          "database T_EquipmentData: the row read has id 3, not 0: it becomes row 0"},
         {"insert INSERT"}, 500, true, true, {"0|600|2|2|2|2|2|2|2"}, {"0|1|1|1|0"}},
        {"first row that takes no update",
         // A damaged page can read and still take no write without any error;
         // a trigger that drops the update of that row does the same.
         script(std::string(kCreateBoth) + "INSERT INTO T_UserData VALUES(NULL, 500, 2, 2, 2, 2, 2, 2, 2);" +
                "INSERT INTO T_EquipmentData VALUES(0, 1, 1, 1, 0);"
                "CREATE TRIGGER t_stuck BEFORE UPDATE ON T_UserData WHEN OLD.id IS NULL BEGIN SELECT RAISE(IGNORE); END;"),
         false,
         {"database T_UserData: the row read has id NULL, not 0: it becomes row 0",
          "database T_UserData: its row could not become row 0 (the file may be damaged): its values are read but "
          "not saved"},
         {"insert INSERT"}, 500, true, true, {"NULL|500|2|2|2|2|2|2|2"}, {"0|1|1|1|0"}},
        {"user table short of columns",
         script("CREATE TABLE T_UserData (id INTEGER, coin INTEGER); INSERT INTO T_UserData VALUES(0, 500);" +
                kGoodEquipment),
         false, {"database T_UserData has no column time"}, {"insert INSERT"}, 9999, true, true, {"0|500"},
         {"0|1|1|1|0"}},
        {"equipment table unreadable",
         // A computed column whose value overflows: every select of the row fails.
         script(kGoodUser + kGoodEquipment +
                "ALTER TABLE T_EquipmentData ADD COLUMN bad INTEGER AS (abs(-9223372036854775807 - 1));"),
         false, {"database select from table error: integer overflow"}, {"T_EquipmentData has no row"}, 500, false,
         true,
         {"0|600|2|2|2|2|2|2|2"}, {"error: integer overflow"}},
        // Kept aside under a name of its own; a fresh file takes the current values.
        {"not a database",
         [](const std::string& db) -> std::function<void()> {
             gametest::writeFile(db, std::string(4096, 'x'));
             return nullptr;
         },
         true, {"damaged (file is not a database); a new one is made from the current values; kept as ",
                "database create new database T_UserData"}, {},
         9999, false, true,
         {"0|10099|1|1|1|1|1|1|1"}, {"0|0|1|1|0"}},
        {"a directory in its place",
         [](const std::string& db) -> std::function<void()> {
             mkdir(db.c_str(), 0755);
             return nullptr;
         },
         false, {"database open error:unable to open database file"}, {"database check"}, 9999, false, true,
         {"error: cannot open"}, {"error: cannot open"}},
        {"locked by another writer during the load",
         [](const std::string& db) -> std::function<void()> {
             runSql(db, kGoodUser + kGoodEquipment);
             sqlite3* holder = nullptr;
             sqlite3_open(db.c_str(), &holder);
             sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
             return [holder] {
                 sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
                 sqlite3_close(holder);
             };
         },
         // Nothing is created or inserted while it is locked; the save reads it
         // again once the lock is gone and adds this run's coins to the stored ones.
         false, {"database is locked): it is read again at the next save", "read at last"}, {"create new", "insert INSERT"},
         9999, false, true,
         {"0|600|2|2|2|2|2|2|2"}, {"0|1|1|1|0"}},
    };
}

TEST_F(UserDataTest, BrokenDatabasesNeverCostAStoredValue) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.name);
        restart();
        std::system(("rm -rf '" + db + "'").c_str());
        std::function<void()> afterLoad = c.make(db);
        LogCapture logs;
        EXPECT_EQ(loadUserData(), c.loads);
        if (afterLoad) afterLoad();
        for (const std::string& line : c.absentLines) EXPECT_FALSE(logs.contains(line)) << line;
        EXPECT_EQ(g_iCoin, c.coinAfterLoad);
        EXPECT_EQ(g_bUseSightLine, c.sightLineAfterLoad);
        EXPECT_EQ(openHandlesTo(db), 0) << "the load left the database open";

        g_iCoin += 100;
        EXPECT_EQ(saveUserData(USERDATA_SAVE_BACKGROUND), c.saveResult);
        EXPECT_EQ(openHandlesTo(db), 0) << "the save left the database open";
        EXPECT_EQ(userRows(db), c.userAfterSave);
        EXPECT_EQ(equipmentRows(db), c.equipmentAfterSave);
        for (const std::string& line : c.logLines) EXPECT_TRUE(logs.contains(line)) << line;
    }
}

}  // namespace
