// Test double: a view.
package android.view;

import android.content.Context;

public class View {
    public View(Context context) {}
    public boolean onTouchEvent(MotionEvent event) { return false; }
}
