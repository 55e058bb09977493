// Where the activity's input and life-cycle calls go to reach the game: the GL
// thread's queue (GLSurfaceView.queueEvent on the device, a list in tests).
package com.lyt.game;

public interface GlQueue {
    void post(Runnable call);
}
