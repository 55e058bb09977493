// The score bar at the top of the gameplay screen: it fills towards the
// three-star score and lights three stars as the thresholds are passed. It also
// keeps the star level the victory path reads.
#pragma once
#include "engine/Node.h"

namespace engine { class ProgressTimer; class Sprite; }

class GameProgress : public engine::Node {
public:
    static GameProgress* create(int one, int two, int three);
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    ~GameProgress() override;

    // score: the new total; gain: the points just added.
    void setProgress(int score, int gain);
    int getStarLevel() const { return m_iStarLevel; }
    float getPercentage() const;

    void LightsStar1();
    void LightsStar2();
    void LightsStar3();

    engine::Sprite* getStar(int n) const;  // 1..3, nullptr until lit

protected:
    GameProgress() = default;
    void lightStar(int n, engine::Sprite*& slot);

    engine::ProgressTimer* m_pProgressBar = nullptr;
    int m_iOneStarScore = 0;
    int m_iTwoStarScore = 0;
    int m_iThreeStarScore = 0;
    engine::Sprite* m_pStar1 = nullptr;
    engine::Sprite* m_pStar2 = nullptr;
    engine::Sprite* m_pStar3 = nullptr;
    int m_iStarLevel = 0;
};
