// The one music track in a MediaPlayer, read from its file and prepared at
// once (the tracks are small local files). A pause keeps the player and its
// place; a new track or a stop releases the old player.
package com.lyt.game;

import android.media.MediaPlayer;
import android.util.Log;
import java.io.IOException;

final class MusicPlayer {
    private MediaPlayer player;
    private boolean paused = false;
    private float volume = 1f;

    synchronized boolean play(String path, boolean loop) {
        release();
        MediaPlayer p = new MediaPlayer();
        try {
            p.setDataSource(path);
            p.setLooping(loop);
            p.setVolume(volume, volume);
            p.prepare();
            p.start();
        } catch (IOException | RuntimeException e) {
            Log.w(NativeEvents.TAG, "sound: cannot play " + path + ": " + e);
            p.release();
            return false;
        }
        player = p;
        paused = false;
        return true;
    }

    synchronized void pause() {
        if (player == null || paused) return;
        paused = true;
        if (player.isPlaying()) player.pause();
    }

    synchronized void resume() {
        if (player == null || !paused) return;
        paused = false;
        player.start();
    }

    synchronized void stop() { release(); }

    synchronized boolean isPlaying() { return player != null && !paused && player.isPlaying(); }

    synchronized void setVolume(float v) {
        volume = Math.max(0f, Math.min(1f, v));
        if (player != null) player.setVolume(volume, volume);
    }

    private void release() {
        if (player == null) return;
        player.release();
        player = null;
        paused = false;
    }
}
