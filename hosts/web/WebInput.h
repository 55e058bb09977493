// The page's input for the browser host: mouse and touches on the canvas as
// touches, Escape and Backspace as back, F1 and the context-menu key as menu.
#pragma once

class WebHost;

void installWebInput(WebHost* host, const char* canvas);
