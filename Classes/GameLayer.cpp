// Gameplay scene: construction, set-up of everything shown, the frame cycle in
// its fixed order, the back key and tear-down.
#include "GameLayer.h"
#include "GameLayerShared.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <box2d/box2d.h>
#include "AppDelegate.h"
#include "BubbleContactListener.h"
#include "BubbleSprite.h"
#include "FailureDialog.h"
#include "GameContactFilter.h"
#include "GameGlobals.h"
#include "GameProgress.h"
#include "StartLayer.h"
#include "VictoryDialog.h"
#include "XmlManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Transition.h"

using namespace engine;

GameLayer::GameLayer(e_GamePattern_Type mode) : m_ePattern(mode) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            m_arrBubble[r][c].reset();
            m_arrBubbleSprite[r][c] = nullptr;
        }
    for (int c = 0; c < BOARD_COLS; ++c) m_arrAnchorBody[c] = nullptr;
    loadLevel();
}

GameLayer* GameLayer::createWithMode(e_GamePattern_Type mode) {
    GameLayer* layer = new GameLayer(mode);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Scene* GameLayer::scene(e_GamePattern_Type mode) {
    Scene* scene = Scene::create();
    if (GameLayer* layer = createWithMode(mode)) scene->addChild(layer);
    return scene;
}

GameLayer* GameLayer::findIn(Scene* scene) {
    if (!scene) return nullptr;
    // During a fade the director runs the transition; the scene is inside it.
    if (TransitionScene* fade = dynamic_cast<TransitionScene*>(scene)) {
        if (GameLayer* layer = findIn(fade->getInScene())) return layer;
        return findIn(fade->getOutScene());
    }
    for (Node* child : scene->getChildren())
        if (GameLayer* layer = dynamic_cast<GameLayer*>(child)) return layer;
    return nullptr;
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    m_fCleanDelay = 0.f;
    m_iThroughCount = 0;
    m_bThroughCounted = false;
    setKeypadEnabled(true);
    setAccelerometerEnabled(true);
    initPhysics();
    m_bUseSightLine = g_bUseSightLine;
    m_bDoubleScore = g_bUseDoubleScore;

    m_pAimLine = SpriteBatchNode::create("source/line_point.png", 100);
    m_pAimLine->setPosition(0, 0);
    m_pAimLine->setVisible(false);
    addChild(m_pAimLine);

    scheduleUpdate();
    schedule(schedule_selector(GameLayer::refreshBombDelayTime), 1.0f);

    Size win = windowSize();
    char name[64];
    std::snprintf(name, sizeof name, "gamebg_story%d.png", m_iStoryIndex + 1);
    m_pBackground = frameSprite(name);
    m_pBackground->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(m_pBackground, -1);

    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("music/Game_Back.ogg", true);
    if (!g_bAllowedMusic) audio->pauseBackgroundMusic();

    initFrozenRuption();
    buildBoardSprites();
    buildHud();
    buildPropBar();
    buildPauseButton();
    creatNextBubbleSprite();

    if (m_nMaxRow > 0) {
        m_pHighLine = frameSprite("high_line.png");
        float w = m_pHighLine->getContentSize().width;
        if (w > 0.f) m_pHighLine->setScaleX(540.f / w);  // a missing frame has no width
        m_pHighLine->setPosition(win.width * 0.5f, calcCircleCenter(m_nMaxRow, 0).y + 27.5f);
        addChild(m_pHighLine);
    }

    m_pComboLabel = LabelAtlas::create("", "fonts/digital.png", 39, 41, '0');
    m_pComboLabel->setPosition(200, 200);
    addChild(m_pComboLabel, 100, 10);

    buildShooter();

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create(this, callfunc_selector(GameLayer::ready)),
                               CallFunc::create(this, callfunc_selector(GameLayer::prepareDate)),
                               DelayTime::create(1.0f), CallFunc::create(this, callfunc_selector(GameLayer::go)),
                               nullptr));
    addObstacles();
    schedule(schedule_selector(GameLayer::playSpriteLeisureAction), 0.7f);
    StartLayer::notifyUI(4, "Game");
    return true;
}

