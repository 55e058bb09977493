// The engine reads plain files: the packaged assets are copied out once per
// installed version (a marker file holds the install time that was copied), on
// a thread of their own, since the first copy of every sheet and sound takes
// seconds the UI thread must not spend. The GL thread waits for it before launch.
package com.lyt.game;

import android.content.res.AssetManager;
import android.util.Log;
import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.Charset;

public final class AssetCopy {
    private static final Charset UTF8 = Charset.forName("UTF-8");
    private final Thread thread;

    private AssetCopy(Thread thread) { this.thread = thread; }

    public static AssetCopy start(final AssetManager manager, final File target, final String version) {
        Thread t = new Thread(new Runnable() {
            @Override public void run() { copyOnce(manager, target, version); }
        }, "asset-copy");
        t.start();
        return new AssetCopy(t);
    }

    // Blocks until the copy has ended (copied, already there, or failed and logged).
    public void await() {
        boolean interrupted = false;
        while (thread.isAlive()) {
            try {
                thread.join();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
    }

    static void copyOnce(AssetManager manager, File target, String version) {
        File marker = new File(target, ".copied");
        try {
            if (marker.exists() && version.equals(readText(marker))) return;
            copyTree(manager, "", target);
            writeFile(marker, version.getBytes(UTF8));
        } catch (IOException e) {
            Log.e(NativeEvents.TAG, "copying the assets failed: " + e);
        }
    }

    private static String readText(File file) throws IOException {
        byte[] bytes = new byte[(int) Math.min(file.length(), 256)];
        try (InputStream in = new FileInputStream(file)) {
            int n = 0;
            for (int got; n < bytes.length && (got = in.read(bytes, n, bytes.length - n)) > 0; ) n += got;
            return new String(bytes, 0, n, UTF8);
        }
    }

    private static void copyTree(AssetManager manager, String path, File target) throws IOException {
        String[] children = manager.list(path);
        if (children == null || children.length == 0) {
            try (InputStream in = manager.open(path)) {
                copyStream(in, target);
            }
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot make " + target);
        for (String child : children) copyTree(manager, path.isEmpty() ? child : path + "/" + child, new File(target, child));
    }

    private static void writeFile(File target, byte[] bytes) throws IOException {
        copyStream(new ByteArrayInputStream(bytes), target);
    }

    // Written to a side file and renamed, so a killed copy never leaves half a file.
    private static void copyStream(InputStream in, File target) throws IOException {
        File part = new File(target.getPath() + ".part");
        try (OutputStream out = new FileOutputStream(part)) {
            byte[] buffer = new byte[64 * 1024];
            for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        }
        if (!part.renameTo(target)) throw new IOException("cannot rename " + part);
    }
}
