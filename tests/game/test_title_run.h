// Shared by the title screen's tests: the title scene in a headless host with a
// writable directory of its own and the calendar pinned to a chosen local day.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>
#include "GameGlobals.h"
#include "GameReset.h"
#include "MyMenu.h"
#include "StartLayer.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "headless/HeadlessHost.h"

namespace titletest {

// Noon of a local calendar day, so the zone the tests run in never moves the date.
inline time_t localNoon(int year, int month, int day) {
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

inline time_t& pinnedNow() {
    static time_t s_now = 0;
    return s_now;
}

inline std::string makeDataDir() {
    char tmpl[] = "/tmp/bubble-ark-title-XXXXXX";
    char* dir = mkdtemp(tmpl);
    return dir ? std::string(dir) + "/" : std::string("/tmp/");
}

// One process run of the game as far as the title screen cares: fresh globals
// and engine, the settings store read again from `dataDir`.
struct TitleRun {
    std::string dataDir;
    std::unique_ptr<HeadlessHost> host;
    StartLayer* layer = nullptr;
    std::vector<UserDataSaver> saves;  // every save the title screen asked for
    bool saveResult = true;
    std::function<void()> onSave;      // runs inside each save, before it returns

    // reward = false: the daily board is taken as already shown in this run.
    // open = false: the caller opens the title scene itself (after setting onSave).
    TitleRun(const std::string& dir, time_t now, bool reward = true, bool withGL = false, bool open = true)
        : dataDir(dir) {
        resetApplication();
        pinnedNow() = now;
        engine::setTimeOverride([] { return pinnedNow(); });
        StartLayer::setUserDataSaver([this](UserDataSaver saver) {
            saves.push_back(saver);
            if (onSave) onSave();
            return saveResult;
        });
        if (!reward) isFirstLogin = false;
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        options.withGL = withGL;
        host.reset(new HeadlessHost(options));
        if ((withGL && !host->hasGL()) || !open) return;
        openTitle();
    }

    ~TitleRun() {
        host.reset();
        StartLayer::setUserDataSaver(nullptr);
        engine::clearTimeOverride();
        resetApplication();
    }

    bool hasGL() const { return host && host->hasGL(); }

    // Opens (again) the title scene, as the logo or story selection would.
    void openTitle() {
        engine::Scene* scene = StartLayer::scene();
        layer = nullptr;
        for (engine::Node* child : scene->getChildren())
            if (StartLayer* start = dynamic_cast<StartLayer*>(child)) layer = start;
        ASSERT_NE(layer, nullptr);
        host->runScene(scene);
        host->step(1);
    }

    void tap(float x, float y) { drag(x, y, x, y); }
    void drag(float x0, float y0, float x1, float y1) {
        host->touchDown(x0, y0);
        host->step(1);
        host->touchMove(x1, y1);
        host->touchUp(x1, y1);
        host->step(1);
    }

    void seconds(float s) { host->step(static_cast<int>(std::lround(s * 60.f))); }

    engine::Node* node(int tag) const { return layer->getChildByTag(tag); }
    engine::NullAudioBackend* audio() const { return engine::AudioEngine::getInstance()->getNullBackend(); }
    engine::Node* running() const { return engine::Director::getInstance()->getRunningScene(); }
};

// Children of `parent` drawn from the picture file `file`.
inline int countPictures(engine::Node* parent, const std::string& file) {
    int count = 0;
    if (!parent) return 0;
    for (engine::Node* child : parent->getChildren()) {
        engine::Sprite* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || !sprite->getTexture()) continue;
        const std::string& path = sprite->getTexture()->getPath();
        if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0) ++count;
    }
    return count;
}

}  // namespace titletest
