// A stage for the two selection screens: a fresh writable directory holding the
// progress files the test writes, a headless host, and the screen opened on it.
// Touches are real; swipes move the finger in steps as a hand would.
#pragma once
#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "GameGlobals.h"
#include "GameReset.h"
#include "StartLayer.h"
#include "XmlManager.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "headless/HeadlessHost.h"

namespace seltest {

struct StoryRow {
    bool locked;
    int stars;
};

// "storyConfig.xml" with one story per row, pictures story_*_<n>.png.
inline std::string storyConfig(const std::vector<StoryRow>& rows) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Stories>\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        xml << "    <Story>\n        <TitleImage>story_title_" << n << ".png</TitleImage>\n"
            << "        <OpenImage>story_open_" << n << ".png</OpenImage>\n"
            << "        <LockImage>story_lock_" << n << ".png</LockImage>\n"
            << "        <Locked>" << (rows[i].locked ? 1 : 0) << "</Locked>\n"
            << "        <Stars>" << rows[i].stars << "</Stars>\n        <MaxStars>75</MaxStars>\n    </Story>\n";
    }
    xml << "</Stories>\n";
    return xml.str();
}

// The six stories, story 1 open; `locked` of stories 2-6 and every story's stars.
inline std::string sixStories(int openUpTo, const std::vector<int>& stars) {
    std::vector<StoryRow> rows;
    for (int n = 1; n <= 6; ++n) rows.push_back({n > openUpTo, n <= (int)stars.size() ? stars[n - 1] : 0});
    return storyConfig(rows);
}

// "levelConfig.xml": story 1 holds `texts` as its level elements, the others level 1 open.
inline std::string levelConfig(const std::vector<std::string>& texts) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Levels>\n    <Story id=\"1\">\n";
    for (const std::string& t : texts) xml << "        <item>" << t << "</item>\n";
    xml << "    </Story>\n";
    for (int n = 2; n <= 6; ++n) xml << "    <Story id=\"" << n << "\">\n        <item>0</item>\n    </Story>\n";
    xml << "</Levels>\n";
    return xml.str();
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

struct SelectStage {
    std::string dataDir;
    std::unique_ptr<HeadlessHost> host;
    std::vector<std::pair<int, std::string>> events;

    SelectStage(const std::string& stories, const std::string& levels, bool withGL = false) {
        resetApplication();
        char tmpl[] = "/tmp/bubble-ark-sel-XXXXXX";
        char* dir = mkdtemp(tmpl);
        dataDir = dir ? std::string(dir) + "/" : std::string("/tmp/");
        if (!stories.empty()) writeText(dataDir + "storyConfig.xml", stories);
        if (!levels.empty()) writeText(dataDir + "levelConfig.xml", levels);
        engine::setRandOverride([] { return 12345; });
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        options.withGL = withGL;
        host.reset(new HeadlessHost(options));
        StartLayer::setNotifyObserver([this](int code, const std::string& text) { events.push_back({code, text}); });
    }

    ~SelectStage() {
        StartLayer::setNotifyObserver(nullptr);
        host.reset();
        engine::clearRandOverride();
        resetApplication();
    }

    // Runs `scene` and returns its first child of type T (the screen's layer).
    template <class T>
    T* open(engine::Scene* scene) {
        host->runScene(scene);
        host->step(1);
        return find<T>();
    }

    template <class T>
    T* find() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        for (engine::Node* child : running->getChildren())
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    bool fading() const {
        return dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
    }

    void tap(float x, float y) {
        host->touchDown(x, y);
        host->step(1);
        host->touchUp(x, y);
        host->step(1);
    }

    // Finger down at (x, y), dragged by dx in steps of at most 10 points, lifted
    // (or taken away by the system when `cancel`).
    void swipe(float x, float y, float dx, bool cancel = false) {
        host->touchDown(x, y);
        host->step(1);
        int steps = static_cast<int>(std::abs(dx) / 10.f) + 1;
        for (int i = 1; i <= steps; ++i) {
            host->touchMove(x + dx * i / steps, y);
            host->step(1);
        }
        if (cancel) host->touchCancel(x + dx, y);
        else host->touchUp(x + dx, y);
        host->step(1);
    }
};

}  // namespace seltest
