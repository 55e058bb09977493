// A busy scene built only from engine parts (generated textures, tinted, rotated,
// scaled and additive sprites, labels, running actions, touch feedback). The
// hosts run it by name ("showcase"); tests and benchmarks render it headless.
#pragma once
#include "engine/Layer.h"

namespace engine {
class Scene;
class Texture2D;
class LabelTTF;
}

class ShowcaseScene : public engine::Layer {
public:
    static engine::Scene* scene();
    CREATE_FUNC(ShowcaseScene)
    bool init() override;
    ~ShowcaseScene() override;

    // When on, every touch that reaches the scene is logged as
    // "showcase touch began|moved|ended|cancelled id=N x=X y=Y" (design units).
    static void setLogTouches(bool on);

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void update(float dt) override;

    int getSpriteCount() const { return m_iSpriteCount; }

private:
    void addBubbles();
    void addBlocks();
    void addLabels();
    void burstAt(const engine::Vec2& p);
    void logTouches(const char* phase, const std::vector<engine::Touch*>& touches);

    engine::Texture2D* m_pBubbleTexture = nullptr;
    engine::LabelTTF* m_pFrameLabel = nullptr;
    int m_iSpriteCount = 0;
    unsigned int m_uFrames = 0;
};
