// The title screen's intro: the bird, the dolphin, the rabbit and the pig, the
// name and its mark fly in one after the other on the first showing of a run;
// a short tap, or any later showing, puts them in their final places at once.
#include <cmath>
#include "StartLayer.h"
#include "GameEffects.h"
#include "GameGlobals.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using namespace engine;

namespace {
// Tag of the entrance action, so a skip can tell an actor still flying in.
constexpr int kEntranceActionTag = 0x1A;
// A finger that moved this far or less (whole points) is a tap.
constexpr int kTapSlop = 20;

struct ActorFinal {
    int iTag;
    const char* pFrame;
    int iZ;
    Vec2 ptFinal;  // where a skip puts it
};
// In the order of the intro; a skip settles the animating actor and all below it.
const ActorFinal kActors[] = {
    {StartLayer::kTagBird, "Bird_Start_0001.png", 0, Vec2(168.f, 168.f)},
    {StartLayer::kTagDolphin, "Dolphin_Start.png", 1, Vec2(440.f, 142.f)},
    {StartLayer::kTagRabbit, "Rabbit_Start.png", 0, Vec2(400.f, 292.f)},
    {StartLayer::kTagPig, "Pig_Start.png", 0, Vec2(120.f, 436.f)},
    {StartLayer::kTagName, "Name_Start.png", 0, Vec2(270.f, 740.f)},
    {StartLayer::kTagMark, "Name_Mark.png", 0, Vec2(350.f, 807.f)},
};
const Vec2 kBirdEntranceEnd(168.f, 168.f);
const Vec2 kRabbitEntranceEnd(400.f, 292.f);
const Vec2 kPigEntranceEnd(120.f, 526.f);
}  // namespace

Node* StartLayer::actor(int tag, const char* frame, int z) {
    if (Node* existing = getChildByTag(tag)) return existing;
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        // Stand in with an empty sprite so the intro's chain still runs to its end.
        log("StartLayer: intro frame %s missing", frame);
        sprite = Sprite::create();
    }
    addChild(sprite, z, tag);
    return sprite;
}

void StartLayer::initAnimation() {
    Node* bird = actor(kTagBird, "Bird_Start_0001.png", 0);
    bird->setPosition(0.f, 0.f);
    m_iActionTag = kTagBird;
    Action* entrance = Sequence::create(
        {Spawn::create({ScaleTo::create(0.01f, 0.01f), RotateTo::create(0.01f, 45.f), MoveTo::create(0.01f, Vec2(0.f, 0.f))}),
         ScaleTo::create(0.2f, 0.5f, 1.05f),
         Spawn::create({ScaleTo::create(0.1f, 1.05f), RotateTo::create(0.1f, 30.f), MoveTo::create(0.1f, Vec2(168.f, 168.f))}),
         ScaleTo::create(0.1f, 1.f)});
    entrance->setTag(kEntranceActionTag);
    bird->runAction(entrance);
    if (isFirstIn) {
        AudioEngine::getInstance()->playBackgroundMusic("music/Music_Back.ogg", true);
        // Music switched off earlier in the run stays silent.
        if (!g_bAllowedMusic) AudioEngine::getInstance()->pauseBackgroundMusic();
        isFirstIn = false;
        actionFinished(bird);  // the dolphin enters while the bird is still moving
    } else {
        StopCurrentAction();
    }
}

void StartLayer::runEntrance(Node* node, const Vec2& launch, float squashX, float squashY, const Vec2& final, bool chain) {
    node->setScale(0.01f);
    FiniteTimeAction* then = chain ? static_cast<FiniteTimeAction*>(CallFuncN::create([this](Node* n) { actionFinished(n); }))
                                   : static_cast<FiniteTimeAction*>(CallFuncN::create([this](Node* n) { breathe(n); }));
    Action* entrance = Sequence::create({MoveTo::create(0.01f, launch), ScaleTo::create(0.2f, squashX, squashY),
                                         Spawn::create({MoveTo::create(0.1f, final), ScaleTo::create(0.1f, 1.05f)}),
                                         ScaleTo::create(0.1f, 1.f), then});
    entrance->setTag(kEntranceActionTag);
    node->runAction(entrance);
}

void StartLayer::breathe(Node* node) {
    node->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(1.f, 1.01f), ScaleTo::create(1.f, 1.f)})));
}

void StartLayer::sway(Node* node) {
    // Delay of 0 s or 1 s so the three animals do not turn in step.
    float delay = static_cast<float>((engine::rand() % 200) / 100);
    node->runAction(RepeatForever::create(Spawn::create(
        {Sequence::create({ScaleTo::create(1.f, 1.02f), ScaleTo::create(1.f, 1.f)}),
         Sequence::create({DelayTime::create(delay), RotateBy::create(4.f, 10.f), RotateBy::create(4.f, -10.f)})})));
}

