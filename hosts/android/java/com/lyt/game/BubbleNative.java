// The game's native entries, as the activity and its GL thread call them. Plain
// Java with no Android class, so a desktop JVM can load and drive the same library.
package com.lyt.game;

public final class BubbleNative {
    // Android's key codes for the two keys the game listens to.
    public static final int KEY_BACK = 4;
    public static final int KEY_MENU = 82;
    // Touch actions.
    public static final int TOUCH_DOWN = 0, TOUCH_MOVE = 1, TOUCH_UP = 2, TOUCH_CANCEL = 3;

    private BubbleNative() {}

    public static void load() { System.loadLibrary("bubbleark"); }

    // Before the first init: asset and data directories (null keeps the default),
    // and the first scene (null: the logo) with its story and level.
    public static native void configure(String assetsDir, String dataDir, String scene, int story, int level);
    // The GL thread made a new GL context; the next init rebuilds the game's GL objects.
    public static native void contextCreated();
    // The surface is ready (first time: launch; later: it was re-created).
    public static native void init(int width, int height);
    // False once the game has ended: the activity finishes then.
    public static native boolean frame(float seconds);
    // Surface pixels, origin top left; id is the pointer id.
    public static native void touch(int action, int id, float x, float y);
    public static native void key(int keyCode);
    public static native void pause();
    public static native void resume();
    // The gameplay scene's state as JSON; false when no game runs.
    public static native boolean writeState(String path);
    public static native void shutdown();
}
