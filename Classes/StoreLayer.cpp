// The coin shop screen: one row per prop and equipment switch (icon, name, what the player
// holds, price, buy), the coins at the top, a refusal note when the coins are short, and
// back to the title screen or level selection. A purchase reaches the user database at once.
#include "StoreLayer.h"
#include <cstdio>
#include <string>
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "LevelLayer.h"
#include "SelectionSheets.h"
#include "ShopRules.h"
#include "StartLayer.h"
#include "UserData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Transition.h"

using namespace engine;

namespace {

// Seconds of the fade back to the previous screen; keyBackClicked keeps g_bAllowedExit false from
// its start.
const float kSceneFade = 1.f;
const Color3B kInkText(58, 40, 74);
const Color3B kStockText(58, 95, 168);

// Points at the global flag behind an equipment prop, or gives null for a prop that is counted
// instead. stockOf and setStock both go through it, so a new switch has to be added here to be
// read and written as one.
bool* equipmentSwitch(PROP_TYPE prop) {
    if (prop == PROP_SIGHTLINE) return &g_bUseSightLine;
    if (prop == PROP_DOUBLESCORE) return &g_bUseDoubleScore;
    return nullptr;
}

// A prop's count, or 0/1 for a switch.
int stockOf(const tagShopEntry& entry) {
    // The switch is asked first; a prop with neither a flag nor a counter reads as 0.
    if (bool* flag = equipmentSwitch(entry.eProp)) return *flag ? 1 : 0;
    int32_t* counter = propCounter(entry.eProp);
    return counter ? *counter : 0;
}

// Changes memory only: the caller has to save and refresh the labels afterwards. For a switch any
// stock above 0 means on.
void setStock(const tagShopEntry& entry, int stock) {
    if (bool* flag = equipmentSwitch(entry.eProp)) *flag = stock > 0;
    if (int32_t* counter = propCounter(entry.eProp)) *counter = stock;
}

// The wording follows bEquipment while the number comes from stockOf, so an entry marked as
// equipment needs a flag in equipmentSwitch to read as on.
std::string stockText(const tagShopEntry& entry) {
    if (entry.bEquipment) return stockOf(entry) ? "On in every level" : "Not owned yet";
    return "You have " + std::to_string(stockOf(entry));
}

// anchorX 0 makes the text grow to the right from its position, 0.5 keeps it centred there;
// vertically it is centred either way.
LabelTTF* label(const std::string& text, float size, const Color3B& colour, float anchorX) {
    LabelTTF* l = LabelTTF::create(text, "Arial", size);
    l->setColor(colour);
    l->setAnchorPoint(Vec2(anchorX, 0.5f));
    return l;
}

Sprite* frame(const char* name) { return Sprite::createWithSpriteFrameName(name); }

}  // namespace

void loadStoreSheet() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile("source/Store_Source.plist"); }

// Loads the sheet itself because the button is wanted on screens shown before the shop has been
// opened. The result is null when the picture is missing, so callers must check it before adding
// it to a menu.
MenuItem* createStoreButton(Ref* target, SEL_MenuHandler selector) {
    loadStoreSheet();
    Sprite* picture = frame("store_button.png");
    if (!picture) {
        log("store: store_button.png missing, no way into the shop");
        return nullptr;
    }
    return DynamicMenuItem::create(picture, picture, target, selector);
}

// If the layer cannot be created the scene is still returned, just empty.
Scene* StoreLayer::scene(STORE_ORIGIN origin) {
    Scene* scene = Scene::create();
    if (StoreLayer* layer = create(origin)) scene->addChild(layer);
    return scene;
}

