// Sound through the browser's Web Audio: the files are read from the module's
// file system and decoded by the browser (ogg and mp3), once per file. Music and
// effects each have their own audio context, so pausing one is suspending its
// context and the other plays on. Browsers start audio only after a user
// gesture: both contexts are resumed on the page's first touch, click or key,
// and an effect asked for before that is skipped rather than played late.
#include <emscripten.h>
#include "../AudioBackend.h"
#include "../Log.h"

// clang-format off
EM_JS(int, ba_audio_open, (), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    function channel() {
        // Every source of a channel is connected to its one gain node, so a volume change reaches
        // sounds that are already playing.
        var ctx = new Ctx();
        var gain = ctx.createGain();
        gain.connect(ctx.destination);
        return {ctx: ctx, gain: gain};
    }
    var a = {
        music: null, fx: null,          // made on the first gesture
        musicPaused: false, fxPaused: false, musicVolume: 1, fxVolume: 1,
        buffers: {}, effects: {},
        track: null,                    // {path, loop, source}
        unlocked: false, decodedFiles: [], failed: 0
    };
    // True when the file is there; its decoding starts once there is a context.
    a.load = function(path) {
        // The map holds promises, so an entry may still be decoding.
        if (a.buffers[path]) return true;
        try {
            // FS.stat throws for a missing path, which the catch turns into false.
            if (!FS.isFile(FS.stat(path).mode)) return false;
        } catch (e) {
            return false;
        }
        // Before the first gesture only the file's presence is checked; it is decoded at a later
        // load or play.
        if (a.unlocked) a.decode(path);
        return true;
    };
    a.decode = function(path) {
        if (a.buffers[path]) return a.buffers[path];
        var bytes = FS.readFile(path);
        // The bytes may be a view into a larger buffer, and decodeAudioData takes over the buffer
        // it is given. The copy holds just the file: offset 16 and length 100 copy bytes 16 up to
        // 116.
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        // The promise is stored at once, so requests made during decoding share one decode. An
        // AudioBuffer is not tied to the context that decoded it, so music can use it as well.
        a.buffers[path] = a.fx.ctx.decodeAudioData(copy).then(
            function(buffer) { a.decodedFiles.push(path); return buffer; },
            function(err) {
                ++a.failed;
                console.warn('audio: cannot decode ' + path + ' (' + err + ')');
                // A failure becomes a null buffer, which the callers test for. It stays cached, so
                // the file is not decoded again until it is unloaded.
                return null;
            });
        return a.buffers[path];
    };
    // Browsers let a page make sound only after a gesture: the contexts are made
    // then, and a track asked for earlier starts.
    function unlock() {
        // One click can raise both pointerdown and mousedown; only the first may create the
        // contexts.
        if (a.unlocked) return;
        a.unlocked = true;
        a.music = channel();
        a.fx = channel();
        // Volumes and pauses set before the gesture had no context to act on, so the remembered
        // values are applied now, before any track starts.
        a.music.gain.gain.value = a.musicVolume;
        a.fx.gain.gain.value = a.fxVolume;
        if (a.musicPaused) a.music.ctx.suspend();
        if (a.fxPaused) a.fx.ctx.suspend();
        ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
            // The capture flag has to match the one used when adding, or the listener would stay.
            window.removeEventListener(type, unlock, true);
        });
        if (a.track) a.startTrack(a.track);
    }
    ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
        window.addEventListener(type, unlock, true);
    });
    a.startTrack = function(track) {
        if (!a.unlocked) return;
        a.decode(track.path).then(function(buffer) {
            // Decoding finishes later, and by then the track may have been stopped or replaced.
            // Comparing objects rather than paths also tells apart two plays of the same file, so
            // only the latest one starts.
            if (!buffer || a.track !== track) return;
            var source = a.music.ctx.createBufferSource();
            source.buffer = buffer;
            source.loop = track.loop;
            source.connect(a.music.gain);
            // The event also fires after stop(), when a newer track may be current; the identity
            // test keeps that one in place.
            source.onended = function() { if (a.track === track && !track.loop) a.track = null; };
            source.start();
            track.source = source;
        });
    };
    a.stopTrack = function() {
        var t = a.track;
        // Cleared even when no source exists yet, so that a decode still under way finds another
        // track, or none, and does not start.
        a.track = null;
        if (t && t.source) {
            try { t.source.stop(); } catch (e) {}
            t.source.disconnect();
        }
    };
    a.stopEffect = function(id) {
        var effect = a.effects[id];
        if (!effect) return;
        // An effect stopped while decoding has no source to stop. Its callback holds this same
        // object and reads the flag before starting.
        effect.stopped = true;
        if (effect.source) {
            try { effect.source.stop(); } catch (e) {}
            effect.source.disconnect();
        }
        delete a.effects[id];
    };
    // What plays, for the page and its tests.
    a.state = function() {
        // Effects still being decoded count as playing too, since their entry is made before the
        // sound starts.
        return {
            unlocked: a.unlocked, decoded: a.decodedFiles.slice(), failed: a.failed,
            music: a.track ? a.track.path : null, musicStarted: !!(a.track && a.track.source),
            musicRunning: !!(a.music && a.music.ctx.state === 'running'),
            effectsPlaying: Object.keys(a.effects).length
        };
    };
    Module['baAudio'] = a;
    return 1;
});

