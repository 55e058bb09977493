// The two keys the game listens to, back and menu, handed to the GL thread;
// every other key stays with the system (volume, home...). A key held down
// repeats: only its first press counts, or one long press would open and close
// the pause dialog many times over.
package com.lyt.game;

import android.view.KeyEvent;

public final class KeyForwarder {
    private final GameCalls calls;
    private final GlQueue glQueue;

    public KeyForwarder(GameCalls calls, GlQueue glQueue) {
        this.calls = calls;
        this.glQueue = glQueue;
    }

    // True when the key was the game's (its repeats too, so the system does not act on them).
    public boolean onKeyDown(int keyCode, int repeatCount) {
        if (keyCode != KeyEvent.KEYCODE_BACK && keyCode != KeyEvent.KEYCODE_MENU) return false;
        if (repeatCount > 0) return true;
        glQueue.post(() -> calls.key(keyCode));
        return true;
    }
}
