// The logo scene's background loader: a queue of sheet base names turned, one
// every 0.3 s, into asynchronous texture loads whose completions add the frames.
#pragma once
#include <queue>
#include <string>
#include "engine/Ref.h"

namespace engine {
class Texture2D;
}

class LoadResources : public engine::Ref {
public:
    static LoadResources* create();

    // name: a base name; its texture is name + ".png", its frames name + ".plist".
    void addResources(const char* name);
    // Steps every 0.3 s until both queues are empty; a second call does nothing.
    void start();

    int getResourcesCount() const { return m_iResourcesCount; }
    int getLoadProgress() const { return m_iLoadProgress; }
    // Nothing waiting and nothing being loaded (a failed load counts as done
    // without adding to the progress).
    bool isIdle() const { return m_qPending.empty() && m_qLoading.empty(); }

private:
    LoadResources() = default;
    void LoadResourceStep(float dt);
    void LoadResocureCallBack(engine::Ref* texture);
    void retainProgress();

    std::queue<std::string> m_qPending;  // base names still to request
    std::queue<std::string> m_qLoading;  // requested, in request order
    int m_iResourcesCount = 0;
    int m_iLoadProgress = 0;
    bool m_bStarted = false;
};
