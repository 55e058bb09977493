// The page's input for the browser host: mouse and touches on the canvas as
// touches, Escape and Backspace as back, F1 and the context-menu key as menu, and
// the arrows, up or space and tab as the keyboard's aim in the gameplay scene.
#pragma once

class WebHost;

void installWebInput(WebHost* host, const char* canvas);
// Once a frame, before the director's: a held arrow sweeps the aim.
void updateWebKeyAim(float dt);
