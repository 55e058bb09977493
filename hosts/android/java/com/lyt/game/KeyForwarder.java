// The two keys the game listens to, back and menu, handed to the GL thread;
// every other key stays with the system (volume, home...).
package com.lyt.game;

import android.view.KeyEvent;
import java.util.function.Consumer;

public final class KeyForwarder {
    private final GameCalls calls;
    private final Consumer<Runnable> glQueue;

    public KeyForwarder(GameCalls calls, Consumer<Runnable> glQueue) {
        this.calls = calls;
        this.glQueue = glQueue;
    }

    // True when the key was the game's.
    public boolean onKeyDown(int keyCode) {
        if (keyCode != KeyEvent.KEYCODE_BACK && keyCode != KeyEvent.KEYCODE_MENU) return false;
        glQueue.accept(() -> calls.key(keyCode));
        return true;
    }
}
