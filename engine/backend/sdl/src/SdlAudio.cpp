/*
 * Plays sound effects and one piece of background music at a time through SDL_mixer. The
 * constructor tries to open a device, and findDevice tries again while there is none. mOpen is set
 * only after everything has started; until then play and stop calls reach just the Audio base
 * class. Files are loaded at their first play and kept by path until the destructor.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include "QuietStderr.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

SdlAudio::SdlAudio() { open(); }

void SdlAudio::findDevice() {
    if (!mOpen) open();
}

void SdlAudio::open() {
    bool started = false, opened = false;
    {
        QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (started) {
            Mix_Init(MIX_INIT_MP3);
            opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        }
    }
    if (!started) {
        log("audio: no sound device (%s); playing silently", SDL_GetError());
        return;
    }
    if (!opened) {
        log("audio: no sound device (%s); playing silently", Mix_GetError());
        // Left started, SDL's audio would go on looking for devices (ALSA's hot-plug thread lists them
        // every few seconds, allocating as it goes) for a game that plays nothing.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    mOpen = true;
}

// A failed open has already undone its own start, so without mOpen nothing is left to release.
// Chunks and music must be freed before Mix_CloseAudio.
SdlAudio::~SdlAudio() {
    if (!mOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : mEffects) Mix_FreeChunk(chunk);
    for (auto& [path, music] : mMusic) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    Audio::playEffect(path, loop, pitch, pan, gain);
    if (!mOpen) return;
    // A new path gets a null entry here, which the load below fills through the reference.
    Mix_Chunk*& chunk = mEffects[path];
    if (chunk == nullptr) {
        const std::string full = FileUtils::instance().fullPathForFilename(path);
        if (full.empty() || (chunk = Mix_LoadWAV(full.c_str())) == nullptr) {
            log("audio: cannot play \"%s\"", path.c_str());
            // The reference dangles after this, so the function must return; a later call tries
            // the file again.
            mEffects.erase(path);
            return;
        }
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With all 16 channels busy the effect is dropped.
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // Pan -1 … 1 becomes left and right levels.
    const float p = std::clamp(pan, -1.f, 1.f);
    // Pan 0 leaves both sides at 255; pan 0.5 gives left 128, right 255.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 + p))));
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    Audio::playBackgroundMusic(path, loop);
    if (!mOpen) return;
    Mix_Music*& music = mMusic[path];
    if (music == nullptr) {
        const std::string full = FileUtils::instance().fullPathForFilename(path);
        if (full.empty() || (music = Mix_LoadMUS(full.c_str())) == nullptr) {
            log("audio: cannot play \"%s\"", path.c_str());
            mMusic.erase(path);
            return;
        }
    }
    // Music counts plays, so 1 is once, while the effects' 0 counts repeats.
    Mix_PlayMusic(music, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic() {
    Audio::stopBackgroundMusic();
    if (mOpen) Mix_HaltMusic();
}

}  // namespace engine::sdl
