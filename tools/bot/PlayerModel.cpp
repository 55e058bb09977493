// The player model's eyes and hand: what clouds hide, how wide an aim goes.
#include "PlayerModel.h"
#include <algorithm>
#include <cmath>
#include "BoardGeometry.h"
#include "ShotRules.h"

namespace {
const float kPi = 3.14159265f;
// Launch angles the touch can give (the aiming threshold keeps it off the flat).
const float kMinAimRadians = 11.f * kPi / 180.f, kMaxAimRadians = 169.f * kPi / 180.f;
// A shot's centre meets a side wall at x 27.5 or 512.5.
const float kWallLeft = 27.5f, kWallRight = 512.5f;
}  // namespace

float guideLengthFor(bool sightLine) { return sightLine ? 18 * 40.f : 5 * 40.f; }

void hideUnderClouds(BubbleGrid& grid, const std::vector<CloudRect>& clouds, float scrollOffset) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            std::vector<int>& f = grid[r][c].vecFlag;
            if (f.empty() || f.back() == CELL_ANCHOR) continue;
            BoardPoint p = calcCellCenter(r, c, scrollOffset);
            for (const CloudRect& k : clouds)
                if (p.x >= k.x && p.x <= k.x + k.w && p.y >= k.y && p.y <= k.y + k.h) {
                    f.assign(1, kUnseenCode);
                    break;
                }
        }
}

float aimSpreadDegrees(const Flight& flight, float angle, const AimSkill& skill) {
    if (flight.bounces == 0) return skill.directDegrees;
    float c = std::cos(angle);
    if (std::fabs(c) < 1e-4f) return skill.directDegrees;
    float toWall = (c > 0 ? kWallRight - kLaunchX : kLaunchX - kWallLeft) / std::fabs(c);
    // The guide's dots run on past the wall, mirrored: a bounce they show is
    // aimed like a straight shot.
    return toWall <= skill.guideLength ? skill.directDegrees : skill.bankDegrees;
}

double hitChance(float widthDegrees, float spreadDegrees, const AimSkill& skill) {
    auto within = [&](float sigma) {
        return sigma <= 0.f ? 1.0 : std::erf(widthDegrees / 2.0 / (sigma * std::sqrt(2.0)));
    };
    return (1.0 - skill.hastyChance) * within(spreadDegrees) + skill.hastyChance * within(skill.hastyDegrees);
}

float humanAim(float angle, float spreadDegrees, const AimSkill& skill, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    float sigma = unit(rng) < skill.hastyChance ? skill.hastyDegrees : spreadDegrees;
    std::normal_distribution<float> error(0.f, sigma * kPi / 180.f);
    return std::min(kMaxAimRadians, std::max(kMinAimRadians, angle + error(rng)));
}

int thinkFrames(const AimSkill& skill, std::mt19937& rng) {
    return std::uniform_int_distribution<int>(skill.thinkMinFrames, std::max(skill.thinkMinFrames, skill.thinkMaxFrames))(rng);
}
