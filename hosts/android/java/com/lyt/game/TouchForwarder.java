// Turns the view's motion events into the game's touches: each pointer by its
// id, in surface pixels, handed to the GL thread through the given queue.
package com.lyt.game;

import android.view.MotionEvent;

public final class TouchForwarder {
    private final GameCalls calls;
    private final GlQueue glQueue;

    public TouchForwarder(GameCalls calls, GlQueue glQueue) {
        this.calls = calls;
        this.glQueue = glQueue;
    }

    public boolean onTouchEvent(MotionEvent event) {
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                sendOne(event, event.getActionIndex(), BubbleNative.TOUCH_DOWN);
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                sendOne(event, event.getActionIndex(), BubbleNative.TOUCH_UP);
                return true;
            case MotionEvent.ACTION_MOVE:
                // One move event carries every pointer that is down.
                for (int i = 0; i < event.getPointerCount(); i++) sendOne(event, i, BubbleNative.TOUCH_MOVE);
                return true;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < event.getPointerCount(); i++) sendOne(event, i, BubbleNative.TOUCH_CANCEL);
                return true;
            default:
                return false;
        }
    }

    // The event object is recycled once this returns: copy what the GL thread needs.
    private void sendOne(MotionEvent event, int index, int action) {
        final int id = event.getPointerId(index);
        final float x = event.getX(index), y = event.getY(index);
        glQueue.post(() -> calls.touch(action, id, x, y));
    }
}