void GameLayer::buildBoardSprites() {
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const tagBubble& cell = m_arrBubble[r][c];
            if (cell.vecFlag.empty() || cell.vecFlag.front() == CELL_ANCHOR) continue;
            BubbleSprite* sprite = BubbleSprite::create(cell.vecFlag);
            if (!sprite) continue;
            m_arrBubbleSprite[r][c] = sprite;
            sprite->setPosition(calcCircleCenter(r, c));
            addChild(sprite, 0);
            createKinematicBodys(calcCircleCenter(r, c), r, c);
        }
    }
    // The ceiling: invisible cells whose bodies carry the board's scroll.
    int anchorRow = m_nMaxRow + 1;
    if (anchorRow < 0 || anchorRow >= BOARD_ROWS) return;
    for (int c = 0; c < BOARD_COLS; ++c) {
        BubbleSprite* sprite = BubbleSprite::create(std::vector<int>());
        if (!sprite) continue;
        m_arrBubbleSprite[anchorRow][c] = sprite;
        sprite->setPosition(calcCircleCenter(anchorRow, c));
        addChild(sprite, 0);
        b2Body* body = createKinematicBodys(calcCircleCenter(anchorRow, c), anchorRow, c);
        m_ptAnchorStart = Vec2(body->GetPosition().x, body->GetPosition().y);
        m_arrAnchorBody[c] = body;
    }
    m_boardIsland.moveHubTo(m_pWorld, m_arrAnchorBody[0]);
}

void GameLayer::buildHud() {
    Size win = windowSize();
    float cx = win.width * 0.5f;

    Sprite* dialog = frameSprite("can_shoot_num_dialog.png");
    dialog->setAnchorPoint(Vec2(0, 0.5f));
    dialog->setPosition(180, 110);
    addChild(dialog, 1);

    m_pStepLabel = LabelAtlas::create("", "fonts/digital_step.png", 14, 15, '0');
    m_pStepLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pStepLabel->setPosition(205, 115);
    // The 14 x 15 glyphs are small for the number a player watches most: at 1.6 times
    // they fill the plate's 36 px band and read at a glance.
    m_pStepLabel->setScale(1.6f);
    addChild(m_pStepLabel, 1);

    m_pGrayLayer = Sprite::create();
    m_pGrayLayer->setTextureRect(Rect(0, 0, 540, 960));
    m_pGrayLayer->setColor(Color3B::BLACK);
    m_pGrayLayer->setOpacity(125);
    m_pGrayLayer->setPosition(270, 480);
    m_pGrayLayer->setVisible(false);
    addChild(m_pGrayLayer, 4);

    m_pRedLine = frameSprite("red_line.png");
    Rect box = m_pRedLine->boundingBox();
    if (box.size.width > 0.f && box.size.height > 0.f) {
        m_pRedLine->setScaleX(540.f / box.size.width);
        m_pRedLine->setScaleY(5.f / box.size.height);
    }
    m_pRedLine->setPosition(cx, 230);
    m_pRedLine->setVisible(false);
    addChild(m_pRedLine, 0, 29);

    Sprite* cloud = frameSprite("upper_cloud.png");
    cloud->setPosition(cx, 914);
    addChild(cloud, 3);

    m_pScoreLabel = LabelAtlas::create("0", "fonts/digital_score.png", 19, 27, '0');
    m_pScoreLabel->setAnchorPoint(Vec2(1, 0.5f));
    m_pScoreLabel->setPosition(214, 925);
    addChild(m_pScoreLabel, 3);

    m_pGameProgress = GameProgress::create(m_iOneStarScore, m_iTwoStarScore, m_iThreeStarScore);
    if (m_pGameProgress) {
        m_pGameProgress->setPosition(390, 925);
        addChild(m_pGameProgress, 3, 7);
    }

    const struct { const char* frame; float x, y; } decor[] = {
        {"meadow.png", cx, 63}, {"shooter_shadow.png", 270, 95},
        {"bottom_bracket.png", cx, 15}, {"change_sprite.png", 350, 160}};
    for (const auto& d : decor) {
        Sprite* s = frameSprite(d.frame);
        s->setPosition(d.x, d.y);
        addChild(s);
    }
}

void GameLayer::buildShooter() {
    Size win = windowSize();
    m_pShooter = frameSprite("shooter_leisure_0001.png");
    m_pShooter->setPosition(win.width * 0.5f + 20, 140);
    addChild(m_pShooter, 1);
    m_pShooterLeaf = frameSprite("shooter_leaf_ready_0001.png");
    m_pShooterLeaf->setPosition(win.width * 0.5f + 20, 140);
    addChild(m_pShooterLeaf, 3);
    playShooterLeisureAction();
}

