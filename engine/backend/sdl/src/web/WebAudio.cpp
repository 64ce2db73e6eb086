/*
 * Plays the engine's sounds through the browser's Web Audio. The constructor sets up a JavaScript
 * object on Module that the other calls use, so it has to run first. Each play call runs the base
 * class, resolves the path to a file and passes it to JavaScript, where the file is decoded and
 * connected to the output. Until a tap or key has created the audio context, effects are lost, but
 * the music's path is remembered.
 */
#include "WebAudio.h"

#include "engine/FileUtils.h"

#include <emscripten.h>

namespace engine::sdl {

namespace {

// clang-format off
EM_JS(void, orvello_audio_init, (), {
    const audio = Module.orvelloAudio = {context: null, buffers: {}, music: null, musicPath: "", musicLoop: false};
    const start = () => {
        if (!audio.context) {
            // Made inside a tap or key handler, since browsers keep audio suspended without one.
            // The listeners stay, so music that could not start yet is tried again at the next
            // gesture.
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            audio.context = new Context();
        }
        if (!document.hidden) audio.context.resume();
        if (audio.musicPath && !audio.music) audio.playMusic(audio.musicPath, audio.musicLoop);
    };
    for (const kind of ["pointerdown", "touchend", "keydown"]) window.addEventListener(kind, start, true);
    document.addEventListener("visibilitychange", () => {
        if (!audio.context) return;
        if (document.hidden) audio.context.suspend(); else audio.context.resume();
    });
    // The decoded sound of a file of the packed assets, decoded once.
    audio.buffer = (path) => {
        if (!audio.buffers[path]) {
            let bytes;
            // A missing file becomes a rejected promise, which play turns into a warning; nothing
            // is cached, so a later call reads again.
            try { bytes = FS.readFile(path); } catch (e) { return Promise.reject(e); }
            // decodeAudioData takes over the buffer it gets, so it is given a copy of just this
            // file's bytes. The promise is cached, not the result: two quick plays share one
            // decoding.
            audio.buffers[path] = audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset,
                bytes.byteOffset + bytes.byteLength));
        }
        return audio.buffers[path];
    };
    audio.play = (path, loop, rate, pan, gain) => {
        const context = audio.context;
        if (!context || context.state !== "running") return null;
        const source = context.createBufferSource();
        const level = context.createGain();
        level.gain.value = gain;
        let out = level;
        if (context.createStereoPanner) {
            // Where the browser has no panner, `out` stays the gain node and the sound plays
            // unpanned.
            const panner = context.createStereoPanner();
            panner.pan.value = pan;
            level.connect(panner);
            out = panner;
        }
        out.connect(context.destination);
        source.connect(level);
        source.loop = loop;
        source.playbackRate.value = rate;
        audio.buffer(path).then((buffer) => { source.buffer = buffer; source.start(); })
            .catch(() => console.warn("audio: cannot play " + path));
        return source;
    };
    audio.playMusic = (path, loop) => {
        audio.stopMusic();
        audio.musicPath = path;
        audio.musicLoop = loop;
        audio.music = audio.play(path, loop, 1, 0, 1);
    };
    audio.stopMusic = () => {
        if (audio.music) { try { audio.music.stop(); } catch (e) {} }
        audio.music = null;
    };
});

EM_JS(void, orvello_audio_effect, (const char* path, int loop, float rate, float pan, float gain), {
    Module.orvelloAudio.play(UTF8ToString(path), !!loop, rate, pan, gain);
});

EM_JS(void, orvello_audio_music, (const char* path, int loop), {
    Module.orvelloAudio.playMusic(UTF8ToString(path), !!loop);
});

// The path is cleared too, or the next tap or key would start the music again.
EM_JS(void, orvello_audio_stop_music, (), {
    const audio = Module.orvelloAudio;
    audio.stopMusic();
    audio.musicPath = "";
});
// clang-format on

}  // namespace

WebAudio::WebAudio() { orvello_audio_init(); }

void WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    Audio::playEffect(path, loop, pitch, pan, gain);
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    // An empty path means the file was not found: the base class has been told, but nothing
    // sounds.
    if (!full.empty()) orvello_audio_effect(full.c_str(), loop ? 1 : 0, pitch, pan, gain);
}

void WebAudio::playBackgroundMusic(const std::string& path, bool loop) {
    Audio::playBackgroundMusic(path, loop);
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    // When the file is not found, music that is already playing goes on.
    if (!full.empty()) orvello_audio_music(full.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() {
    Audio::stopBackgroundMusic();
    orvello_audio_stop_music();
}

}  // namespace engine::sdl
