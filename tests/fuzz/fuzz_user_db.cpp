// The user database "UserData.db": whatever bytes the file holds (a damaged
// page, tables with missing or extra columns, NULL and text cells, no row,
// many rows), the load, a save on the trip to the background and the load of
// the next start run without a fault and leave whole-number counters.
#include <string>
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "GameGlobals.h"
#include "GameReset.h"
#include "UserData.h"
#include "engine/FileUtils.h"

namespace {
std::string s_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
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
    bool loaded = loadUserData();
    // What play does between the two save moments.
    g_iCoin = g_iCoin > 0 ? g_iCoin - 1 : 1;
    g_iProp_Bomb = g_iProp_Bomb > 0 ? g_iProp_Bomb - 1 : 1;
    g_bUseSightLine = !g_bUseSightLine;
    FUZZ_CHECK(saveUserData(USERDATA_SAVE_BACKGROUND) || loaded == false);
    int coin = g_iCoin;
    bool line = g_bUseSightLine;

    // The next start.
    resetGameState();
    resetUserDataState();
    if (loadUserData() && loaded) {
        // A file the first load read in full keeps what the save wrote.
        FUZZ_CHECK(g_iCoin == coin);
        FUZZ_CHECK(g_bUseSightLine == line);
    }
    saveUserData(USERDATA_SAVE_EXIT);
    resetUserDataState();
    return 0;
}
