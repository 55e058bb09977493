// A level reaching the gameplay scene, in one of two forms chosen when the
// target is built: the shipped base64 asset (decoded into the writable
// directory, read, and set up as the board with its sprites and bodies), or
// the decoded copy already in the writable directory. Whatever the bytes, the
// scene is built and runs its first frames without a fault, and the board
// holds only cell codes in cells of the grid, with the ceiling row directly
// above the highest row the file named.
#include <dirent.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Base64.h"
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LevelCopy.h"
#include "LevelCopyRecord.h"
#include "XmlManager.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "headless/HeadlessHost.h"

namespace {
std::string s_assets;  // an asset tree of this process: the shipped one, with a level folder of its own
std::string s_data;
HeadlessHost* s_host = nullptr;

const char* const kLevelName = "Forest_1.xml";

// Every entry of the shipped tree is linked, except the level folder.
void makeAssetTree() {
    std::string root = fuzz::scratchDir("assets");
    s_assets = root + "assets/";
    mkdir(s_assets.c_str(), 0755);
    DIR* dir = opendir(BA_FUZZ_ASSETS);
    FUZZ_CHECK(dir != nullptr);
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || name == "LevelData") continue;
        FUZZ_CHECK(symlink((std::string(BA_FUZZ_ASSETS) + "/" + name).c_str(), (s_assets + name).c_str()) == 0);
    }
    closedir(dir);
    mkdir((s_assets + "LevelData").c_str(), 0755);
    mkdir((s_assets + "LevelData/Forest").c_str(), 0755);
}

bool validCode(int code) { return isLevelCellCode(code) || code == CELL_ANCHOR; }

void checkBoard(const GameLayer* layer) {
    int maxRow = layer->getMaxRow();
    FUZZ_CHECK(maxRow >= -1 && maxRow <= BOARD_ROWS - 2);
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const std::vector<int>& codes = layer->bubbleAt(r, c).vecFlag;
            if (!codes.empty()) FUZZ_CHECK(isBoardCell(r, c) || (r == maxRow + 1));
            for (int code : codes) FUZZ_CHECK(validCode(code));
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    makeAssetTree();
    s_data = fuzz::scratchDir("data");
    engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
    HeadlessOptions options;
    options.assetsDir = s_assets;
    options.dataDir = s_data;
    s_host = new HeadlessHost(options);
    loadGameSheets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string copy = s_data + kLevelName;
    std::string record = copy + kLevelCopyRecordSuffix;
#ifdef FUZZ_LEVEL_DECODED
    // The copy in the writable directory, recorded as made from the shipped file
    // so the game reads it as it stands.
    static const std::string shipped = "PExldmVsLz4=";  // any shipped bytes will do
    fuzz::writeFile(s_assets + "LevelData/Forest/" + kLevelName, shipped);
    fuzz::writeFile(copy, data, size);
    fuzz::writeFile(record, formatLevelCopyRecord(shipped));
#else
    fuzz::removeFile(copy);
    fuzz::removeFile(record);
    fuzz::writeFile(s_assets + "LevelData/Forest/" + kLevelName, data, size);
#endif
    g_bAllowedVoice = false;
    g_bAllowedMusic = false;
    engine::srand(1);
    XmlManager::shareXmlManager()->m_iCurStory = 1;
    XmlManager::shareXmlManager()->m_iCurLevel = 1;
    engine::Scene* scene = GameLayer::scene(e_GamePattern_Story);
    GameLayer* layer = GameLayer::findIn(scene);
    FUZZ_CHECK(layer != nullptr);
    checkBoard(layer);
    s_host->runScene(scene);
    s_host->step(3);
    // The scene goes, and with it every sprite and body of the board.
    s_host->runScene(engine::Scene::create());
    s_host->step(1);
    return 0;
}

#ifndef FUZZ_LEVEL_DECODED
// Byte changes to base64 text rarely make XML that reads further than the
// first tag, so most mutations change the decoded XML and encode it again; one
// in four changes the text itself (bad characters, lengths, padding).
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::string xml = base64Decode(data, static_cast<int>(size));
    size_t room = maxSize / 4 * 3;
    if (room == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<uint8_t> buf(xml.begin(), xml.end());
    if (buf.size() > room) buf.resize(room);
    size_t used = buf.size();
    buf.resize(room);
    used = LLVMFuzzerMutate(buf.data(), used, room);
    std::string text = base64Encode(std::string(buf.begin(), buf.begin() + static_cast<long>(used)));
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
#endif
