// The dialogs' test stage: a gameplay scene on a small fixture level (so Replay
// and Next build real scenes), the real sprite sheets, a dialog placed as the
// level flow places it, and taps on its buttons through real touches.
#pragma once
#include <memory>
#include <string>
#include "BaseDialog.h"
#include "game_harness.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace dialogtest {

struct DialogStage {
    std::string dataDir;
    std::unique_ptr<HeadlessHost> host;
    GameLayer* layer = nullptr;
    engine::Scene* scene = nullptr;

    // `levelConfig`: when set, written as the writable "levelConfig.xml" first.
    explicit DialogStage(int level = 3, bool withGL = false, const std::string& levelConfig = std::string()) {
        gametest::resetAll();
        dataDir = gametest::makeTempDir();
        gametest::placeDecodedLevel(dataDir, 1, level, gametest::readFile(gametest::fixturePath("game_typical.xml")));
        if (!levelConfig.empty()) gametest::writeFile(dataDir + "levelConfig.xml", levelConfig);
        engine::setRandOverride([] { return 1; });
        engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        options.withGL = withGL;
        host.reset(new HeadlessHost(options));
        XmlManager::shareXmlManager()->m_iCurStory = 1;
        XmlManager::shareXmlManager()->m_iCurLevel = level;
        loadGameSheets();
        scene = GameLayer::scene(e_GamePattern_Story);
        layer = GameLayer::findIn(scene);
        host->runScene(scene);
        host->step(1);
        audio()->clearCalls();
    }

    ~DialogStage() {
        host.reset();
        engine::clearRandOverride();
        engine::clearTimeOverride();
        gametest::resetAll();
    }

    engine::NullAudioBackend* audio() const { return engine::AudioEngine::getInstance()->getNullBackend(); }

    // As the level flow does it: start the slide, then place the dialog 400
    // points above its resting point and add it over the dimmed field.
    template <class D>
    D* show(D* dialog, float restY = 480.f, engine::Node* parent = nullptr) {
        dialog->popUp();
        dialog->setPosition(270.f, restY + BaseDialog::kPopUpDistance);
        (parent ? parent : static_cast<engine::Node*>(layer))->addChild(dialog, 5, 2);
        return dialog;
    }

    static engine::Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    void tapAt(const engine::Vec2& p) {
        host->touchDown(p.x, p.y);
        host->touchUp(p.x, p.y);
    }
    void tap(engine::Node* button) { tapAt(worldOf(button)); }
};

inline bool showsFrame(engine::Node* node, const char* frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame));
}

// The picture a bouncing button shows.
inline bool buttonShows(engine::MenuItem* button, const char* frame) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(button);
    return item && showsFrame(item->getNormalImage(), frame);
}

}  // namespace dialogtest
