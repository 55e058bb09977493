// Story selection: one page per story in a paging scroll view, the page dots,
// locked stories with the stars they need, the unlocking of a story on the spot,
// and the way on to level selection or back to the title screen.
#include "RoomLayer.h"
#include <algorithm>
#include <string>
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "LevelLayer.h"
#include "MyMenu.h"
#include "ParticleManager.h"
#include "SelectionRules.h"
#include "SelectionSheets.h"
#include "SkyBackground.h"
#include "StartLayer.h"
#include "XmlManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/Transition.h"

using namespace engine;

namespace {
// Shows the stories as pages 540 points wide and turns a tap into either a scene change or an
// unlocking. init loads the stories, builds the pages and glides to the current one; after that
// each finished swipe goes through trackFinger to adjustScrollView, which alone changes m_iPage. A
// tap on an open story fades to its levels, while a locked one with enough stars is saved as open
// first and then animated by unClockStory and actionFinished. g_bAllowedExit blocks input that
// would leave during a fade, and m_iUnlockIndex marks a running unlock.
const float kSceneFade = 1.f;
const float kButtonY = 507.f;
const float kTitleY = 675.f;

// The middle of a page in content coordinates: index 0 gives 270, index 2 gives 1350.
float pageX(int index) { return 270.f + 540.f * static_cast<float>(index); }
}  // namespace

engine::Scene* RoomLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer can't be built, the caller still gets a scene, only an empty one.
    if (RoomLayer* layer = create()) scene->addChild(layer);
    return scene;
}

RoomLayer* RoomLayer::create() {
    RoomLayer* layer = new RoomLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

RoomLayer::~RoomLayer() {
    // Balances the retain made for each button in initScrollView.
    for (MenuItem* item : m_pStoryItems) item->release();
}

bool RoomLayer::init() {
    if (!engine::Layer::init()) return false;
    // The sheets have to be loaded before any sprite below is created from a frame name.
    loadSelectionSheets();
    Sprite* back = Sprite::createWithSpriteFrameName("Level_BackGround.png");
    back->setAnchorPoint(Vec2(0, 0));
    back->setPosition(0, 0);
    addChild(back);

    // Goes before initScrollView, which builds one page per loaded story, and sets the page that
    // adjustScrollView glides to.
    initData();
    addChild(SkyBackground::create(kMeteorTag), 0);
    initScrollView();
    initMenu();
    // Both points are still (0, 0): this keeps the page and glides there from story 1.
    adjustScrollView();
    scheduleUpdate();
    StartLayer::notifyUI(2, "Room");
    return true;
}

void RoomLayer::initData() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
    m_ptSwipeBegin = m_ptSwipeEnd = Vec2(0, 0);
    XmlManager* progress = XmlManager::shareXmlManager();
    if (!progress->SetStoryInfo()) log("Load Story Error!");
    // Comes after SetStoryInfo because the page is worked out from the current story and the
    // number of stories loaded.
    m_iPage = selection::pageForStory(progress->m_iCurStory, static_cast<int>(progress->m_vStories.size()));
}

void RoomLayer::initScrollView() {
    const std::vector<structStory>& stories = XmlManager::shareXmlManager()->m_vStories;
    m_pContainer = Layer::create();
    for (size_t n = 0; n < stories.size(); ++n) {
        MenuItem* item = createStoryButton(static_cast<int>(n));
        // m_pStoryItems holds plain pointers, so it keeps its own reference to each button until
        // the destructor.
        item->retain();
        m_pStoryItems.push_back(item);
        Sprite* title = Sprite::createWithSpriteFrameName(stories[n].szTitleImage);
        title->setAnchorPoint(Vec2(0.5f, 0));
        title->setPosition(pageX(static_cast<int>(n)), kTitleY);
        m_pContainer->addChild(title);
    }
    m_pStoryMenu = MyMenu::create(m_pStoryItems);
    m_pStoryMenu->setPosition(0, 0);
    m_pContainer->addChild(m_pStoryMenu);

    m_pScrollView = ScrollView::create(Size(540, 960), m_pContainer);
    m_pScrollView->setPosition(0, 0);
    m_pScrollView->setContentOffset(Vec2(0, 0));
    // An empty story list still gets one page of width; six stories give 3240 points.
    m_pContainer->setContentSize(Size(540.f * static_cast<float>(std::max<size_t>(stories.size(), 1)), 960));
    m_pScrollView->setDirection(ScrollViewDirection::HORIZONTAL);
    m_pScrollView->setTouchEnabled(true);
    m_pScrollView->setDelegate(this);
    addChild(m_pScrollView, 1);

    Sprite* dots = Sprite::createWithSpriteFrameName("Point.png");
    dots->setPosition(270, 300);
    addChild(dots, 1);
    m_pPageMark = Sprite::createWithSpriteFrameName("Pointed.png");
    // Only a starting place: adjustScrollView moves the mark to the current page before init
    // returns.
    m_pPageMark->setPosition(212.5f, 300);
    addChild(m_pPageMark, 1);
}

