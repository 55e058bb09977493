// The gameplay scene: the board and its sprites, the physics world, the
// launcher, the HUD and the frame cycle that ties aiming, landing and the board
// rules together. Its sources are split by concern (GameLayer*.cpp).
#pragma once
#include <string>
#include <vector>
#include "BoardIsland.h"
#include "BubbleTypes.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"

class b2World;
class b2Body;
class BubbleSprite;
class BubbleContactListener;
class GameContactFilter;
class GameProgress;
namespace engine {
class Scene;
class Sprite;
class SpriteBatchNode;
class LabelAtlas;
class Menu;
}

class GameLayer : public engine::Layer, public engine::ScrollViewDelegate {
public:
    // The child that holds the clouds over the board while they are up.
    static const int kTagCloudLayer = 33;
    // -- the scene, and the layer a running scene shows
    static engine::Scene* scene(e_GamePattern_Type mode);
    // The layer the running scene shows, if it is a gameplay scene.
    static GameLayer* findIn(engine::Scene* scene);

    // -- the node's life and frame cycle, called by the engine
    ~GameLayer() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Leaving the scene stops the looping clock and recovery sounds.
    void onExit() override;
    void update(float dt) override;
    void draw() override;

    // -- input, delivered by the touch and key dispatchers and the prop bar's scroll view
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    // The pause button, and the pause dialog's resume.
    void pauseCallBack(engine::Ref* sender);

    // -- the board and the launcher, read by the autoplay bot, the bench and the state dump
    const tagBubble& bubbleAt(int row, int col) const { return m_arrBubble[row][col]; }
    // The whole board, for tools that forecast shots on it (the autoplay bot).
    const BubbleGrid& getBoard() const { return m_arrBubble; }
    BubbleSprite* spriteAt(int row, int col) const { return m_arrBubbleSprite[row][col]; }
    int getMinRow() const { return m_nMinRow; }
    int getMaxRow() const { return m_nMaxRow; }
    float getScrollOffset() const { return m_fScrollOffset; }
    float getMoveSpeed() const { return m_fMoveSpeed; }
    engine::Sprite* getHighLine() const { return m_pHighLine; }
    bool canShoot() const { return m_bCanShoot; }
    bool existDynamicBody();
    BubbleSprite* getReadySprite() const { return m_pReadySprite; }
    BubbleSprite* getNextSprite() const { return m_pNextSprite; }
    BubbleSprite* getShootSprite() const { return m_pShootSprite; }

    // -- the clocks that hold the board: props and the bomb
    bool isTimeStands() const { return m_bTimeStands; }
    bool isRecoveryForce() const { return m_bRecoveryForce; }
    bool isChainRunning() const { return m_bChainRunning; }
    bool isBombClockRunning() const { return m_bBombClock; }
    int getBombDelayTime() const { return m_iBombDelayTime; }

    // -- score, flow and outcome
    int getScoreNum() const { return m_iScoreNum; }
    int getComboCount() const { return m_iComboCount; }
    int getCanShootNum() const { return m_iCanShootNum; }
    int getThreeStarScore() const { return m_iThreeStarScore; }
    bool isGameRunning() const { return m_bGameRunning; }
    bool isPaused() const { return m_bPaused; }
    bool isVictory() const { return m_bIsVictory != 0; }
    bool isFailure() const { return m_bIsFailure != 0; }
    // Stars the win was worth, -1 until the victory dialog has decided them.
    int getStarsEarned() const { return m_iStarsEarned; }
    // "redLine", "noShots", "bomb" once lost; empty otherwise.
    const char* getFailureCause() const;
    // The state as one JSON object (rows, score, shots, combo, outcome, cells).
    std::string dumpState() const;

protected:
    // -- construction and level set-up
    // Builds the layer for a mode (members, then the level load); `init` follows.
    explicit GameLayer(e_GamePattern_Type mode);
    static GameLayer* createWithMode(e_GamePattern_Type mode);
    void loadLevel();
    bool isFileExist(const char* name);
    void copyData(std::string dir, const char* name);
    static std::string base64Decode(const unsigned char* data, int length);
    void InitLevelData(std::string path);
    void initBufData(int row, int col, int code);
    void prepareDate();
    void buildBoardSprites();
    void buildHud();
    void buildShooter();
    void buildPauseButton();

    // -- frame cycle
    // One step of the frame cycle; update runs it once, or several times for a long frame.
    void stepBoard(float dt);
    static constexpr float kLongestBoardStep = 1.0f / 60.0f;
    void updateAllSpritePosition(float dt);
    void updateHighLine();
    void detectSpriteMoveSpeed(float dt);
    void updateDynamicBubblePosition();