void GameLayer::onEnter() { Layer::onEnter(); }

void GameLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    g_bAllowedExit = true;
}

void GameLayer::update(float dt) {
    Layer::update(dt);
    // A long frame (a slow device: the director passes up to 1/20 s) runs as
    // several steps of about 1/60 s. The shot then moves some 30 px between two
    // landing checks and settles in the cell it would settle in at full speed,
    // instead of one chosen from where it was 90 px earlier. A frame that is
    // only a little late stays one step.
    int steps = std::max(1, static_cast<int>(std::lround(dt / kLongestBoardStep)));
    for (int i = 0; i < steps; ++i) stepBoard(dt / static_cast<float>(steps));
}

void GameLayer::stepBoard(float dt) {
    m_fSceneTime += dt;
    updateStepCount();
    refreshTotalScore();
    if (!m_bIsFailure && !m_bIsVictory) {
        // While paused nothing on the board moves: no firing, no landing, no
        // sweep; the world below does not step either.
        if (!m_bPaused) {
            emiteShootSprite();
            collisionDetection(dt);
            detectSpriteMoveSpeed(dt);
            updateAllSpritePosition(dt);
            propThroughDetect();
            updateDynamicBubblePosition();
            updateHighLine();
        }
        judgeIsNearRedLine();
        judgeIsVictory();
        judgeIsFailure();
        updatePropsCount();
        calcMinColAndMaxCol();
    }
    // The world keeps stepping after the level is decided so that falling
    // bubbles finish their drop; a pause holds the shot and the fallers too.
    if (m_pWorld && !m_bPaused) m_pWorld->Step(dt, 8, 1);
}

void GameLayer::keyBackClicked() {
    if (!g_bAllowedExit) return;
    // While a fade runs (this scene leaving, or still coming in) the key belongs
    // to no screen: a second change must not start on top of the first.
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running || getParent() != running) return;
    // Once the level is over, back does what the end dialog's level-selection button does
    // (players expect back to act there); before the dialog is up it waits.
    if (m_bIsVictory || m_bIsFailure) {
        for (Node* child : getChildren()) {
            if (auto* won = dynamic_cast<VictoryDialog*>(child)) {
                won->returnRoomClicked(nullptr);
                return;
            }
            if (auto* lost = dynamic_cast<FailureDialog*>(child)) {
                lost->returnRoomClicked(nullptr);
                return;
            }
        }
        return;
    }
    if (!m_bPaused) {
        pauseCallBack(nullptr);
        return;
    }
    g_bAllowedExit = false;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic("music/Music_Back.ogg", false);
    if (!g_bAllowedMusic) audio->pauseBackgroundMusic();
    // Level selection registers itself as "level" once the screens exist.
    Scene* next = AppDelegate::createScene("level");
    if (next) {
        Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    } else {
        // No level selection to go to: stay and keep the gate open, or the
        // back key and every scene-changing button would be dead from now on.
        g_bAllowedExit = true;
    }
}

void GameLayer::keyMenuClicked() {}
void GameLayer::ccTouchesEnded(const std::vector<Touch*>&, Event*) {}
void GameLayer::scrollViewDidScroll(ScrollView*) {}
void GameLayer::scrollViewDidZoom(ScrollView*) {}

GameLayer::~GameLayer() {
    for (LabelAtlas* label : m_arrPropCountLabel)
        if (label) label->release();
    m_arrPropCountLabel.clear();
    if (m_pWorld) {
        // Detach the callbacks first: the world must not call into freed objects
        // while it tears its bodies down.
        m_pWorld->SetContactListener(nullptr);
        m_pWorld->SetContactFilter(nullptr);
    }
    delete m_pContactListener;
    m_pContactListener = nullptr;
    delete m_pContactFilter;
    m_pContactFilter = nullptr;
    delete m_pWorld;
    m_pWorld = nullptr;
    m_boardIsland.forget();
    m_pShootBody = nullptr;
    for (int c = 0; c < BOARD_COLS; ++c) m_arrAnchorBody[c] = nullptr;
    m_vecSameBubble.clear();
    m_vecFallBubble.clear();
    m_vecBomb.clear();
    m_vecFrozen.clear();
}
