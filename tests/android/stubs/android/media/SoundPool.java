// Test double: a SoundPool whose loads complete when the test says (on the
// device they complete later on another thread), whose plays fail for a sample
// not yet loaded, and whose every call is written to one journal.
package android.media;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static final class Builder {
        public Builder setMaxStreams(int n) { return this; }
        public Builder setAudioAttributes(AudioAttributes a) { return this; }
        public SoundPool build() { return new SoundPool(); }
    }

    public static final List<String> testJournal = new ArrayList<>();
    public static SoundPool testLast;
    private final List<Integer> pendingLoads = new ArrayList<>();
    private final List<Integer> loaded = new ArrayList<>();
    private final List<String> paths = new ArrayList<>();
    private OnLoadCompleteListener listener;
    private int nextStream = 100;

    SoundPool() { testLast = this; }

    public void setOnLoadCompleteListener(OnLoadCompleteListener l) { listener = l; }

    // 0 for a file that is not there, as SoundPool fails such a load.
    public int load(String path, int priority) {
        if (!new File(path).isFile()) return 0;
        paths.add(path);
        int sample = paths.size();
        pendingLoads.add(sample);
        testJournal.add("load " + new File(path).getName() + " -> " + sample);
        return sample;
    }

    public int play(int sample, float left, float right, int priority, int loop, float rate) {
        if (!loaded.contains(sample)) {
            testJournal.add("play " + sample + " not loaded");
            return 0;
        }
        int stream = nextStream++;
        testJournal.add("play " + sample + (loop != 0 ? " loop" : "") + " -> " + stream);
        return stream;
    }

    public void stop(int stream) { testJournal.add("stop " + stream); }
    public void pause(int stream) { testJournal.add("pause " + stream); }
    public void autoPause() { testJournal.add("autoPause"); }
    public void autoResume() { testJournal.add("autoResume"); }
    public void setVolume(int stream, float left, float right) { testJournal.add("volume " + stream + " " + left); }
    public boolean unload(int sample) {
        testJournal.add("unload " + sample);
        return true;
    }

    // Every pending load completes (status 0, or `status` for all of them).
    public void testCompleteLoads(int status) {
        List<Integer> now = new ArrayList<>(pendingLoads);
        pendingLoads.clear();
        for (int s : now) {
            if (status == 0) loaded.add(s);
            if (listener != null) listener.onLoadComplete(this, s, status);
        }
    }
}