// Builds the button for a 0-based story index, which must be within m_vStories. The star badge and
// its number are children of the picture, not of the item, so replacing the picture later removes
// them with it.
MenuItem* RoomLayer::createStoryButton(int index) {
    const std::vector<structStory>& stories = XmlManager::shareXmlManager()->m_vStories;
    const structStory& story = stories[index];
    Sprite* picture = Sprite::createWithSpriteFrameName(story.bLock ? story.szLockImage : story.szOpenImage);
    int number = index + 1;
    // A story is unlocked by the stars of the one before it; the first has none before it and
    // counts 0.
    int previousStars = index > 0 ? stories[index - 1].iStars : 0;
    selection::StoryBadge badge = selection::storyBadge(number, story.bLock, previousStars);
    if (badge != selection::STORY_BADGE_NONE) {
        const Size& size = picture->getContentSize();
        Sprite* back = Sprite::createWithSpriteFrameName(badge == selection::STORY_BADGE_READY ? "starcount_back.png"
                                                                                             : "starcount_gray_back.png");
        back->setPosition(size.width / 2, size.height / 2);
        // unClockStory and actionFinished find the badge and the number again by these tags.
        picture->addChild(back, 1, kBadgeTag);
        std::string needed = std::to_string(selection::starsNeededForStory(number));
        // Without the digit picture the badge simply appears with no number.
        if (LabelAtlas* label = LabelAtlas::create(needed, "fonts/digital_starcount.png", 27, 28, '0')) {
            label->setAnchorPoint(Vec2(0.5f, 0.5f));
            label->setPosition(size.width / 2, size.height / 2 + 3);
            picture->addChild(label, 2, kBadgeNumberTag);
        }
    }
    MenuItemSprite* item = MenuItemSprite::create(picture, nullptr, this, menu_selector(RoomLayer::menuLevelCallback));
    item->setPosition(pageX(index), kButtonY);
    return item;
}

void RoomLayer::initMenu() {
    DynamicMenuItem* backItem =
        DynamicMenuItem::create(Sprite::createWithSpriteFrameName("Back.png"), Sprite::createWithSpriteFrameName("Backed.png"),
                                this, menu_selector(RoomLayer::menuBackCallback));
    backItem->setPosition(460, 70);
    m_pBackMenu = Menu::createWithItem(backItem);
    m_pBackMenu->setPosition(0, 0);
    addChild(m_pBackMenu, 1);
}

// ---- touches ---------------------------------------------------------------------

void RoomLayer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    dispatcher->addStandardDelegate(this, 0);
    // Not swallowing leaves the touch to the scroll view and the menus as well.
    dispatcher->addTargetedDelegate(this, 3, false);
}

// Follows finger 0 only, so a second finger can't disturb the swipe. A touch going down stores the
// start; an end or a cancellation stores the last point and snaps to a page at once.
void RoomLayer::trackFinger(const std::vector<Touch*>& touches, bool began) {
    for (Touch* touch : touches) {
        if (touch->getID() != 0) continue;
        Vec2 at = convertTouchToNodeSpace(touch);
        if (began) {
            m_ptSwipeBegin = at;
        } else {
            m_ptSwipeEnd = at;
            adjustScrollView();
        }
    }
}

void RoomLayer::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) { trackFinger(touches, true); }
void RoomLayer::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) { trackFinger(touches, false); }
// A cancelled swipe is judged like a finished one, so the content is never left between two pages.
void RoomLayer::ccTouchesCancelled(const std::vector<Touch*>& touches, Event*) { trackFinger(touches, false); }

// The touch has to be claimed here, or ccTouchCancelled would not be called for it.
bool RoomLayer::ccTouchBegan(Touch*, Event*) { return true; }
// The targeted handler hears a cancellation before the standard one: it takes the
// finger's last point itself, or it would snap with the end of an older swipe.
// The standard handler then finds the swipe used up and keeps the page.
void RoomLayer::ccTouchCancelled(Touch* touch, Event*) { trackFinger({touch}, false); }

