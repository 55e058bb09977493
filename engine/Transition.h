// Scene changes over time. The outgoing scene gets onExitTransitionDidStart and
// the incoming one onEnter when the transition starts; when it ends the
// outgoing scene gets onExit (and cleanup) and the incoming one
// onEnterTransitionDidFinish. Touches are ignored meanwhile.
#pragma once
#include "Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    TransitionScene();
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit() override;

    // Ends the transition: the director switches to the incoming scene at the
    // start of the next frame.
    void finish();
    void hideOutShowIn();
    // Cut short by another scene change: the outgoing scene leaves for good,
    // the incoming one stays on stage, shown, for the next change to take over.
    void abandon();

    Scene* getInScene() const { return m_pInScene; }
    Scene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }

protected:
    // Starts the effect; must call finish() once it is over.
    virtual void startEffect();

    Scene* m_pInScene = nullptr;   // retained
    Scene* m_pOutScene = nullptr;  // retained
    float m_fDuration = 0.f;
    bool m_bIsInSceneOnTop = true;
    bool m_bFinished = false;
};

// Fades to a colour (black by default) in the first half, then from it to the
// incoming scene in the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;
    void visit() override;

protected:
    void startEffect() override;
    void onExit() override;

private:
    // The curtain's colour is the node's own (getColor()), set at init.
    class LayerColor* m_pCurtain = nullptr;  // own child, drawn above both scenes
};

}  // namespace engine
