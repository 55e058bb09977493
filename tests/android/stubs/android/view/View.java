// Test double: a view, its measuring (sizes only: a measure's mode bits are not kept)
// and its background.
package android.view;

import android.content.Context;

public class View {
    public static class MeasureSpec {
        public static int getSize(int measure) { return measure; }
        public static int testExactly(int size) { return size; }
    }

    private int measuredWidth, measuredHeight;

    public View(Context context) {}
    public boolean onTouchEvent(MotionEvent event) { return false; }
    public void setBackgroundColor(int color) {}
    protected void onMeasure(int widthMeasureSpec, int heightMeasureSpec) {
        setMeasuredDimension(widthMeasureSpec, heightMeasureSpec);
    }
    protected final void setMeasuredDimension(int width, int height) {
        measuredWidth = width;
        measuredHeight = height;
    }
    public final int getMeasuredWidth() { return measuredWidth; }
    public final int getMeasuredHeight() { return measuredHeight; }
    public void testMeasure(int width, int height) { onMeasure(width, height); }
}
