// The GL thread's side of the host: the game's set-up once before its launch,
// the native init on every new surface size or re-created surface, and one
// frame per draw with the time since the last; the end of the game is told once.
package com.lyt.game;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public final class BubbleRenderer implements GLSurfaceView.Renderer {
    // A frame after a long stall (a debugger, a slow resume) advances at most this
    // much, so the board does not jump.
    static final float MAX_FRAME_SECONDS = 0.25f;

    public interface Clock {
        long nanos();
    }

    private final GameCalls calls;
    private final Clock clock;
    private Runnable beforeLaunch;
    private Runnable onGameEnded;
    private long lastNanos = -1;
    private boolean ended = false;

    public BubbleRenderer(GameCalls calls) { this(calls, System::nanoTime); }

    public BubbleRenderer(GameCalls calls, Clock clock) {
        this.calls = calls;
        this.clock = clock;
    }

    // Runs on the GL thread before the first init (the assets copied, the game configured).
    public void setBeforeLaunch(Runnable r) { beforeLaunch = r; }
    // Runs once, on the GL thread, when a frame says the game has ended.
    public void setOnGameEnded(Runnable r) { onGameEnded = r; }

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {
        // A new context (first start or after it was lost): the next size call
        // hands it to the game, which rebuilds its GL objects. GLSurfaceView
        // calls this only for a new context, never for one kept over a pause.
        calls.contextCreated();
        lastNanos = -1;
    }

    @Override
    public void onSurfaceChanged(GL10 gl, int width, int height) {
        if (beforeLaunch != null) {
            Runnable r = beforeLaunch;
            beforeLaunch = null;
            r.run();
        }
        calls.init(width, height);
        lastNanos = -1;
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        if (ended) return;
        long now = clock.nanos();
        float seconds = lastNanos < 0 ? 0f : (now - lastNanos) / 1e9f;
        lastNanos = now;
        if (calls.frame(Math.max(0f, Math.min(seconds, MAX_FRAME_SECONDS)))) return;
        ended = true;
        if (onGameEnded != null) onGameEnded.run();
    }

    // Called on the GL thread after the activity resumed: the pause is not a frame.
    void restartClock() { lastNanos = -1; }
}
