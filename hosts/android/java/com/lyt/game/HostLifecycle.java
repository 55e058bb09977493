// The activity's life cycle as the game hears it: the game's pause runs on the
// GL thread before that thread stops, its resume after the thread is back, and
// the last call ends the run.
package com.lyt.game;

import android.opengl.GLSurfaceView;

public final class HostLifecycle {
    private final GameCalls calls;
    private final GLSurfaceView view;
    private final BubbleRenderer renderer;
    private boolean paused = false;

    public HostLifecycle(GameCalls calls, GLSurfaceView view, BubbleRenderer renderer) {
        this.calls = calls;
        this.view = view;
        this.renderer = renderer;
    }

    public void onPause() {
        if (paused) return;
        paused = true;
        // Queued first, so the game saves and stops its music before the GL thread waits.
        view.queueEvent(calls::pause);
        view.onPause();
    }

    public void onResume() {
        if (!paused) return;
        paused = false;
        view.onResume();
        view.queueEvent(() -> {
            renderer.restartClock();
            calls.resume();
        });
    }

    public void onDestroy() { view.queueEvent(calls::shutdown); }
}
