// The user database "UserData.db": whatever bytes the file holds (a damaged
// page, tables with missing or extra columns, NULL and text cells, no row,
// many rows), the load, a save on the trip to the background and the load of
// the next start run without a fault; and a file that the first load read in
// full and that took the save without an SQLite error gives the next start what
// the save wrote. (A damaged page may read but refuse every write: the save
// then says so, and that file is only held to running without a fault.)
#include <string>
#include <cstdio>
#include <cstdlib>
#include "FuzzSupport.h"
#include "GameGlobals.h"
#include "GameReset.h"
#include "UserData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
std::string s_dir;
bool s_bSawError = false;  // an SQLite error was logged since the last clear
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* keep = std::getenv("BA_FUZZ_LOG");
    bool verbose = keep && std::string(keep) == "1";
    engine::setLogSink([verbose](const std::string& line) {
        if (line.find("error") != std::string::npos) s_bSawError = true;
        if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
    });
    s_dir = fuzz::scratchDir("userdb");
    engine::FileUtils::getInstance()->setWritablePath(s_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = s_dir + "UserData.db";
    for (const char* side : {"-journal", "-wal", "-shm"}) fuzz::removeFile(path + side);
    fuzz::writeFile(path, data, size);

    resetGameState();
    resetUserDataState();
    s_bSawError = false;
    bool loaded = loadUserData();
    // What play does between the two save moments.
    g_iCoin = g_iCoin > 0 ? g_iCoin - 1 : 1;
    g_iProp_Bomb = g_iProp_Bomb > 0 ? g_iProp_Bomb - 1 : 1;
    g_bUseSightLine = !g_bUseSightLine;
    FUZZ_CHECK(saveUserData(USERDATA_SAVE_BACKGROUND) || loaded == false);
    int coin = g_iCoin;
    bool line = g_bUseSightLine;
    bool wroteCleanly = !s_bSawError;

    // The next start.
    resetGameState();
    resetUserDataState();
    if (loadUserData() && loaded && wroteCleanly) {
        // A file the first load read in full keeps what the save wrote.
        FUZZ_CHECK(g_iCoin == coin);
        FUZZ_CHECK(g_bUseSightLine == line);
    }
    saveUserData(USERDATA_SAVE_EXIT);
    resetUserDataState();
    return 0;
}
