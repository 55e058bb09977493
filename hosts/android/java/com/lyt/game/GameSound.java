// The engine's sound on the Java side, called from native code on the GL
// thread: effects through SoundPool, the music track through MediaPlayer.
// Paths are files below the copied asset tree, already known to exist.
package com.lyt.game;

public final class GameSound {
    private static EffectPlayer effects;
    private static MusicPlayer music;

    private GameSound() {}

    // Made on first use, so a process that never plays a sound opens no player.
    private static synchronized EffectPlayer effects() {
        if (effects == null) effects = new EffectPlayer();
        return effects;
    }

    private static synchronized MusicPlayer music() {
        if (music == null) music = new MusicPlayer();
        return music;
    }

    public static boolean playMusic(String path, boolean loop) { return music().play(path, loop); }
    public static void pauseMusic() { music().pause(); }
    public static void resumeMusic() { music().resume(); }
    public static void stopMusic() { music().stop(); }
    public static boolean isMusicPlaying() { return music().isPlaying(); }
    public static void setMusicVolume(float volume) { music().setVolume(volume); }

    // The effect's id (> 0), or 0 when it cannot play.
    public static int playEffect(String path, boolean loop) { return effects().play(path, loop); }
    public static void stopEffect(int id) { effects().stop(id); }
    public static void stopAllEffects() { effects().stopAll(); }
    public static void pauseAllEffects() { effects().pauseAll(); }
    public static void resumeAllEffects() { effects().resumeAll(); }
    public static void setEffectsVolume(float volume) { effects().setVolume(volume); }
    public static boolean preloadEffect(String path) { return effects().preload(path); }
    public static void unloadEffect(String path) { effects().unload(path); }
}
