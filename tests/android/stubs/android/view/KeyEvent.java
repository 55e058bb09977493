// Test double: the key codes the host tests, and a key press with its repeat count.
package android.view;

public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;
    public static final int KEYCODE_VOLUME_UP = 24;
    private final int repeatCount;

    public KeyEvent(int repeatCount) { this.repeatCount = repeatCount; }
    public int getRepeatCount() { return repeatCount; }
}
