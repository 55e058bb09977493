// The Android activity of the game: a portrait GLES 2 surface with its renderer
// thread, touches and the back and menu keys forwarded to the game, the life
// cycle, and the game's events received in onNativeEvent.
package com.lyt.game;

import android.app.Activity;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

public class BubbleActivity extends Activity {
    private GLSurfaceView view;
    private TouchForwarder touches;
    private KeyForwarder keys;
    private HostLifecycle lifecycle;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        BubbleNative.load();
        File assets = new File(getFilesDir(), "assets");
        copyAssetsOnce(getAssets(), assets);
        BubbleNative.configure(assets.getPath(), getFilesDir().getPath(), null, 1, 1);

        final GameCalls calls = GameCalls.NATIVE;
        BubbleRenderer renderer = new BubbleRenderer(calls);
        view = new GLSurfaceView(this) {
            @Override
            public boolean onTouchEvent(MotionEvent event) { return touches.onTouchEvent(event); }
        };
        view.setEGLContextClientVersion(2);
        // Keeping the context across a pause spares the game a reload of every texture.
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(renderer);
        touches = new TouchForwarder(calls, view::queueEvent);
        keys = new KeyForwarder(calls, view::queueEvent);
        lifecycle = new HostLifecycle(calls, view, renderer);
        setContentView(view);
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return keys.onKeyDown(keyCode) || super.onKeyDown(keyCode, event);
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
        lifecycle.onDestroy();
        super.onDestroy();
    }

    // Called by the game on its GL thread: which screen shows, play paused or resumed.
    public static void onNativeEvent(int code, String text) { NativeEvents.dispatch(code, text); }

    // The engine reads plain files: the packaged assets are copied out once per
    // installed version (a marker file holds the install time that was copied).
    private void copyAssetsOnce(AssetManager manager, File target) {
        File marker = new File(target, ".copied");
        String version = installedVersion();
        try {
            if (marker.exists() && version.equals(new String(Files.readAllBytes(marker.toPath()), StandardCharsets.UTF_8)))
                return;
            copyTree(manager, "", target);
            Files.write(marker.toPath(), version.getBytes(StandardCharsets.UTF_8));
        } catch (IOException e) {
            Log.e(NativeEvents.TAG, "copying the assets failed: " + e);
        }
    }

    private String installedVersion() {
        try {
            return Long.toString(getPackageManager().getPackageInfo(getPackageName(), 0).lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    private static void copyTree(AssetManager manager, String path, File target) throws IOException {
        String[] children = manager.list(path);
        if (children == null || children.length == 0) {
            copyFile(manager, path, target);
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot make " + target);
        for (String child : children) copyTree(manager, path.isEmpty() ? child : path + "/" + child, new File(target, child));
    }

    // Written to a side file and renamed, so a killed copy never leaves half a file.
    private static void copyFile(AssetManager manager, String path, File target) throws IOException {
        File part = new File(target.getPath() + ".part");
        try (InputStream in = manager.open(path); OutputStream out = new FileOutputStream(part)) {
            byte[] buffer = new byte[64 * 1024];
            for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        }
        if (!part.renameTo(target)) throw new IOException("cannot rename " + part);
    }
}
