// Test double: a motion event with its pointers; testOf builds one.
package android.view;

public final class MotionEvent {
    public static final int ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2, ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5, ACTION_POINTER_UP = 6, ACTION_HOVER_MOVE = 7;

    private final int action, index;
    private final int[] ids;
    private final float[] xs, ys;

    private MotionEvent(int action, int index, int[] ids, float[] xs, float[] ys) {
        this.action = action;
        this.index = index;
        this.ids = ids;
        this.xs = xs;
        this.ys = ys;
    }

    // pointers: id, x, y for each pointer in turn.
    public static MotionEvent testOf(int action, int index, float... pointers) {
        int n = pointers.length / 3;
        int[] ids = new int[n];
        float[] xs = new float[n], ys = new float[n];
        for (int i = 0; i < n; i++) {
            ids[i] = (int) pointers[3 * i];
            xs[i] = pointers[3 * i + 1];
            ys[i] = pointers[3 * i + 2];
        }
        return new MotionEvent(action, index, ids, xs, ys);
    }

    public int getActionMasked() { return action; }
    public int getActionIndex() { return index; }
    public int getPointerCount() { return ids.length; }
    public int getPointerId(int i) { return ids[i]; }
    public float getX(int i) { return xs[i]; }
    public float getY(int i) { return ys[i]; }
}
