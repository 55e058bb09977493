// The Android activity of the game: a portrait GLES 2 surface letterboxed on
// black, with its renderer thread, touches and the back and menu keys forwarded
// to the game, the life cycle, and the game's events received in onNativeEvent.
// When the player leaves from the title's exit question, the activity finishes.
package com.lyt.game;

import android.app.Activity;
import android.content.pm.PackageManager;
import android.os.Bundle;
import android.view.Gravity;
import android.view.KeyEvent;
import android.view.ViewGroup;
import android.widget.FrameLayout;
import java.io.File;

public class BubbleActivity extends Activity {
    private GameView view;
    private KeyForwarder keys;
    private HostLifecycle lifecycle;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        BubbleNative.load();
        final File assets = new File(getFilesDir(), "assets");
        final String data = getFilesDir().getPath();
        // A launch may name its first scene (adb shell am start -e scene game
        // --ei story 2 --ei level 5 ...); without one the game opens on its logo.
        final String scene = getIntent().getStringExtra("scene");
        final int story = getIntent().getIntExtra("story", 1), level = getIntent().getIntExtra("level", 1);
        final AssetCopy copy = AssetCopy.start(getAssets(), assets, installedVersion());

        final GameCalls calls = GameCalls.NATIVE;
        BubbleRenderer renderer = new BubbleRenderer(calls);
        renderer.setBeforeLaunch(() -> {
            copy.await();
            BubbleNative.configure(assets.getPath(), data, scene, story, level);
        });
        renderer.setOnGameEnded(() -> runOnUiThread(this::finish));
        view = new GameView(this);
        view.setEGLContextClientVersion(2);
        // Keeping the context across a pause spares the game a reload of every texture.
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(renderer);
        GlQueue queue = view::queueEvent;
        view.setTouchForwarder(new TouchForwarder(calls, queue));
        keys = new KeyForwarder(calls, queue);
        lifecycle = new HostLifecycle(calls, view, renderer);

        FrameLayout root = new FrameLayout(this);
        root.setBackgroundColor(0xff000000);
        root.addView(view, new FrameLayout.LayoutParams(ViewGroup.LayoutParams.MATCH_PARENT,
                                                        ViewGroup.LayoutParams.MATCH_PARENT, Gravity.CENTER));
        setContentView(root);
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return keys.onKeyDown(keyCode, event.getRepeatCount()) || super.onKeyDown(keyCode, event);
    }

    @Override
    protected void onPause() {
        super.onPause();
        lifecycle.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        lifecycle.onResume();
    }

    @Override
    protected void onDestroy() {
        lifecycle.onDestroy(isFinishing());
        super.onDestroy();
    }

    // Called by the game on its GL thread: which screen shows, play paused or resumed.
    public static void onNativeEvent(int code, String text) { NativeEvents.dispatch(code, text); }

    private String installedVersion() {
        try {
            return Long.toString(getPackageManager().getPackageInfo(getPackageName(), 0).lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }
}
