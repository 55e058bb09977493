// Keys and a gamepad played as a touch held on the aim line.
#include "common/KeyAim.h"
#include <algorithm>
#include <cmath>
#include "ShotRules.h"
#include "common/InputDelivery.h"

namespace {
constexpr float kDesignW = 540.f, kDesignH = 960.f;
constexpr float kStickDeadZone = 0.25f;
// The middle of the next bubble's touch area: a tap there swaps the launcher's two bubbles.
constexpr float kSwapX = 335.f, kSwapY = 135.f;
}  // namespace

KeyAim::KeyAim(std::function<bool()> aimScreen)
    : m_fnAimScreen(std::move(aimScreen)), m_fAngle(static_cast<float>(M_PI / 2)) {}

// The flattest aims a finger can take: the corners of the screen on the y 230 line.
float KeyAim::minAngle() { return std::atan2(kAimMinY - kLaunchY, kDesignW - kLaunchX); }
float KeyAim::maxAngle() { return static_cast<float>(M_PI) - std::atan2(kAimMinY - kLaunchY, kLaunchX); }

void KeyAim::aimPoint(float angle, float& x, float& y) {
    // Where the ray from the launch point leaves the screen above the line, pulled in a
    // little so the point is always one a finger could touch.
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = (kDesignH - 10.f - kLaunchY) / std::max(dy, 1e-4f);
    if (dx > 1e-4f) t = std::min(t, (kDesignW - 1.f - kLaunchX) / dx);
    if (dx < -1e-4f) t = std::min(t, (1.f - kLaunchX) / dx);
    x = kLaunchX + dx * t;
    y = std::max(kAimMinY + 0.5f, kLaunchY + dy * t);
}

void KeyAim::keyDown(Key key) {
    if (!m_fnAimScreen()) return;
    switch (key) {
        case LEFT: m_bLeft = true; break;
        case RIGHT: m_bRight = true; break;
        case FIRE:
            if (m_bTouchDown) {
                endAim();
            } else {
                beginAim();
                m_bFirePending = true;
            }
            return;
        case SWAP: swap(); return;
    }
    if (!m_bTouchDown) beginAim();
}

void KeyAim::keyUp(Key key) {
    if (key == LEFT) m_bLeft = false;
    if (key == RIGHT) m_bRight = false;
}

void KeyAim::setStick(float x) {
    m_fStick = std::fabs(x) < kStickDeadZone ? 0.f : std::clamp(x, -1.f, 1.f);
    if (m_fStick != 0.f && !m_bTouchDown && m_fnAimScreen()) beginAim();
}

void KeyAim::update(float dt) {
    if (!m_fnAimScreen()) {
        // Paused, over, or another scene: a held aim is let go without firing.
        if (m_bTouchDown) releaseAim();
        m_bFirePending = false;
        return;
    }
    if (m_bFirePending) {
        m_bFirePending = false;
        endAim();
        return;
    }
    float turn = (m_bLeft ? 1.f : 0.f) - (m_bRight ? 1.f : 0.f) - m_fStick;
    if (turn == 0.f || !m_bTouchDown) return;
    m_fAngle = std::clamp(m_fAngle + turn * kSweepRate * dt, minAngle(), maxAngle());
    moveAim();
}

void KeyAim::beginAim() {
    float x, y;
    aimPoint(m_fAngle, x, y);
    sendDesignTouch(TouchPhase::BEGAN, x, y, kTouchId);
    m_bTouchDown = true;
}

void KeyAim::moveAim() {
    float x, y;
    aimPoint(m_fAngle, x, y);
    sendDesignTouch(TouchPhase::MOVED, x, y, kTouchId);
}

void KeyAim::endAim() {
    float x, y;
    aimPoint(m_fAngle, x, y);
    sendDesignTouch(TouchPhase::ENDED, x, y, kTouchId);
    m_bTouchDown = false;
}

// The held touch ends below the line, which gives the aim up without firing.
void KeyAim::releaseAim() {
    sendDesignTouch(TouchPhase::MOVED, kSwapX, kSwapY, kTouchId);
    sendDesignTouch(TouchPhase::ENDED, kSwapX, kSwapY, kTouchId);
    m_bTouchDown = false;
}

void KeyAim::swap() {
    // A held aim is let go first, then the tap, then the aim is taken up again where it was.
    const bool wasAiming = m_bTouchDown;
    if (wasAiming) releaseAim();
    sendDesignTouch(TouchPhase::BEGAN, kSwapX, kSwapY, kTouchId);
    sendDesignTouch(TouchPhase::ENDED, kSwapX, kSwapY, kTouchId);
    if (wasAiming) beginAim();
}
