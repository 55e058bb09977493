// A running scene on the null renderer for the engine-only targets: the
// director at the design size, one frame of 1/60 s per step.
#pragma once
#include "engine/Director.h"
#include "engine/EngineReset.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/NullRenderer.h"

namespace fuzz {

class EngineWorld {
public:
    EngineWorld() {
        engine::Renderer::setInstance(&m_tRenderer);
        engine::Director* d = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create(540, 960);
        view->setDesignResolutionSize(540.f, 960.f, engine::ResolutionPolicy::EXACT_FIT);
        d->setOpenGLView(view);
        m_pScene = engine::Scene::create();
        d->runWithScene(m_pScene);
        frames(1);
    }
    engine::Scene* scene() const { return m_pScene; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }

private:
    engine::NullRenderer m_tRenderer;
    engine::Scene* m_pScene = nullptr;
};

}  // namespace fuzz
