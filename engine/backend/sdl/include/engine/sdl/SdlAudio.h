#pragma once

#include "engine/Audio.h"

#include <map>
#include <string>

struct Mix_Chunk;
// SDL_mixer's own name for its music type, declared here to keep its header out of ours.
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier)

namespace engine::sdl {

// Sound through SDL_mixer. When no sound device can be opened it behaves as the silent driver, with SDL's
// audio stopped, until findDevice opens one.
class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;

    bool hasDevice() const { return mOpen; }
    void findDevice() override;
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;

private:
    void open();

    bool mOpen = false;
    std::map<std::string, Mix_Chunk*> mEffects;
    std::map<std::string, Mix_Music*> mMusic;
};

}  // namespace engine::sdl
