// The game's reset point: whatever one run left in the game-wide state, the
// next starts from the state at load.
#include <gtest/gtest.h>
#include "GameGlobals.h"
#include "GameReset.h"
#include "ParticleManager.h"
#include "StartLayer.h"
#include "XmlManager.h"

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