void RoomLayer::adjustScrollView() {
    if (!m_pScrollView) return;
    // The pager decides where the content goes, not the view's own glide.
    m_pScrollView->unscheduleAllSelectors();
    int count = static_cast<int>(m_pStoryItems.size());
    // The travel is signed and cut to whole points: from 400 to 300 gives -100, and 60.9 counts as
    // 60.
    int dx = static_cast<int>(m_ptSwipeEnd.x - m_ptSwipeBegin.x);
    // The story count goes along so that the page can be kept within the existing ones.
    m_iPage = selection::pageAfterSwipe(m_iPage, dx, count);
    // A swipe is used once; a later cancel or end without a new touch must not turn again.
    m_ptSwipeBegin = m_ptSwipeEnd;

    Vec2 target(static_cast<float>(selection::PAGE_WIDTH * m_iPage), 0);
    // Measured from where the content is now, which may be partway through a drag, so it has to be
    // read before the offset changes.
    float duration = selection::pageGlideDuration(m_pScrollView->getContentOffset().x, m_iPage);
    selection::SelPoint mark = selection::pageMarkPosition(m_iPage);
    m_pPageMark->setPosition(mark.x, mark.y);

    // Pages are turned into 1-based story numbers, hence the -1 for the button index. The check
    // below also covers an empty story list.
    int index = selection::storyOfPage(m_iPage) - 1;
    if (index >= 0 && index < count) {
        MenuItem* item = m_pStoryItems[index];
        // Stops a pulse still running, so that two don't pull at the scale together. ScaleTo aims
        // at absolute values, so a button caught at 1.07 still ends at 1.0.
        item->stopActionByTag(kPulseActionTag);
        Action* pulse = Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.0f), nullptr);
        pulse->setTag(kPulseActionTag);
        item->runAction(pulse);
    }
    // Ends whatever still moves the content, so that an earlier glide doesn't work against the new
    // target.
    m_pContainer->stopAllActions();
    if (duration > 0.f) m_pScrollView->setContentOffsetInDuration(target, duration);
    else m_pScrollView->setContentOffset(target);
}

// ---- buttons -----------------------------------------------------------------------

void RoomLayer::menuLevelCallback(Ref* sender) {
    // The first test covers fades between scenes, the second a story whose unlocking is still
    // playing.
    if (!g_bAllowedExit || isUnlocking()) return;
    // A sender that is no MenuItem becomes nullptr in the cast, is not found and is ignored.
    auto found = std::find(m_pStoryItems.begin(), m_pStoryItems.end(), dynamic_cast<MenuItem*>(sender));
    if (found == m_pStoryItems.end()) return;
    int index = static_cast<int>(found - m_pStoryItems.begin());
    XmlManager* progress = XmlManager::shareXmlManager();
    // The list is read again after an unlock, so its length is checked rather than taken to match
    // the buttons.
    if (index >= static_cast<int>(progress->m_vStories.size())) return;
    // The current story counts from 1, so index 2 becomes story 3. It is set before the lock is
    // looked at, so a tap on a story that stays locked changes it too.
    progress->m_iCurStory = index + 1;
    const structStory& story = progress->m_vStories[index];
    if (!story.bLock) {
        // Cleared before the fade starts, so a second tap or the back key can't replace the scene
        // again.
        g_bAllowedExit = false;
        Director::getInstance()->replaceScene(TransitionFade::create(kSceneFade, LevelLayer::scene()));
        return;
    }
    int previousStars = index > 0 ? progress->m_vStories[index - 1].iStars : 0;
    if (!selection::tapOpensLockedStory(index + 1, previousStars)) return;
    // The animation promises a story that stays open: play it only once the file says so.
    if (!progress->openTheStory()) {
        log("Open Story Error! story %d stays locked", index + 1);
        return;
    }
    // Reads the stories again after the change. The animation steps fetch their story from
    // m_vStories themselves, so the reference taken above isn't used past this point.
    if (!progress->SetStoryInfo()) log("Load Story Error!");
    // From here isUnlocking() is true and further story taps are refused until the index is -1
    // again.
    m_iUnlockIndex = index;
    unClockStory();
}

void RoomLayer::menuBackCallback(Ref*) { keyBackClicked(); }

