#pragma once

#include <functional>
#include <map>
#include <string>

// Plays the game's sounds by name, when the player's sound (or music) switch is on.
class WSoundManager {
public:
    // A switch of the player's, asked at each play (the game object reads it from the profile).
    using Switch = std::function<bool()>;
    WSoundManager(Switch soundOn, Switch musicOn);
    virtual ~WSoundManager() = default;

    void init();
    void playSound(const std::string& name);
    void playMusic(const std::string& name);
    void stopMusic();
    // The player turned sound or music on: a sound device missing so far is looked for again.
    void switchedOn();

private:
    std::map<std::string, std::string> mSounds;
    Switch mSoundOn;
    Switch mMusicOn;
};