EM_JS(int, ba_audio_preload, (const char* path), {
    return Module['baAudio'].load(UTF8ToString(path)) ? 1 : 0;
});

// A result of 1 means the file is there, not that it has been decoded. A new track cancels an
// earlier pause, and the context must be resumed with it or the source would start in a suspended
// context and stay silent.
EM_JS(int, ba_audio_play_music, (const char* path, int loop), {
    var a = Module['baAudio'];
    var p = UTF8ToString(path);
    if (!a.load(p)) return 0;
    a.stopTrack();
    a.track = {path: p, loop: !!loop, source: null};
    a.musicPaused = false;
    if (a.unlocked) a.music.ctx.resume();
    a.startTrack(a.track);
    return 1;
});

// Before the gesture only the flag changes, and unlock acts on it. Suspending stops the context's
// clock, so the track later goes on from the same place.
EM_JS(void, ba_audio_pause_music, (), {
    var a = Module['baAudio'];
    a.musicPaused = true;
    if (a.unlocked) a.music.ctx.suspend();
});

EM_JS(void, ba_audio_resume_music, (), {
    var a = Module['baAudio'];
    a.musicPaused = false;
    if (a.unlocked) a.music.ctx.resume();
});

EM_JS(void, ba_audio_stop_music, (), { Module['baAudio'].stopTrack(); });

// The value is always remembered, because the gain node does not exist before the gesture.
EM_JS(void, ba_audio_set_volume, (int music, double volume), {
    var a = Module['baAudio'];
    if (music) a.musicVolume = volume; else a.fxVolume = volume;
    var channel = music ? a.music : a.fx;
    if (channel) channel.gain.gain.value = volume;
});

// The id comes from the caller, so the effect can be stopped before its decoding is done. An
// effect skipped for want of a gesture still returns 1, as nothing failed to load; its id has no
// entry, and stopping it does nothing.
EM_JS(int, ba_audio_play_effect, (unsigned int id, const char* path, int loop), {
    var a = Module['baAudio'];
    var p = UTF8ToString(path);
    if (!a.load(p)) return 0;
    // Before the first gesture nothing can play; the effect would only come late.
    if (!a.unlocked) return 1;
    var effect = {source: null, stopped: false};
    a.effects[id] = effect;
    a.decode(p).then(function(buffer) {
        if (!buffer || effect.stopped) { delete a.effects[id]; return; }
        var source = a.fx.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.connect(a.fx.gain);
        // Removes a finished effect, so the map keeps only those that are pending or playing.
        source.onended = function() { if (a.effects[id] === effect) delete a.effects[id]; };
        source.start();
        effect.source = source;
    });
    return 1;
});

EM_JS(void, ba_audio_stop_effect, (unsigned int id), {
    Module['baAudio'].stopEffect(id);
});

