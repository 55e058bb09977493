// Shared set-up of the engine-core tests: a reset engine per case, a running
// scene, frame stepping at exactly 1/60 s, and application settings for one case.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/engine.h"

namespace coretest {

constexpr float kDt = 1.f / 60.f;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetEngine();
        m_pDirector = engine::Director::getInstance();
    }
    void TearDown() override { engine::resetEngine(); }

    // Runs a fresh scene and enters it (one frame).
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        m_pDirector->runWithScene(scene);
        frame();
        return scene;
    }
    // m_iFrame already holds the number of the frame being run while it runs.
    void frame(float dt = kDt) {
        ++m_iFrame;
        m_pDirector->mainLoop(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    engine::Director* m_pDirector = nullptr;
    int m_iFrame = 0;  // frames run since SetUp
};

// Installs application settings for one case and puts the previous ones back:
// they outlive resetEngine(), so a case that changes them must restore them.
class ScopedAppSettings {
public:
    explicit ScopedAppSettings(const engine::AppSettings& s) : m_tSaved(engine::getAppSettings()) {
        engine::setAppSettings(s);
    }
    ~ScopedAppSettings() { engine::setAppSettings(m_tSaved); }
    ScopedAppSettings(const ScopedAppSettings&) = delete;
    ScopedAppSettings& operator=(const ScopedAppSettings&) = delete;

private:
    engine::AppSettings m_tSaved;
};

// Records named events in order, with the frame they happened on.
struct EventLog {
    std::vector<std::string> vEvents;
    void add(const std::string& e) { vEvents.push_back(e); }
    std::string joined() const {
        std::string s;
        for (const auto& e : vEvents) s += (s.empty() ? "" : ",") + e;
        return s;
    }
};

}  // namespace coretest
