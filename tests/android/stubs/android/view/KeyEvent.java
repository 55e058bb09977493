// Test double: the key codes the host tests.
package android.view;

public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;
    public static final int KEYCODE_VOLUME_UP = 24;
}
