// Shared set-up of the engine-core tests: a clean director per case, a running
// scene, and frame stepping at exactly 1/60 s.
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
        engine::Director::purge();
        m_pDirector = engine::Director::getInstance();
    }
    void TearDown() override { engine::Director::purge(); }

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
