#pragma once

#include <string>
#include <vector>

namespace engine {

// Sound effects and one background music track. The base class is the silent driver used when there is
// no sound device: it plays nothing and remembers what it was asked to play.
class Audio {
public:
    virtual ~Audio() = default;

    virtual void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain);
    virtual void playBackgroundMusic(const std::string& path, bool loop);
    // Stops the music; the audio data stays loaded.
    virtual void stopBackgroundMusic();

    // What was asked for so far, oldest first (effects and music start requests).
    const std::vector<std::string>& getPlayed() const { return mPlayed; }

protected:
    std::vector<std::string> mPlayed;
};

}  // namespace engine
