// The game's GL surface, measured to the letterboxed box of its parent (which
// centres it on black); touches go to the game in the surface's own pixels.
package com.lyt.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

public final class GameView extends GLSurfaceView {
    private TouchForwarder touches;

    public GameView(Context context) { super(context); }

    public void setTouchForwarder(TouchForwarder forwarder) { touches = forwarder; }

    @Override
    protected void onMeasure(int widthMeasureSpec, int heightMeasureSpec) {
        int[] box = Letterbox.fit(MeasureSpec.getSize(widthMeasureSpec), MeasureSpec.getSize(heightMeasureSpec));
        setMeasuredDimension(box[0], box[1]);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) { return touches != null && touches.onTouchEvent(event); }
}
