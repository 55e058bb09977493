// Sound effects in a SoundPool. SoundPool loads a file in the background and
// plays nothing until it is loaded, so an effect asked for before that is kept
// and started when its load completes (unless stopped meanwhile). The game
// knows an effect by the id given here; SoundPool's stream ids stay inside.
package com.lyt.game;

import android.media.AudioAttributes;
import android.media.SoundPool;
import android.util.Log;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

final class EffectPlayer implements SoundPool.OnLoadCompleteListener {
    private static final int MAX_STREAMS = 8;
    // Ids of effects that may still sound; the oldest are forgotten past this
    // many (a short effect has long ended by then, a looping one keeps its stream).
    private static final int KEPT_IDS = 64;

    private static final class Play {
        final int id, sample;
        final boolean loop;
        int stream;

        Play(int id, int sample, boolean loop) {
            this.id = id;
            this.sample = sample;
            this.loop = loop;
        }
    }

    private final SoundPool pool;
    private final Map<String, Integer> samples = new HashMap<>();
    private final Set<Integer> loaded = new HashSet<>();
    private final List<Play> waiting = new ArrayList<>();
    private final Map<Integer, Play> playing = new LinkedHashMap<>();
    private int nextId = 1;
    private float volume = 1f;
    private boolean paused = false;

    EffectPlayer() {
        AudioAttributes attributes = new AudioAttributes.Builder()
            .setUsage(AudioAttributes.USAGE_GAME)
            .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
            .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(attributes).build();
        pool.setOnLoadCompleteListener(this);
    }

    synchronized int play(String path, boolean loop) {
        int sample = sampleOf(path);
        if (sample == 0) return 0;
        Play p = new Play(takeId(), sample, loop);
        if (loaded.contains(sample))
            start(p);
        else
            waiting.add(p);
        return p.id;
    }

    synchronized void stop(int id) {
        Play p = playing.remove(id);
        if (p != null) pool.stop(p.stream);
        for (Iterator<Play> it = waiting.iterator(); it.hasNext(); )
            if (it.next().id == id) it.remove();
    }

    synchronized void stopAll() {
        for (Play p : playing.values()) pool.stop(p.stream);
        playing.clear();
        waiting.clear();
    }

    synchronized void pauseAll() {
        paused = true;
        pool.autoPause();
    }

    synchronized void resumeAll() {
        paused = false;
        pool.autoResume();
    }

    synchronized void setVolume(float v) {
        volume = Math.max(0f, Math.min(1f, v));
        for (Play p : playing.values()) pool.setVolume(p.stream, volume, volume);
    }

    synchronized boolean preload(String path) { return sampleOf(path) != 0; }

    synchronized void unload(String path) {
        Integer sample = samples.remove(path);
        if (sample == null) return;
        loaded.remove(sample);
        for (Iterator<Play> it = waiting.iterator(); it.hasNext(); )
            if (it.next().sample == sample) it.remove();
        pool.unload(sample);
    }

    // SoundPool's thread (the main looper): start what waited for this sample.
    @Override
    public synchronized void onLoadComplete(SoundPool soundPool, int sample, int status) {
        if (status != 0) Log.w(NativeEvents.TAG, "sound: effect " + sample + " did not load (" + status + ")");
        else loaded.add(sample);
        for (Iterator<Play> it = waiting.iterator(); it.hasNext(); ) {
            Play p = it.next();
            if (p.sample != sample) continue;
            it.remove();
            if (status == 0) start(p);
        }
    }

    private int sampleOf(String path) {
        Integer known = samples.get(path);
        if (known != null) return known;
        int sample = pool.load(path, 1);
        if (sample == 0) {
            Log.w(NativeEvents.TAG, "sound: cannot load " + path);
            return 0;
        }
        samples.put(path, sample);
        return sample;
    }

    private void start(Play p) {
        // Looping effects outrank short ones when the streams run out.
        p.stream = pool.play(p.sample, volume, volume, p.loop ? 1 : 0, p.loop ? -1 : 0, 1f);
        if (p.stream == 0) return;
        if (paused) pool.pause(p.stream);
        playing.put(p.id, p);
        if (playing.size() > KEPT_IDS) {
            Iterator<Play> oldest = playing.values().iterator();
            while (oldest.hasNext() && playing.size() > KEPT_IDS)
                if (!oldest.next().loop) oldest.remove();
        }
    }

    private int takeId() {
        int id = nextId;
        nextId = nextId == Integer.MAX_VALUE ? 1 : nextId + 1;
        return id;
    }
}
