// Aim angle and predicted path.
#include "ShotRules.h"
#include <cmath>

// acos sees only the sideways share of the distance, so a point below the launch height gets the
// angle of its mirror image above.
bool calcAimAngle(float x, float y, float& angle) {
    if (x == 0.f && y == 0.f) return false;
    float dx = x - kLaunchX, dy = y - kLaunchY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0.f)) return false;  // on the launch point: no direction to aim in
    float cosine = dx / d;
    // Rounding can leave the ratio just outside -1 to 1, where acos gives NaN.
    if (cosine > 1.f) cosine = 1.f;
    if (cosine < -1.f) cosine = -1.f;
    angle = std::acos(cosine);
    return true;
}

float aimRotationDegrees(float angle) { return 90.f - (angle / 3.14f) * 180.f; }

// The 3.14 cancels the one in aimRotationDegrees: aim angle a comes back as theta = 1.57 - a.
// Rotation 0 gives (0, 56.25).
BoardPoint shotVelocityForRotation(float degrees) {
    float theta = degrees / 180.f * 3.14f;
    return BoardPoint{std::sin(theta) * 1800.f * 0.03125f, std::cos(theta) * 1800.f * 0.03125f};
}

std::vector<BoardPoint> predictPath(BoardPoint start, float slope,
                                    const std::function<bool(float, float)>& blocked,
                                    size_t maxPoints) {
    std::vector<BoardPoint> points;
    BoardPoint cur = start;
    // Each bounce adds no point, so bound the bounces as well as the points.
    for (int guard = 0; points.size() < maxPoints && guard < 4 * (int)maxPoints; ++guard) {
        BoardPoint step;
        // Slope 0 stands for straight up, which has no finite slope; its steps are 30 long, not
        // 40.
        if (slope == 0.f) {
            step.x = 0.f;
            step.y = 30.f;
        } else {
            float dx = std::sqrt(1600.f / (slope * slope + 1.f));
            if (slope > 0.f) { step.x = dx; step.y = slope * dx; }
            else { step.x = -dx; step.y = -slope * dx; }
        }
        float c = cur.y - cur.x * slope;
        BoardPoint next{cur.x + step.x, cur.y + step.y};
        // The point past the wall is dropped and the walk restarts 27.5 inside it on the old line:
        // from (270, 180) with slope -1, c is 450, so it resumes at (27.5, 422.5) with slope 1.
        if (next.x <= 0.f) {
            cur = BoardPoint{27.5f, slope * 27.5f + c};
            slope = -slope;
            continue;
        }
        if (next.x >= 540.f) {
            cur = BoardPoint{512.5f, slope * 512.5f + c};
            slope = -slope;
            continue;
        }
        if (blocked(next.x, next.y)) break;
        points.push_back(next);
        cur = next;
    }
    return points;
}
