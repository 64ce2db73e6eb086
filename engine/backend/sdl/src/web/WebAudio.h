#pragma once

#include "engine/Audio.h"

namespace engine::sdl {

// Sound through the browser's own audio, which decodes the game's MP3 and WAV files itself. Browsers let a
// page play nothing before its first tap or key: the audio starts then, and what was asked before is not
// played late. A hidden page is silent until it shows again.
class WebAudio : public Audio {
public:
    WebAudio();
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
};

}  // namespace engine::sdl
