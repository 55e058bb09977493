// The logo scene: the logo over a white background for 5 s while the sprite
// sheets and the user data load, then the title screen without a transition.
#pragma once
#include <functional>
#include "engine/Layer.h"

namespace engine {
class Scene;
}
class LoadResources;

class LogoLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static LogoLayer* create();
    bool init() override;
    ~LogoLayer() override;

    void initUserData();
    void LoadMMBackgroundFinished();
    void loadLogoIcon();
    void LoadResource();
    void actionFinished();

    LoadResources* getLoader() const { return m_pLoader; }

    // Test seam: what initUserData calls instead of loadUserData(); empty = the real one.
    static void setUserDataLoader(std::function<bool()> loader);

    // The seconds the logo shows: fade in, stay, fade out.
    static constexpr float kFadeIn = 2.f, kStay = 2.f, kFadeOut = 1.f;

private:
    void firstFrameShown(float dt);
    void loadSetUpSheets(float dt);

    LoadResources* m_pLoader = nullptr;  // retained; it outlives the scene while it still loads
};
