// The coin shop played through real touches: title -> shop -> buy -> back, on through story
// and level selection into a level whose prop bar shows what was bought; a buy the coins do
// not reach refused with nothing changed in memory or on disk; and a purchase that survives
// a SIGKILL sent right after the tap.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "GameLayer.h"
#include "LevelLayer.h"
#include "RoomLayer.h"
#include "ShopRules.h"
#include "StartLayer.h"
#include "StoreLayer.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "headless/HeadlessHost.h"
#include "test_userdata_support.h"

using namespace engine;
using namespace userdatatest;

namespace {

// A process as the player starts it, past the logo: the user data read, the intro and the
// daily gift already seen in this run, the title screen up.
struct ShopRun {
    std::unique_ptr<HeadlessHost> host;

    explicit ShopRun(const std::string& dir) {
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dir;
        host.reset(new HeadlessHost(options));
        loadUserData();
        StartLayer::isFirstIn = false;
        isFirstLogin = false;
        host->runScene(StartLayer::scene());
        host->step(5);
    }

    template <class T>
    T* running() const {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (Node* child : scene->getChildren())
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    void tap(float x, float y) {
        host->touchDown(x, y);
        host->step(2);
        host->touchUp(x, y);
        host->step(2);
    }
    // A tap, then the 1 s fade and a little more.
    void tapAndWait(float x, float y) {
        tap(x, y);
        host->step(80);
    }
    StoreLayer* openShopFromTitle() {
        tapAndWait(402, 436);
        return running<StoreLayer>();
    }
    void buy(int item) { tap(460, StoreLayer::rowY(item)); }
};

class StoreFlow : public UserDataTest {};

// The prop bar's count badge at x of the bar's strip (y 20): a label found in the tree.
LabelAtlas* badgeAt(Node* node, float x) {
    for (Node* c : node->getChildren()) {
        auto* label = dynamic_cast<LabelAtlas*>(c);
        if (label && c->getPositionX() == x && c->getPositionY() == 20.f) return label;
        if (LabelAtlas* found = badgeAt(c, x)) return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(StoreFlow, ABombBoughtOnTheTitleShowsInTheBarOfTheNextLevel) {
    ShopRun run(dir);
    ASSERT_EQ(g_iCoin, 9999);
    ASSERT_EQ(g_iProp_Bomb, 1);
    StoreLayer* shop = run.openShopFromTitle();
    ASSERT_NE(shop, nullptr) << "the title's Shop button opens no shop";
    EXPECT_EQ(shop->getCoinLabel()->getString(), "9999");
    run.buy(SHOP_BOMB);
    const int price = shopEntry(SHOP_BOMB).iPrice;
    EXPECT_EQ(g_iCoin, 9999 - price);
    EXPECT_EQ(g_iProp_Bomb, 2);
    EXPECT_FALSE(shop->isRefusalShown());
    EXPECT_EQ(shop->getCoinLabel()->getString(), std::to_string(9999 - price));
    EXPECT_EQ(shop->getStockLabel(SHOP_BOMB)->getString(), "You have 2");
    // On disk at once, before any background or exit.
    EXPECT_EQ(userRows(db), std::vector<std::string>{"0|" + std::to_string(9999 - price) + "|1|1|1|1|2|1|1"});
    // A switch: bought once, then its button shows "On" and takes no second payment.
    run.buy(SHOP_SIGHTLINE);
    EXPECT_TRUE(g_bUseSightLine);
    EXPECT_FALSE(shop->getBuyButton(SHOP_SIGHTLINE)->isEnabled());
    const int afterLine = g_iCoin;
    run.buy(SHOP_SIGHTLINE);
    EXPECT_EQ(g_iCoin, afterLine);
    EXPECT_EQ(equipmentRows(db), std::vector<std::string>{"0|1|1|1|0"});

    run.tapAndWait(460, 70);  // back
    ASSERT_NE(run.running<StartLayer>(), nullptr) << "back from the shop does not reach the title";
    run.tapAndWait(402, 521);  // Start
    ASSERT_NE(run.running<RoomLayer>(), nullptr);
    run.tapAndWait(270, 507);  // the first story
    ASSERT_NE(run.running<LevelLayer>(), nullptr);
    run.tapAndWait(122, 650);  // level 1
    GameLayer* game = run.running<GameLayer>();
    ASSERT_NE(game, nullptr);
    run.host->step(1);  // the frame that writes the badges
    // The bar's count badges stand at x 30 (through), 130 (bomb), 230, 330 of its strip.
    LabelAtlas* through = badgeAt(game, 30.f);
    LabelAtlas* bomb = badgeAt(game, 130.f);
    ASSERT_TRUE(through && bomb);
    EXPECT_EQ(bomb->getString(), "2") << "the bomb badge of the prop bar";
    EXPECT_EQ(through->getString(), "1");
}

TEST_F(StoreFlow, CoinsShortOfThePriceAreRefusedAndNothingChanges) {
    {
        // A player down to 100 coins, saved as such.
        ShopRun seed(dir);
        g_iCoin = 100;
        ASSERT_TRUE(saveUserData(USERDATA_SAVE_CHANGE));
    }
    reset();  // a new process: nothing in memory, the database on disk
    ShopRun run(dir);
    ASSERT_EQ(g_iCoin, 100);
    const std::vector<std::string> before = userRows(db);
    StoreLayer* shop = run.openShopFromTitle();
    ASSERT_NE(shop, nullptr);
    for (int item : {SHOP_CLEANUP, SHOP_BOMB, SHOP_DOUBLESCORE}) {
        run.buy(item);
        EXPECT_TRUE(shop->isRefusalShown()) << item;
        EXPECT_EQ(g_iCoin, 100) << item;
    }
    EXPECT_EQ(g_iProp_CleanUp, 1);
    EXPECT_EQ(g_iProp_Bomb, 1);
    EXPECT_FALSE(g_bUseDoubleScore);
    EXPECT_EQ(userRows(db), before);
    EXPECT_EQ(shop->getCoinLabel()->getString(), "100");
    // The note goes away by itself.
    run.host->step(static_cast<int>((StoreLayer::kRefusalSeconds + 1.f) * 60));
    EXPECT_FALSE(shop->isRefusalShown());
    // The way back from a shop opened on level selection leads there again.
    run.host->runScene(StoreLayer::scene(STORE_FROM_LEVELS));
    run.host->step(5);
    run.tapAndWait(460, 70);
    EXPECT_NE(run.running<LevelLayer>(), nullptr);
}

TEST_F(StoreFlow, APurchaseIsKeptWhenTheProcessIsKilledRightAfterTheTap) {
    const int price = shopEntry(SHOP_CROSS).iPrice;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::setLogSink([](const std::string&) {});
        ShopRun run(dir);
        if (!run.openShopFromTitle()) _exit(3);
        run.host->touchDown(460, StoreLayer::rowY(SHOP_CROSS));
        run.host->step(1);
        run.host->touchUp(460, StoreLayer::rowY(SHOP_CROSS));
        run.host->step(1);
        if (g_iProp_Cross != 2) _exit(4);
        raise(SIGKILL);
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    restart();
    ASSERT_TRUE(loadUserData());
    EXPECT_EQ(g_iProp_Cross, 2);
    EXPECT_EQ(g_iCoin, 9999 - price);
}
