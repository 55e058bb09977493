// Test double: the activity's root layout, keeping its one child.
package android.widget;

import android.content.Context;
import android.view.View;
import android.view.ViewGroup;

public class FrameLayout extends ViewGroup {
    public static class LayoutParams extends ViewGroup.LayoutParams {
        public int gravity;
        public LayoutParams(int width, int height, int gravity) {
            super(width, height);
            this.gravity = gravity;
        }
    }

    public View testChild;

    public FrameLayout(Context context) { super(context); }
    public void addView(View child, ViewGroup.LayoutParams params) { testChild = child; }
}
