// Test double: a MediaPlayer that plays files that exist, refuses others as the
// device does (IOException), and writes its calls to one journal.
package android.media;

import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

public class MediaPlayer {
    public static final List<String> testJournal = new ArrayList<>();
    public static int testLive = 0;  // players made and not released
    private String name = "?";
    private boolean playing = false, released = false;

    public MediaPlayer() { testLive++; }

    public void setDataSource(String path) throws IOException {
        if (!new File(path).isFile()) throw new IOException("no file " + path);
        name = new File(path).getName();
    }
    public void setLooping(boolean loop) { testJournal.add("looping " + name + " " + loop); }
    public void setVolume(float left, float right) { testJournal.add("volume " + name + " " + left); }
    public void prepare() throws IOException {}
    public void start() {
        playing = true;
        testJournal.add("start " + name);
    }
    public void pause() {
        playing = false;
        testJournal.add("pause " + name);
    }
    public boolean isPlaying() { return playing; }
    public void release() {
        if (released) return;
        released = true;
        playing = false;
        testLive--;
        testJournal.add("release " + name);
    }
}
