// The reset points: whatever one run left in the game-wide state (and, for a
// whole application run, in the engine), the next starts from the state at load.
#include <gtest/gtest.h>
#include <memory>
#include "GameGlobals.h"
#include "GameReset.h"
#include "LogoLayer.h"
#include "ParticleManager.h"
#include "StartLayer.h"
#include "XmlManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

TEST(GameReset, PutsCountersProgressAndParticleFactoryBack) {
    g_iCoin = 12;
    g_iProp_Bomb = 7;
    g_bUseDoubleScore = true;
    g_bAllowedExit = false;
    StartLayer::isFirstIn = false;
    XmlManager::shareXmlManager()->m_iCurStory = 4;
    XmlManager::shareXmlManager()->m_iCurLevel = 17;
    ASSERT_NE(ParticleManager::shareParticleManager(), nullptr);

    resetGameState();
    EXPECT_EQ(g_iCoin, 9999);
    EXPECT_EQ(g_iProp_Bomb, 1);
    EXPECT_FALSE(g_bUseDoubleScore);
    EXPECT_TRUE(g_bAllowedExit);
    EXPECT_TRUE(StartLayer::isFirstIn);
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurStory, 1);
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurLevel, 1);
    EXPECT_NE(ParticleManager::shareParticleManager(), nullptr) << "made again on first use";
    resetGameState();  // twice in a row is harmless
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurStory, 1);
}

namespace {
// Writes game state as its scene leaves, as a layer that stores a counter on exit.
class CoinOnExit : public engine::Node {
public:
    static CoinOnExit* create() {
        auto* node = new CoinOnExit();
        node->autorelease();
        return node;
    }
    void onExit() override {
        g_iCoin = 5;
        engine::Node::onExit();
    }
};
}  // namespace

TEST(GameReset, ApplicationResetEndsTheScenesThenTheGameThenTheEngine) {
    // The seams hold a token: a seam dropped by the reset lets it go.
    auto token = std::make_shared<int>(0);
    StartLayer::setUserDataSaver([token](UserDataSaver) { return true; });
    LogoLayer::setUserDataLoader([token] { return true; });
    ASSERT_EQ(token.use_count(), 3);
    XmlManager::shareXmlManager()->m_iCurStory = 3;
    engine::UserDefault::getInstance()->setIntegerForKey("reset_probe", 7);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(CoinOnExit::create());
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene);

    resetApplication();
    EXPECT_EQ(token.use_count(), 1) << "the saver and the loader seams must go";
    EXPECT_EQ(g_iCoin, 9999) << "what the scene wrote as it left must not outlive the reset";
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurStory, 1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("reset_probe", 0), 0)
        << "the settings store starts afresh, unsaved values dropped";
    resetApplication();  // twice in a row is harmless
}