    // -- board model and geometry
    engine::Vec2 calcCircleCenter(int row, int col);
    void getAroundBubble(int row, int col);
    void calcMinColAndMaxCol();
    float lowestBubbleLineY();
    // Only the nine ceiling anchors are left: the level is won once nothing moves.
    bool isBoardCleared() const;

    // -- physics bodies
    void initPhysics();
    b2Body* createKinematicBodys(engine::Vec2 centre, int row, int col);
    void createShootBubbleSprite(BubbleSprite* sprite);
    void createSpriteBody(int row, int col, std::vector<int> codes);
    void destroyBodyOfSprite(engine::Node* sprite);
    void setAllKinematicVelocity(float vy, bool wake);

    // -- aiming, the launcher and the shot
    void calcRadians(engine::Vec2 point);
    std::vector<engine::Vec2> calcDrawPointList(engine::Vec2 start, float slope, bool continuing);
    bool aimAllowed() const;
    bool throughAngleOk() const;
    void dropAimInProgress();
    void setShooterTouch(bool on);
    void emiteShootSprite();
    void changeShootReadySprite();
    void creatNextBubbleSprite();
    void playShooterLeisureAction();
    void playShooterReadyAction();
    void playShooterGoAction();
    void playShooterReadyActionCallBack();
    void abandonShooterReady();
    void playShooterEndActionCallBack();
    void finishedJumpToReadyLocation();
    void delayMarkNoShootSprite(float dt);

    // -- landing
    // The shot in flight loses its body and stops being the shot; its sprite is
    // the caller's to remove or to let fall.
    void forgetShot();
    void collisionDetection(float dt);
    void collision(int row, int col);
    // A shot that met the board where it cannot settle (no free cell around the
    // bubble it touched) drops away, and the launcher is ready again.
    void dropBlockedShot();
    // A bomb, chain or cross shot that meets a bubble with no free cell around
    // it goes off against that bubble; false when the shot carries no such prop.
    bool goOffAgainst(int row, int col);
    void playCollisionAction(int row, int col, float angle);

    // -- matching, removal and falling
    void setSameBubble(int colour, int row, int col);
    void frozenAfterSameDetect();
    bool cleanTheSameBubble(engine::Node* node, void* data);
    void createFallSpriteAnimal();
    void queueRemoval(const tagBubble& entry);
    void callBackRemoveBubble(engine::Node* node, const tagBubble& entry);
    void callBackCreateParticleAndbody(engine::Node* node, const tagBubble& entry);
    void removeSpriteFromScene(engine::Node* sprite);
    void getVacantBubble();

    // -- special bubbles
    void cobWebDetect();
    void bombDetect();
    void frozenDetect(int col, int row);
    bool needleDetect(int col, int row);
    bool magneticDetect(int col, int row);
    void initFrozenRuption();
    void refreshBombDelayTime(float dt);
    void bombEffect(engine::Node* node, void* data);
    bool bombEffectCallBack(engine::Node* node, void* data);
    void playSpriteLeisureAction(float dt);

    // -- shot props: through, bomb, cross, chain
    bool propDetect(int col, int row);
    void propThroughDetect();
    engine::Rect throughShotBox() const;
    void finishThroughShot();
    void propBombEffect(int col, int row);
    void propCrossEffect(int col, int row);
    void propChainEffect(int col, int row);
    void propBombEffectCallBack(float dt);
    void propCrossEffectCallBack(float dt);
    void propChainEffectCallBack(float dt);
    void propAddBlinkWhiteBackGround();
    void repeatforeverAfterFirstAction(engine::Node* node);
    void repeatforeverAfterFirstAction1(engine::Node* node);

    // -- level props: time stop, recovery, clean-up; the clouds
    void useTimeStands();
    void useTimeStandsCallBack(float dt);
    void useRecoveryForce();
    void useRecoveryForceCallBack(float dt);
    void useCleanUp();
    void useCleanUpCallBack(float dt);
    void showCleanUpHint();
    // Time stop, recovery and chain hold the board over one base speed (SpeedOverride).
    void beginMoveSpeedOverride(int which);
    void endMoveSpeedOverride(int which);
    void stopPropLoopSound(const char* key);
    void buildCloudLayer();
    void addObstacles();

    // -- prop bar
    // The bar: seven prop buttons in a 400 x 70 window, four count badges, and
    // a button beside it that slides the strip to the level props and back.
    void buildPropBar();
    void propBarSlideCallBack(engine::Ref* sender);
    void propBtnCallBack(engine::Ref* sender);
    void playPropTitleAction(PROP_TYPE prop);
    void playPropTitleActionCallBack();
    void updatePropsCount();

    // -- score and HUD
    int calcLevelScore();
    void calcSpriteScore(engine::Vec2 point);
    void playScoreAction(engine::Vec2 point, int value);
    void scoreActionFinishedCallBack(engine::Node* node);
    void collisionExtraAtion(engine::Vec2 point, int count);
    void extraAtionFinishRemoveCombo();
    void extraAtionFinishRemoveLabel();
    void playEliminateAchievementAction(int count);
    void removeActionFinishedSprite(engine::Node* node);
    void refreshTotalScore();
    void updateStepCount();

