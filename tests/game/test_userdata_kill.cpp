// A process killed while it saves the user database loses nothing it had saved:
// a child saves again and again with a new value each time and is killed with
// SIGKILL at changing moments; the file must stay whole, with one row per table
// holding the last finished save or the one that was under way, never a mix.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include "engine/Log.h"
#include "test_userdata_support.h"

using namespace userdatatest;

namespace {

// Every stored value of save number n (the two switches are stored 0/1).
void setAll(int32_t n) {
    for (int32_t* v : {&g_iCoin, &g_iProp_TimeStands, &g_iProp_RecoveryForce, &g_iProp_CleanUp, &g_iProp_Through,
                       &g_iProp_Bomb, &g_iProp_Chain, &g_iProp_Cross, &g_bUseMoreSprite, &g_bUseBringBack})
        *v = n;
    g_bUseSightLine = n % 2;
    g_bUseDoubleScore = n % 2;
}

// The child: loads, then saves n = first, first + 1, ... and reports each
// finished save on the pipe. It never returns.
[[noreturn]] void saveForever(int reportFd, int32_t first) {
    engine::setLogSink([](const std::string&) {});
    if (!loadUserData()) _exit(3);
    for (int32_t n = first;; ++n) {
        setAll(n);
        if (!saveUserData(USERDATA_SAVE_BACKGROUND)) _exit(4);
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
    }
}

// The last save number the child reported before it died (first - 1 when none).
int32_t lastReported(int fd, int32_t first) {
    int32_t n = first - 1, v = 0;
    while (read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) n = v;
    return n;
}

TEST_F(UserDataTest, AKillDuringASaveLosesNothingAlreadySaved) {
    ASSERT_TRUE(loadUserData());  // the first run's rows
    // Save number 0 first: a child that a loaded machine kills before its first
    // save finishes leaves this row, which is what "nothing reported" expects.
    setAll(0);
    ASSERT_TRUE(saveUserData(USERDATA_SAVE_BACKGROUND));
    int32_t first = 1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            saveForever(fds[1], first);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(20000 + round * 7919 % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        int32_t saved = lastReported(fds[0], first);
        close(fds[0]);

        // The next run reads the file first, rolling back a save cut short.
        restart();
        ASSERT_TRUE(loadUserData());
        EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
        std::vector<std::string> user = userRows(db), equipment = equipmentRows(db);
        ASSERT_EQ(user.size(), 1u);
        ASSERT_EQ(equipment.size(), 1u);
        int32_t stored = std::atoi(user[0].c_str() + 2);
        // The save under way at the kill may have finished before the report did.
        EXPECT_TRUE(stored == saved || stored == saved + 1) << "reported " << saved << ", stored " << user[0];
        std::string s = std::to_string(stored), line = std::to_string(stored % 2);
        EXPECT_EQ(user[0], "0|" + s + "|" + s + "|" + s + "|" + s + "|" + s + "|" + s + "|" + s + "|" + s);
        EXPECT_EQ(equipment[0], "0|" + line + "|" + s + "|" + s + "|" + line) << "both tables are one save";
        EXPECT_EQ(g_iCoin, stored);
        first = stored + 1;
    }
    EXPECT_GT(first, 12) << "the children saved too little to show anything";
}

}  // namespace
