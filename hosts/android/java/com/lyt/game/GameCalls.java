// What the Java host asks of the game: one interface so the activity's own logic
// runs against a recording double in tests and against the native library here.
package com.lyt.game;

public interface GameCalls {
    void contextCreated();
    void init(int width, int height);
    // False once the game has ended (the player chose to leave).
    boolean frame(float seconds);
    void touch(int action, int id, float x, float y);
    void key(int keyCode);
    void pause();
    void resume();
    void shutdown();

    // The real game: the native entries of libbubbleark.so.
    GameCalls NATIVE = new GameCalls() {
        @Override public void contextCreated() { BubbleNative.contextCreated(); }
        @Override public void init(int width, int height) { BubbleNative.init(width, height); }
        @Override public boolean frame(float seconds) { return BubbleNative.frame(seconds); }
        @Override public void touch(int action, int id, float x, float y) { BubbleNative.touch(action, id, x, y); }
        @Override public void key(int keyCode) { BubbleNative.key(keyCode); }
        @Override public void pause() { BubbleNative.pause(); }
        @Override public void resume() { BubbleNative.resume(); }
        @Override public void shutdown() { BubbleNative.shutdown(); }
    };
}