    // -- start sequence
    void displayTargetDialog(int story, int level);
    void ready();
    void readyCallBack();
    void go();
    void goCallBack();

    // -- level flow: warnings, victory, failure, pause
    void judgeIsNearRedLine();
    void judgeIsVictory();
    void judgeIsFailure();
    bool isDecided() const { return m_bIsVictory || m_bIsFailure; }
    void playWarningEffect();
    void playWarningEffectCallBack();
    void playLeftTenShootBubble();
    void playLeftTenShootBubbleCallBack(engine::Node* node);
    void playVictoryEffect(float dt);
    void modifyVictoryCanShootNum(float dt);
    void playVictoryEffectRefreshShootCountCallBack(engine::Node* node);
    void playVictoryEffectCallBack(float dt);
    void updateDlgScoreNum(float dt);
    void playDialogAction(float dt);
    void setGrayBackGroundVisible(bool show);
    void setGrayBackGroundVisibleCallBack();
    void pauseGameLayer();
    void resumeGameLayer();
    void setPlayMenusEnabled(bool on);
    void recordFlowEvent(const char* name);
    std::string flowStateJson() const;
    // Scene time at which the named flow event ("victory", "victoryDialog",
    // "failure", "pause", "resume") last happened; -1 when it never did.
    float flowEventTime(const std::string& name) const;

    // -- state readers for the test subclasses
    engine::Menu* getPropMenu() const { return m_pPropMenu; }
    engine::Menu* getPropSlideMenu() const { return m_pPropSlideMenu; }
    engine::ScrollView* getPropScrollView() const { return m_pPropScrollView; }
    const std::vector<engine::LabelAtlas*>& getPropCountLabels() const { return m_arrPropCountLabel; }
    bool hasObstacle() const { return m_bHasObstacle; }
    float getSavedMoveSpeed() const { return m_fSavedMoveSpeed; }
    bool isBombExploded() const { return m_bBombExploded; }
    // The flags that hold the bomb clock, set directly.
    void setClockHolds(bool paused, bool timeStands, bool chainRunning) {
        m_bPaused = paused;
        m_bTimeStands = timeStands;
        m_bChainRunning = chainRunning;
    }
    void setScoreNum(int score) { m_iScoreNum = score; }
    engine::Menu* getPauseMenu() const { return m_pPauseMenu; }
    engine::Sprite* getRedLine() const { return m_pRedLine; }
    engine::Sprite* getGrayLayer() const { return m_pGrayLayer; }
    int getCoinsEarned() const { return m_iCoinsEarned; }
    // Seconds of scene time since the scene started (virtual frames in tests).
    float getSceneTime() const { return m_fSceneTime; }
    // How many red-line warning flashes were started.
    int getWarningFlashes() const { return m_iWarningFlashes; }
    float getAimAngle() const { return m_fAimAngle; }
    engine::Vec2 getShootVelocity() const { return engine::Vec2(m_fShootVelX, m_fShootVelY); }
    b2World* getWorld() const { return m_pWorld; }
    GameProgress* getGameProgress() const { return m_pGameProgress; }
    const std::vector<tagBomb>& getBombs() const { return m_vecBomb; }
    const std::vector<tagFrozen>& getFrozen() const { return m_vecFrozen; }
    const std::vector<engine::Vec2>& getDrawPoints() const { return m_vecDrawPoint; }
    engine::SpriteBatchNode* getAimLine() const { return m_pAimLine; }
    int getOneStarScore() const { return m_iOneStarScore; }
    int getTwoStarScore() const { return m_iTwoStarScore; }
    // How often the last-ten warning was started (its banner comes with the flow step).
    int getLeftTenWarnings() const { return m_iLeftTenWarnings; }
    // Bubbles the last finished through shot cleared or dropped.
    int getLastThroughCount() const { return m_iLastThroughCount; }
    // Bubbles the through shot in flight has cleared or dropped so far.
    int getThroughCount() const { return m_iThroughCount; }
    // Start delay of the next clean effect of the matched set being removed.
    float getCleanDelay() const { return m_fCleanDelay; }

