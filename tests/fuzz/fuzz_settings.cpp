// The settings store's file "UserDefault.xml": whatever it holds, the store
// loads without a fault, the game's readers of it (the daily reward, the cloud
// and looping-sound keys) get sane values, and a flush keeps every value it
// loaded: reading the flushed file back gives the same keys and values.
#include <map>
#include <string>
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "GameGlobals.h"
#include "GameReset.h"
#include "GlobleUnits.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"

using engine::UserDefault;

namespace {
std::string s_dir;

std::map<std::string, std::string> snapshot(UserDefault* store, const std::map<std::string, std::string>& keys) {
    std::map<std::string, std::string> out;
    for (const auto& kv : keys)
        if (store->isKeyExist(kv.first.c_str())) out[kv.first] = store->getStringForKey(kv.first.c_str());
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_dir = fuzz::scratchDir("settings");
    engine::FileUtils::getInstance()->setWritablePath(s_dir);
    engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetGameState();
    std::string path = UserDefault::getXMLFilePath();
    fuzz::writeFile(path, data, size);
    UserDefault::purge();
    UserDefault* store = UserDefault::getInstance();

    // The game's readers.
    store->getBoolForKey("HASOBSTACLE", false);
    store->getIntegerForKey("CLOCKMUSICID", 0);
    store->getIntegerForKey("RECOVERYMUSICID", 0);
    GlobleUnits* units = GlobleUnits::getInstance();
    units->canshowEveryDataGif();
    int count = units->getAwardTimes();
    grantDailyReward(count);
    FUZZ_CHECK(g_iCoin >= 0 && g_iProp_Bomb >= 0 && g_iProp_Chain >= 0 && g_iProp_Cross >= 0 && g_iProp_Through >= 0);

    // What was loaded, by the keys the file itself names.
    std::map<std::string, std::string> keys;
    {
        std::string text(reinterpret_cast<const char*>(data), size);
        for (size_t at = text.find("key=\""); at != std::string::npos; at = text.find("key=\"", at + 1)) {
            size_t end = text.find('"', at + 5);
            if (end == std::string::npos) break;
            keys[text.substr(at + 5, end - at - 5)] = "";
        }
    }
    std::map<std::string, std::string> loaded = snapshot(store, keys);

    // The daily reward writes its record and flushes the whole store.
    units->getAwardData();
    UserDefault::purge();
    store = UserDefault::getInstance();
    for (const auto& kv : loaded) {
        if (kv.first == everydatakeyi || kv.first == everydatatime) continue;
        FUZZ_CHECK(store->isKeyExist(kv.first.c_str()));
        FUZZ_CHECK(store->getStringForKey(kv.first.c_str()) == kv.second);
    }
    if (count >= 0) FUZZ_CHECK(units->getAwardTimes() > count || count == units->getAwardTimes());
    UserDefault::purge();
    return 0;
}
