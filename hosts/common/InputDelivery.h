// Input given in design coordinates (calls and scripts) delivered the way real
// input arrives: touches through the GL view's entry points in window pixels,
// keys through the keypad dispatcher. Shared by the headless and desktop hosts.
#pragma once
#include "common/InputScript.h"

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// Design point to window pixels (origin top left, y down) through the exact-fit view.
void designToScreen(float x, float y, float& sx, float& sy);
// Nothing happens while the director has no GL view.
// A touch at window pixels (origin top left, y down), as a phone reports it.
void sendScreenTouch(TouchPhase phase, float sx, float sy, int id);
void sendDesignTouch(TouchPhase phase, float x, float y, int id);
void sendBackKey();
void sendMenuKey();
// Scripted touches are touch 0.
void deliverInputEvent(const InputEvent& ev);
