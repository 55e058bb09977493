// The user database across restarts of the real executable: the first run creates
// it, a later run reads what is stored and writes it back when it goes to the
// background at its end, and a run killed with SIGKILL before its save leaves
// every value of the save before it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include "HostTestUtil.h"

namespace {

std::string command(const std::string& args) {
    return "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec '" + binary() + "' " + args;
}

using Result = CommandResult;

Result run(const std::string& args) { return runShell(command(args)); }

// Rows of a query as "a|b|c"; "error: ..." when it fails.
std::vector<std::string> rowsOf(const std::string& path, const std::string& query) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"error: cannot open " + path};
    }
    auto collect = [](void* rows, int n, char** values, char**) {
        std::string row;
        for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(rows)->push_back(row);
        return 0;
    };
    char* message = nullptr;
    if (sqlite3_exec(db, query.c_str(), collect, &out, &message) != SQLITE_OK)
        out.push_back(std::string("error: ") + (message ? message : "?"));
    sqlite3_free(message);
    sqlite3_close(db);
    return out;
}

class UserDataCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(binary().c_str(), X_OK) != 0) GTEST_SKIP() << binary() << " is not built";
        // The logo scene is where a run reads the database; a build without it
        // opens the gameplay scene first and reads nothing, by design.
        if (run("--headless --frames 1 --scene logo --data-dir " + dir / "probe").has("no scene \"logo\""))
            GTEST_SKIP() << "this build has no logo scene, which reads the user database at start-up";
        data = dir / "data";
        db = data + "/UserData.db";
    }
    // A run from the first scene, ending (as every headless run does) with a trip
    // to the background, which saves.
    Result start(int frames = 30) {
        return run("--headless --frames " + std::to_string(frames) + " --data-dir " + data);
    }
    TempDir dir;
    std::string data, db;
};

TEST_F(UserDataCommandLine, FirstRunCreatesTheDatabaseAndTheNextReadsIt) {
    Result first = start();
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_TRUE(first.has("database database path:" + db)) << first.output;
    EXPECT_TRUE(first.has("database create new database T_UserData"));
    EXPECT_TRUE(first.has("database create new database T_EquipmentData"));
    EXPECT_TRUE(first.has("database save data"));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM T_UserData"), (std::vector<std::string>{"0|9999|1|1|1|1|1|1|1"}));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM T_EquipmentData"), (std::vector<std::string>{"0|0|1|1|0"}));

    // What an earlier run saved: coins earned, a bomb used, the sight line stored as 5.
    ASSERT_TRUE(rowsOf(db, "UPDATE T_UserData SET coin = 4321, bomb = 0; UPDATE T_EquipmentData SET line = 5").empty());
    Result second = start();
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_FALSE(second.has("create new database")) << second.output;
    EXPECT_TRUE(second.has("database : 0, 4321, 1, 1, 1, 1, 0, 1, 1")) << second.output;
    EXPECT_TRUE(second.has("database update: UPDATE T_UserData SET coin = 4321, time = 1, recovery = 1, cleanup = 1, "
                           "throught = 1, bomb = 0, chain = 1, cross = 1 WHERE id = 0"))
        << second.output;
    EXPECT_TRUE(second.has("database update: UPDATE T_EquipmentData SET line = 1, moresprite = 1, dcoin = 1, "
                           "dscore = 0 WHERE id = 0"));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM T_UserData"), (std::vector<std::string>{"0|4321|1|1|1|1|0|1|1"}));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM T_EquipmentData"), (std::vector<std::string>{"0|1|1|1|0"}));
}

TEST_F(UserDataCommandLine, ARunKilledBeforeItsSaveLeavesTheSaveBeforeIt) {
    ASSERT_EQ(start().code, 0);
    ASSERT_TRUE(rowsOf(db, "UPDATE T_UserData SET coin = 4321, chain = 3").empty());
    ASSERT_EQ(start().code, 0);  // the first of the two saves

    // The second run reads the file and is killed the moment it says so, long
    // before its own save (frames run unpaced, so no sleep may come in between).
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        std::string cmd = command("--headless --frames 100000000 --data-dir " + data);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string output;
    bool read = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!read && std::chrono::steady_clock::now() < deadline) {
        pollfd pfd = {fds[0], POLLIN, 0};
        if (poll(&pfd, 1, 100) <= 0) continue;
        char buf[4096];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<size_t>(n));
        read = output.find("database : 0, 4321") != std::string::npos;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(read) << output;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    Result after = start();
    ASSERT_EQ(after.code, 0) << after.output;
    EXPECT_TRUE(after.has("database : 0, 4321, 1, 1, 1, 1, 1, 3, 1")) << after.output;
    EXPECT_EQ(rowsOf(db, "SELECT * FROM T_UserData"), (std::vector<std::string>{"0|4321|1|1|1|1|1|3|1"}));
}

}  // namespace
