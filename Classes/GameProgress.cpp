// Bar fill, star lighting with sound and sparks.
#include "GameProgress.h"
#include "GameEffects.h"
#include "GameGlobals.h"
#include "ParticleManager.h"
#include "ScoreRules.h"
#include "engine/ActionInterval.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// One star's sprite frame and its place, in the bar's own coordinates; the spark that goes with
// the star uses the same place.
struct StarPlace {
    const char* frame;
    Vec2 position;
};
// The stars sit at fixed places on the bar whatever the thresholds are.
const StarPlace kStars[3] = {
    {"progress_star1.png", Vec2(84.5f, -0.5f)},
    {"progress_star2.png", Vec2(100.f, 0.f)},
    {"progress_star3.png", Vec2(117.5f, 0.f)},
};
}  // namespace

// The thresholds are stored before init() runs. The bar comes back autoreleased, so the caller has
// to add it to a parent or retain it; a failed init() deletes it and gives nullptr.
GameProgress* GameProgress::create(int one, int two, int three) {
    GameProgress* bar = new GameProgress();
    bar->m_iOneStarScore = one;
    bar->m_iTwoStarScore = two;
    bar->m_iThreeStarScore = three;
    if (bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

GameProgress::~GameProgress() = default;

bool GameProgress::init() {
    if (!Node::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    Sprite* background = Sprite::createWithSpriteFrameName("bar_bg.png");
    background->setPosition(0.f, 0.f);
    addChild(background);

    m_pProgressBar = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
    m_pProgressBar->setType(ProgressTimer::Type::BAR);
    // A midpoint at x = 0 with a change rate of (1, 0) makes the fill grow from the left edge to
    // the right at full height.
    m_pProgressBar->setMidpoint(Vec2(0.f, 0.f));
    m_pProgressBar->setBarChangeRate(Vec2(1.f, 0.f));
    m_pProgressBar->setPosition(-36.f, -1.f);
    addChild(m_pProgressBar);
    m_pProgressBar->setPercentage(0.f);
    return true;
}

void GameProgress::onEnter() { Node::onEnter(); }

void GameProgress::update(float) {}

float GameProgress::getPercentage() const {
    return m_pProgressBar ? m_pProgressBar->getPercentage() : 0.f;
}

Sprite* GameProgress::getStar(int n) const {
    switch (n) {
        case 1: return m_pStar1;
        case 2: return m_pStar2;
        case 3: return m_pStar3;
        default: return nullptr;
    }
}

// The fill moves on from its current percentage by the gain, while the stars depend on the total
// score alone. The three checks are separate ifs, not an else chain, so one large gain that jumps
// from level 0 to 3 lights all the stars in order. A level of 0 leaves m_iStarLevel as it was.
void GameProgress::setProgress(int score, int gain) {
    // The thresholds stay 0 when no level file could be named (they are never
    // computed then): the bar stays where it is instead of dividing by zero.
    if (m_pProgressBar && m_iThreeStarScore > 0)
        m_pProgressBar->setPercentage(nextProgressFill(m_pProgressBar->getPercentage(), gain, m_iThreeStarScore));
    StarThresholds thresholds{m_iOneStarScore, m_iTwoStarScore, m_iThreeStarScore};
    int level = starLevelFor(score, thresholds);
    if (level >= 1) {
        LightsStar1();
        m_iStarLevel = 1;
    }
    if (level >= 2) {
        LightsStar2();
        m_iStarLevel = 2;
    }
    if (level >= 3) {
        LightsStar3();
        m_iStarLevel = 3;
    }
}

void GameProgress::LightsStar1() { lightStar(1, m_pStar1); }
void GameProgress::LightsStar2() { lightStar(2, m_pStar2); }
void GameProgress::LightsStar3() { lightStar(3, m_pStar3); }

// The slot is a reference to the star's member pointer, and a filled slot means the star is
// already lit. That lets setProgress ask again on every score change while sound, fade and spark
// happen once per star. n must be 1 to 3, since it indexes kStars without a check.
void GameProgress::lightStar(int n, Sprite*& slot) {
    if (slot) return;
    playSound("music/effect/StarLevel.ogg");
    ParticleSystem* spark = ParticleManager::shareParticleManager()->particleWithType(PARTICLE_STAR_SPARK);

    const StarPlace& place = kStars[n - 1];
    slot = Sprite::createWithSpriteFrameName(place.frame);
    slot->setPosition(place.position);
    slot->setOpacity(0);
    slot->runAction(FadeIn::create(0.7f));
    addChild(slot);
    // Without a spark the star still lights up.
    if (spark) {
        spark->setPosition(place.position);
        addChild(spark);
    }
}