    // -- state
    e_GamePattern_Type m_ePattern;
    std::vector<engine::Vec2> m_vecDrawPoint;
    BubbleGrid m_arrBubble;
    BubbleSprite* m_arrBubbleSprite[BOARD_ROWS][BOARD_COLS];
    std::vector<tagBubble> m_vecSameBubble;
    std::vector<tagBubble> m_vecFallBubble;
    float m_fAimAngle = 0.f, m_fShootVelX = 0.f, m_fShootVelY = 0.f;
    engine::Vec2 m_ptAimPoint, m_ptTouchEnd;
    bool m_bCanShoot = true;
    bool m_bShooterReady = false, m_bFireRequested = false;
    engine::Sprite* m_pBackground = nullptr;
    bool m_bUseSightLine = false;
    bool m_bDoubleScore = false;
    int m_nMinRow = -1, m_nMaxRow = -1;
    BubbleSprite* m_pShootSprite = nullptr;
    BubbleSprite* m_pReadySprite = nullptr;
    BubbleSprite* m_pNextSprite = nullptr;
    bool m_bNoShootSprite = false;
    float m_fScrollOffset = 0.f;
    int m_iScoreNum = 0;
    int m_arrColourCandidate[4] = {-1, -1, -1, -1};
    bool m_bPaused = false;
    bool m_bReadyActionRunning = false;
    bool m_bShootWithProp = false;
    std::vector<tagBomb> m_vecBomb;
    std::vector<tagFrozen> m_vecFrozen;
    float m_fShotFlightTime = 0.f;           // how long the shot in flight has been flying
    BubbleSprite* m_pTimedShot = nullptr;    // the shot that time belongs to (compared, never used)
    tagBubble m_arrAroundBubble[6];
    bool m_bGameRunning = false;
    b2World* m_pWorld = nullptr;
    b2Body* m_pShootBody = nullptr;
    BubbleContactListener* m_pContactListener = nullptr;
    GameContactFilter* m_pContactFilter = nullptr;
    BoardIsland m_boardIsland;               // the board bodies solved as one island
    engine::SpriteBatchNode* m_pAimLine = nullptr;
    engine::ScrollView* m_pPropScrollView = nullptr;
    engine::Menu* m_pPropMenu = nullptr;
    std::vector<engine::LabelAtlas*> m_arrPropCountLabel;
    engine::Node* m_pPropBar = nullptr;
    engine::Menu* m_pPropSlideMenu = nullptr;
    bool m_bPropBarSlid = false;  // the strip shows the level props
    // Whether the launcher bubbles' shot props were taken from a counter: only
    // those are given back when another prop replaces them.
    bool m_bReadyPropPaid = false, m_bNextPropPaid = false;
    GameProgress* m_pGameProgress = nullptr;
    int m_iStoryIndex = 0, m_iLevelNum = 1;
    engine::Sprite* m_pHighLine = nullptr;
    engine::LabelAtlas* m_pComboLabel = nullptr;
    engine::LabelAtlas* m_pStepLabel = nullptr;
    engine::LabelAtlas* m_pScoreLabel = nullptr;
    engine::Sprite* m_pShooter = nullptr;
    engine::Sprite* m_pShooterLeaf = nullptr;
    engine::Sprite* m_pGrayLayer = nullptr;
    engine::Sprite* m_pRedLine = nullptr;
    engine::Menu* m_pPauseMenu = nullptr;
    int m_iRemoveCount = 0;
    bool m_bChainRunning = false;
    int m_iComboCount = 0;
    bool m_bBombExploded = false, m_bBombClock = false;
    int m_iBombDelayTime = 60;
    bool m_bWarningPlaying = false;
    struct FlowEvent {
        std::string strName;
        float fAt = 0.f;
    };
    std::vector<FlowEvent> m_vecFlowEvent;  // outcome, dialog, pause and resume, in order
    float m_fSceneTime = 0.f;
    bool m_bLevelLoaded = false;  // the level file gave a board; an unloaded level is never decided
    int m_iFailureCause = 0;      // FailureCause of the loss
    int m_iStarsEarned = -1;
    int m_iStarGainNow = 0;       // stars the saved result added to the level's record
    int m_iCoinsEarned = 0;
    int m_iWarningFlashes = 0;
    int m_iOneStarScore = 0, m_iTwoStarScore = 0, m_iThreeStarScore = 0;
    int32_t m_bIsVictory = 0, m_bIsFailure = 0;
    int m_iCanShootNum = 60;
    float m_fMoveSpeed = -0.25f, m_fSavedMoveSpeed = -0.25f;
    bool m_bTimeStands = false, m_bRecoveryForce = false, m_bHasObstacle = false;
    b2Body* m_arrAnchorBody[BOARD_COLS];
    engine::Vec2 m_ptAnchorStart;

    int m_iLeftTenWarnings = 0;
    int m_iLastThroughCount = 0;
    // Per-level state of the removal and the through shot: a scene left mid-way
    // must not hand it on to the next level, so it lives with the layer.
    float m_fCleanDelay = 0.f;     // the effects of one matched set follow each other over 0.21 s
    int m_iThroughCount = 0;       // bubbles the through shot in flight cleared or dropped so far
    bool m_bThroughCounted = false;  // the through shot in flight has taken its one combo step
    bool m_bTouchRegistered = false;
};