// Object.keys makes a separate list first, so stopEffect can delete entries during the loop.
EM_JS(void, ba_audio_stop_all_effects, (), {
    var a = Module['baAudio'];
    Object.keys(a.effects).forEach(function(id) { a.stopEffect(id); });
});

// The whole effects context is paused, so an effect started meanwhile is heard only after the
// resume.
EM_JS(void, ba_audio_pause_effects, (int pause), {
    var a = Module['baAudio'];
    a.fxPaused = !!pause;
    if (!a.unlocked) return;
    if (pause) a.fx.ctx.suspend();
    else a.fx.ctx.resume();
});

// Sources already playing keep their own reference to the buffer and play on. Music and effects
// share this map, so either kind of file can be dropped here.
EM_JS(void, ba_audio_unload, (const char* path), {
    delete Module['baAudio'].buffers[UTF8ToString(path)];
});
// clang-format on

namespace engine {
namespace {

// The sounds themselves live in Module['baAudio']; this side hands out effect ids and keeps two
// music flags, so isMusicPlaying answers without asking the browser. ba_audio_open has to succeed
// first, because the other ba_audio functions read that object.
class WebAudioBackend : public AudioBackend {
public:
    bool playMusic(const std::string& name, const std::string& fullPath, bool loop) override {
        m_bMusicOn = ba_audio_play_music(fullPath.c_str(), loop ? 1 : 0) != 0;
        m_bMusicPaused = false;
        if (!m_bMusicOn) log("audio: cannot load music %s", fullPath.c_str());
        return m_bMusicOn;
    }
    void pauseMusic() override {
        ba_audio_pause_music();
        m_bMusicPaused = true;
    }
    void resumeMusic() override {
        ba_audio_resume_music();
        m_bMusicPaused = false;
    }
    void stopMusic() override {
        ba_audio_stop_music();
        m_bMusicOn = false;
        m_bMusicPaused = false;
    }
    bool isMusicPlaying() const override { return m_bMusicOn && !m_bMusicPaused; }
    void setMusicVolume(float volume) override { ba_audio_set_volume(1, clamp(volume)); }

    unsigned int playEffect(const std::string& name, const std::string& fullPath, bool loop) override {
        unsigned int id = m_uNextId++;
        // 0 is the failure result, so a wrapped counter goes on at 1.
        if (m_uNextId == 0) m_uNextId = 1;
        if (!ba_audio_play_effect(id, fullPath.c_str(), loop ? 1 : 0)) {
            log("audio: cannot load effect %s", fullPath.c_str());
            return 0;
        }
        return id;
    }
    void stopEffect(unsigned int id) override { ba_audio_stop_effect(id); }
    void stopAllEffects() override { ba_audio_stop_all_effects(); }
    void pauseAllEffects() override { ba_audio_pause_effects(1); }
    void resumeAllEffects() override { ba_audio_pause_effects(0); }
    void setEffectsVolume(float volume) override { ba_audio_set_volume(0, clamp(volume)); }
    bool preloadEffect(const std::string& fullPath) override { return ba_audio_preload(fullPath.c_str()) != 0; }
    bool preloadMusic(const std::string& fullPath) override { return ba_audio_preload(fullPath.c_str()) != 0; }
    void unloadEffect(const std::string& fullPath) override { ba_audio_unload(fullPath.c_str()); }

private:
    // Limits the gain to 0..1: -0.2 becomes 0, 1.5 becomes 1 and 0.5 passes unchanged.
    static double clamp(float v) { return v < 0.f ? 0.0 : v > 1.f ? 1.0 : static_cast<double>(v); }

    unsigned int m_uNextId = 1;
    bool m_bMusicOn = false, m_bMusicPaused = false;
};

}  // namespace

// Opening installs the page-side state before a backend exists that could use it. Null is returned
// when the browser offers no audio context.
std::unique_ptr<AudioBackend> createWebAudioBackend() {
    if (!ba_audio_open()) {
        log("audio: this page has no Web Audio; sound is off");
        return nullptr;
    }
    return std::unique_ptr<AudioBackend>(new WebAudioBackend());
}

}  // namespace engine
