#pragma once

#include <map>
#include <string>

namespace engine {

// Sound effects and one background music track. The base class is the silent driver used when there is
// no sound device: it plays nothing and counts what it was asked to play.
class Audio {
public:
    virtual ~Audio() = default;

    virtual void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain);
    virtual void playBackgroundMusic(const std::string& path, bool loop);
    // Stops the music; the audio data stays loaded.
    virtual void stopBackgroundMusic();
    // Looks for a sound device again where there was none (the player has turned sound on: one may have
    // been plugged in since); the silent driver has none to look for.
    virtual void findDevice() {}

    // How often a file was asked for so far (effects and music start requests). A count per file rather
    // than a list of plays, so a long session holds one entry per sound however often each one plays.
    int timesPlayed(const std::string& path) const;

private:
    void count(const std::string& path);

    std::map<std::string, int> mPlayed;
};

}  // namespace engine