// The layer joins the autorelease pool only after init succeeds; a failed one is deleted directly.
// The caller must add the result to a parent to keep it.
StoreLayer* StoreLayer::create(STORE_ORIGIN origin) {
    StoreLayer* layer = new StoreLayer(origin);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StoreLayer::init() {
    if (!Layer::init()) return false;
    // Both sheets go in before the first frame() call, since the pictures below are looked up by
    // frame name.
    loadSelectionSheets();
    loadStoreSheet();
    setKeypadEnabled(true);
    Size win = Director::getInstance()->getWinSize();
    Sprite* back = frame("Level_BackGround.png");
    back->setPosition(win.width / 2, win.height / 2);
    addChild(back);
    Sprite* title = frame("store_title.png");
    title->setPosition(270, 895);
    addChild(title, 1);
    Sprite* plate = frame("store_coin_plate.png");
    plate->setPosition(270, 820);
    addChild(plate, 1);
    m_pCoinLabel = label("", 28, Color3B(255, 236, 150), 0.5f);
    m_pCoinLabel->setPosition(290, 820);
    addChild(m_pCoinLabel, 2);
    // Rows come before refreshLabels: the coin and stock labels are created empty, and the refresh
    // finds the rows' labels and buttons by tag.
    initRows();

    DynamicMenuItem* backItem = DynamicMenuItem::create(frame("Back.png"), frame("Backed.png"), this,
                                                        menu_selector(StoreLayer::menuBackCallback));
    backItem->setPosition(460, 70);
    m_pBackItem = backItem;
    Menu* backMenu = Menu::createWithItem(backItem);
    backMenu->setPosition(0, 0);
    addChild(backMenu, 2);
    refreshLabels();
    return true;
}

// The index i ties a row together: item 2 has its row, stock label and buy button tagged with
// their own base plus 2, and the getters and menuBuyCallback rely on that.
void StoreLayer::initRows() {
    std::vector<MenuItem*> buttons;
    for (int i = 0; i < SHOP_ITEM_COUNT; ++i) {
        const tagShopEntry& entry = shopEntry(static_cast<SHOP_ITEM>(i));
        const float y = rowY(i);
        Sprite* row = frame("store_row.png");
        row->setPosition(270, y);
        addChild(row, 1, kRowTagBase + i);
        char icon[32];
        // The picture is numbered by prop, not by row, so reordering the shop keeps the icons
        // right. The longest int gives 11 + 11 + 4 characters plus the terminator, 27 of the 32
        // bytes.
        std::snprintf(icon, sizeof icon, "store_icon_%d.png", entry.eProp);
        Sprite* picture = frame(icon);
        picture->setPosition(50, 35);
        row->addChild(picture);
        LabelTTF* name = label(entry.szName, 22, kInkText, 0.f);
        name->setPosition(90, 47);
        row->addChild(name);
        LabelTTF* stock = label("", 15, kStockText, 0.f);
        stock->setPosition(90, 21);
        row->addChild(stock, 0, kStockTagBase + i);
        Sprite* tag = frame("store_price_tag.png");
        tag->setPosition(315, 35);
        row->addChild(tag);
        LabelTTF* price = label(std::to_string(entry.iPrice), 22, Color3B(255, 255, 255), 0.5f);
        price->setPosition(330, 37);
        row->addChild(price);

        // The third picture is the disabled look, which refreshLabels brings up by disabling the
        // button.
        DynamicMenuItem* buy = DynamicMenuItem::create(frame("store_buy.png"), frame("store_buy.png"),
                                                       frame("store_owned.png"), this,
                                                       menu_selector(StoreLayer::menuBuyCallback));
        // The button belongs to the shared menu, not to the row, so it takes layer coordinates
        // while the icon and labels above use the row's own.
        buy->setPosition(460, y);
        buy->setTag(kBuyTagBase + i);
        buttons.push_back(buy);
    }
    m_pRowMenu = Menu::createWithArray(buttons);
    m_pRowMenu->setPosition(0, 0);
    addChild(m_pRowMenu, 2);
}

// Rereads the globals, so it must run after any change to coins or stock. Rows or buttons that are
// not found are skipped.
void StoreLayer::refreshLabels() {
    m_pCoinLabel->setString(std::to_string(g_iCoin));
    for (int i = 0; i < SHOP_ITEM_COUNT; ++i) {
        const tagShopEntry& entry = shopEntry(static_cast<SHOP_ITEM>(i));
        if (LabelTTF* stock = getStockLabel(i)) stock->setString(stockText(entry));
        // A switch already on cannot be bought again: its button shows "On".
        if (MenuItem* buy = getBuyButton(i)) buy->setEnabled(!(entry.bEquipment && stockOf(entry) > 0));
    }
}

// Turns the button's tag back into an item index, lets buyShopItem decide, and touches coins and
// stock only after SHOP_BOUGHT; the other results return from the switch.
void StoreLayer::menuBuyCallback(Ref* sender) {
    MenuItem* button = dynamic_cast<MenuItem*>(sender);
    if (!button) return;
    const int item = button->getTag() - kBuyTagBase;
    if (item < 0 || item >= SHOP_ITEM_COUNT) return;
    const tagShopEntry& entry = shopEntry(static_cast<SHOP_ITEM>(item));
    tagShopPurchase bought = buyShopItem(item, g_iCoin, stockOf(entry));
    switch (bought.eResult) {
        case SHOP_BOUGHT: break;
        case SHOP_SHORT_OF_COINS: {
            char detail[64];
            // With a price of 300 and 120 coins this reads "180 more needed for" and the name; a
            // longer text is cut to 63 characters.
            std::snprintf(detail, sizeof detail, "%d more needed for %s", entry.iPrice - g_iCoin, entry.szName);
            showRefusal("Not enough coins", detail);
            return;
        }
        case SHOP_STOCK_FULL:
            if (entry.bEquipment) showRefusal("Already switched on", "It stays on in every level");
            else showRefusal("Your bag is full", "Use some in play first");
            return;
        default: return;
    }
    // Coins and stock both change before the save and the refresh, so neither works with half a
    // purchase.
    g_iCoin = bought.iCoins;
    setStock(entry, bought.iStock);
    log("store: bought %s for %d coins, %d left", entry.szName, entry.iPrice, g_iCoin);
    // The purchase is kept even if the process dies right after it.
    if (!saveUserData(USERDATA_SAVE_CHANGE)) log("store: user data not saved yet, kept in memory");
    refreshLabels();
    if (g_bAllowedVoice) AudioEngine::getInstance()->playEffect("music/effect/StarLevel.ogg");
    // A second purchase within the 0.24 s pulse would otherwise run two scalings at once and start
    // from an enlarged label.
    m_pCoinLabel->stopAllActions();
    m_pCoinLabel->setScale(1.f);
    m_pCoinLabel->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.12f, 1.25f)),
                                             EaseSineIn::create(ScaleTo::create(0.12f, 1.f)), nullptr));
}