void RoomLayer::keyBackClicked() {
    if (!g_bAllowedExit) return;
    g_bAllowedExit = false;
    // Leaving for the title forgets the chosen story, so the next visit starts from story 1.
    XmlManager::shareXmlManager()->m_iCurStory = 1;
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFade, StartLayer::scene()));
}

void RoomLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Counterpart of the two places that clear the flag: buttons and the back key work only once
    // the fade into this scene is over.
    g_bAllowedExit = true;
}

// ---- unlocking -------------------------------------------------------------------

void RoomLayer::setInputEnabled(bool on) {
    // Covers swipes on this layer; the scroll view and the story menu take touches on their own
    // and are switched separately. The back button's menu is left as it is.
    setTouchEnabled(on);
    m_pScrollView->setTouchEnabled(on);
    // The story buttons too: a tap mid-animation would leave for a story still shown locked.
    m_pStoryMenu->setTouchEnabled(on);
}

// Starts the unlocking of the story at m_iUnlockIndex, after it has been saved as open. Input goes
// off first and comes back either in the branch without a badge or in the last step of
// actionFinished.
void RoomLayer::unClockStory() {
    if (m_iUnlockIndex < 0 || m_iUnlockIndex >= static_cast<int>(m_pStoryItems.size())) return;
    setInputEnabled(false);
    Node* picture = static_cast<MenuItemSprite*>(m_pStoryItems[m_iUnlockIndex])->getNormalImage();
    Node* badge = picture ? picture->getChildByTag(kBadgeTag) : nullptr;
    if (!badge) {
        // Nothing to turn (a button built without its badge): open it at once.
        const structStory& story = XmlManager::shareXmlManager()->m_vStories[m_iUnlockIndex];
        static_cast<MenuItemSprite*>(m_pStoryItems[m_iUnlockIndex])
            ->setNormalImage(Sprite::createWithSpriteFrameName(story.szOpenImage));
        m_iUnlockIndex = -1;
        setInputEnabled(true);
        return;
    }
    // One full turn in a second, after which actionFinished receives the badge and starts the
    // second stage.
    badge->runAction(Sequence::create(RotateBy::create(1.f, 360.f),
                                      CallFuncN::create(this, callfuncN_selector(RoomLayer::actionFinished)), nullptr));
}

// Runs twice per unlock, with the tag of the finished node telling the stage: first the badge
// after its turn, then the open picture after its fade-in. With a second for each, input is off
// for about two seconds.
void RoomLayer::actionFinished(Node* node) {
    if (!node || m_iUnlockIndex < 0) return;
    const structStory& story = XmlManager::shareXmlManager()->m_vStories[m_iUnlockIndex];
    MenuItemSprite* item = static_cast<MenuItemSprite*>(m_pStoryItems[m_iUnlockIndex]);
    if (node->getTag() == kBadgeTag) {
        node->runAction(ScaleTo::create(1.f, 0.5f));
        // The number is a sibling of the badge, not its child, so it has to be shrunk separately.
        if (Node* number = node->getParent()->getChildByTag(kBadgeNumberTag)) number->runAction(ScaleTo::create(1.f, 0.5f));
        // Over the tapped button, wherever the glide has the content now.
        float x = item->getPositionX() + m_pScrollView->getContentOffset().x;
        Sprite* open = Sprite::createWithSpriteFrameName(story.szOpenImage);
        // The overlay belongs to this layer, not to the content, hence the converted x: a button
        // at 1350 with the content at -1080 gives 270.
        open->setPosition(x, kButtonY);
        // Starts invisible so that FadeIn brings it up over the locked picture.
        open->setOpacity(0);
        addChild(open, 2, kUnlockPictureTag);
        if (ParticleSystem* stars = ParticleManager::shareParticleManager()->particleWithType(PARTICLE_STARS)) {
            stars->setPosition(x, kButtonY);
            addChild(stars, 2);
        }
        open->runAction(Sequence::create(FadeIn::create(1.f),
                                         CallFuncN::create(this, callfuncN_selector(RoomLayer::actionFinished)), nullptr));
    } else if (node->getTag() == kUnlockPictureTag) {
        // The button gets its open picture before the overlay goes, so the locked one doesn't show
        // through in between. The old picture takes the badge and number with it.
        item->setNormalImage(Sprite::createWithSpriteFrameName(story.szOpenImage));
        node->removeFromParentAndCleanup(true);
        // Set back before input returns, so the next tap isn't refused as if an unlock were still
        // playing.
        m_iUnlockIndex = -1;
        setInputEnabled(true);
    }
}
