// A running scene on the null renderer, stepped frame by frame at 1/60 s, for the
// particle, progress and scroll-view tests.
#pragma once
#include "engine/Director.h"
#include "engine/EngineReset.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/NullRenderer.h"

namespace widgets_test {

constexpr float kFrame = 1.f / 60.f;

class World {
public:
    World() {
        engine::resetEngine();
        engine::Renderer::setInstance(&m_tRenderer);
        engine::srand(1234);
        engine::Director* d = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create(540, 960);
        view->setDesignResolutionSize(540.f, 960.f, engine::ResolutionPolicy::EXACT_FIT);
        d->setOpenGLView(view);
        m_pScene = engine::Scene::create();
        d->runWithScene(m_pScene);
        frames(1);  // the scene is entered and running
    }
    ~World() { engine::resetEngine(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::Scene* scene() const { return m_pScene; }
    engine::NullRenderer& renderer() { return m_tRenderer; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }

private:
    engine::NullRenderer m_tRenderer;
    engine::Scene* m_pScene = nullptr;
};

}  // namespace widgets_test
