// Keyboard and gamepad play in the gameplay scene: left and right sweep the aim at a steady
// rate with the guide showing, fire and swap act as the fingers would. The aim is played as
// a touch held on the aim line (an on-screen point above the y 230 line), so every rule of
// a touch's aim, its angle limits included, applies to it unchanged.
#pragma once
#include <functional>

class KeyAim {
public:
    enum Key { LEFT = 0, RIGHT, FIRE, SWAP };

    // `aimScreen` says whether the running scene is the gameplay scene; keys do nothing
    // anywhere else.
    explicit KeyAim(std::function<bool()> aimScreen);

    void keyDown(Key key);
    void keyUp(Key key);
    // A gamepad stick's x from -1 (left) to 1 (right); a small dead zone reads as 0.
    void setStick(float x);
    // Once a frame, before the director's frame: moves the aim by the keys held.
    void update(float dt);

    float angle() const { return m_fAngle; }
    bool isAiming() const { return m_bTouchDown; }

    // Radians a second a held key turns the aim, and the aim's limits (0 = right, pi/2 up).
    static constexpr float kSweepRate = 1.2f;
    static float minAngle();
    static float maxAngle();
    // The on-screen point the held touch sits at for an angle.
    static void aimPoint(float angle, float& x, float& y);
    // The touch id the keys use: apart from the mouse (0) and the fingers (1 up).
    static constexpr int kTouchId = 900;

private:
    void beginAim();
    void moveAim();
    void endAim();
    void releaseAim();
    void swap();

    std::function<bool()> m_fnAimScreen;
    float m_fAngle;
    bool m_bLeft = false, m_bRight = false;
    float m_fStick = 0.f;
    bool m_bTouchDown = false;
    bool m_bFirePending = false;  // fire asked with no aim up: aim this frame, fire the next
};