void StoreLayer::showRefusal(const char* text, const char* detail) {
    // Removing the old note with cleanup also ends its pending actions, so one note at most
    // carries the tag.
    removeChildByTag(kRefusalTag, true);
    Sprite* note = frame("store_refusal.png");
    note->setPosition(270, 480);
    LabelTTF* words = label(text, 22, Color3B(255, 255, 255), 0.f);
    words->setPosition(80, 54);
    note->addChild(words);
    LabelTTF* more = label(detail, 15, Color3B(255, 232, 200), 0.f);
    more->setPosition(80, 28);
    note->addChild(more);
    note->setScale(0.6f);
    // The note pops from 0.6 to full size, waits, fades and then removes itself through the
    // call-back.
    note->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.15f, 1.f)), DelayTime::create(kRefusalSeconds),
                                     FadeOut::create(0.2f),
                                     CallFuncN::create(this, (SEL_CallFuncN)&StoreLayer::removeRefusalCallBack),
                                     nullptr));
    addChild(note, 5, kRefusalTag);
    if (g_bAllowedVoice) AudioEngine::getInstance()->playEffect("music/effect/UI_01.ogg");
}

// Removes the node that ran the action rather than looking up the tag, so a newer note is not hit.
void StoreLayer::removeRefusalCallBack(Node* node) { node->removeFromParentAndCleanup(true); }

// Stays true during the fade-out, until the call-back has removed the note.
bool StoreLayer::isRefusalShown() const { return getChildByTag(kRefusalTag) != nullptr; }

// Null when the row menu does not exist or no button has this index.
MenuItem* StoreLayer::getBuyButton(int item) const {
    return m_pRowMenu ? dynamic_cast<MenuItem*>(m_pRowMenu->getChildByTag(kBuyTagBase + item)) : nullptr;
}

// Two lookups are needed because the stock label is a child of its row, not of the layer.
LabelTTF* StoreLayer::getStockLabel(int item) const {
    Node* row = getChildByTag(kRowTagBase + item);
    return row ? dynamic_cast<LabelTTF*>(row->getChildByTag(kStockTagBase + item)) : nullptr;
}

// The on-screen button takes the same path as the back key, so the same guard covers both.
void StoreLayer::menuBackCallback(Ref*) { keyBackClicked(); }

void StoreLayer::keyBackClicked() {
    if (!g_bAllowedExit) return;
    // Cleared before the scene change so a second press during the fade cannot start another one.
    g_bAllowedExit = false;
    // An origin other than STORE_FROM_LEVELS leads to the title screen.
    Scene* next = m_eOrigin == STORE_FROM_LEVELS ? LevelLayer::scene() : StartLayer::scene();
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFade, next));
}

void StoreLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Leaving is allowed once the fade in is over; if the flag was cleared on the way here, back
    // presses are ignored until then.
    g_bAllowedExit = true;
}