void StartLayer::flap(Node* bird) {
    Animation* animation = frameAnimation("Bird_Start_%04d.png", 1, 8, 0.03f);
    if (!animation) return;
    bird->runAction(RepeatForever::create(
        Sequence::create({Repeat::create(Animate::create(animation), 2), DelayTime::create(2.f)})));
}

void StartLayer::actionFinished(Node* node) {
    switch (node ? node->getTag() : -1) {
        case kTagBird: {
            Node* dolphin = actor(kTagDolphin, "Dolphin_Start.png", 1);
            dolphin->setPosition(440.f, -86.f);
            m_iActionTag = kTagDolphin;
            runEntrance(dolphin, Vec2(440.f, 0.f), 0.5f, 1.05f, Vec2(440.f, 142.f), true);
            break;
        }
        case kTagDolphin: {
            Node* rabbit = actor(kTagRabbit, "Rabbit_Start.png", 0);
            rabbit->setPosition(440.f, 140.f);
            m_iActionTag = kTagRabbit;
            runEntrance(rabbit, Vec2(430.f, 198.f), 0.5f, 1.05f, kRabbitEntranceEnd, false);
            Node* pig = actor(kTagPig, "Pig_Start.png", 0);
            pig->setPosition(-83.f, 436.f);
            m_iActionTag = kTagPig;
            runEntrance(pig, Vec2(0.f, 526.f), 1.05f, 0.5f, kPigEntranceEnd, false);
            Node* name = actor(kTagName, "Name_Start.png", 0);
            name->setPosition(270.f, 1051.f);
            m_iActionTag = kTagName;
            name->runAction(Sequence::create({EaseElasticOut::create(MoveTo::create(1.f, Vec2(270.f, 740.f))),
                                              CallFuncN::create([this](Node* n) { actionFinished(n); })}));
            break;
        }
        case kTagName: {
            Node* mark = actor(kTagMark, "Name_Mark.png", 0);
            mark->setPosition(350.f, 807.f);
            mark->setScale(0.1f);
            m_iActionTag = kTagMark;
            mark->runAction(Sequence::create({EaseElasticOut::create(ScaleTo::create(0.8f, 1.f)),
                                              EaseSineIn::create(ScaleTo::create(0.2f, 1.f)),
                                              CallFuncN::create([this](Node* n) { actionFinished(n); })}));
            break;
        }
        case kTagMark: finishIntro(); break;
        default: break;
    }
}

void StartLayer::finishIntro() {
    m_iActionTag = -1;
    if (Node* name = getChildByTag(kTagName)) {
        name->stopAllActions();
        breathe(name);
    }
    for (int tag : {kTagDolphin, kTagRabbit, kTagPig}) {
        Node* animal = getChildByTag(tag);
        if (!animal) continue;
        animal->stopAllActions();
        sway(animal);
    }
    if (Node* bird = getChildByTag(kTagBird)) flap(bird);
}

void StartLayer::placeFinal(int tag) {
    for (const ActorFinal& a : kActors) {
        if (a.iTag != tag) continue;
        Node* node = actor(a.iTag, a.pFrame, a.iZ);
        node->stopAllActions();
        node->setPosition(a.ptFinal);
        node->setScale(1.f);
        node->setRotation(tag == kTagBird ? 45.f : 0.f);
        if (tag == kTagName) breathe(node);
    }
}

void StartLayer::StopCurrentAction() {
    if (m_iActionTag == -1) return;
    if (Node* current = getChildByTag(m_iActionTag)) current->stopAllActions();
    bool settling = false;
    for (const ActorFinal& a : kActors) {
        if (a.iTag == m_iActionTag) settling = true;
        if (settling) {
            placeFinal(a.iTag);
            continue;
        }
        // An earlier actor still flying in (the rabbit and the pig while the name
        // falls) lands where its own entrance ends, not stuck half-way.
        Node* node = getChildByTag(a.iTag);
        if (!node || !node->getActionByTag(kEntranceActionTag)) continue;
        node->stopAllActions();
        node->setScale(1.f);
        if (a.iTag == kTagRabbit) node->setPosition(kRabbitEntranceEnd);
        if (a.iTag == kTagPig) node->setPosition(kPigEntranceEnd);
        if (a.iTag == kTagBird) {
            node->setPosition(kBirdEntranceEnd);
            node->setRotation(30.f);
        }
    }
    finishIntro();
}

bool StartLayer::ccTouchBegan(Touch* touch, Event*) {
    m_ptTapBegin = touch->getLocation();
    return true;
}

void StartLayer::ccTouchEnded(Touch* touch, Event*) {
    Vec2 end = touch->getLocation();
    int moved = static_cast<int>(std::hypot(end.x - m_ptTapBegin.x, end.y - m_ptTapBegin.y));
    if (moved <= kTapSlop && m_iActionTag != -1) StopCurrentAction();
}
