#pragma once

#include <map>
#include <string>

// Plays the game's sounds by name, when the player's sound (or music) switch is on.
class WSoundManager {
public:
    virtual ~WSoundManager() = default;

    void init();
    void playSound(const std::string& name);
    void playMusic(const std::string& name);
    void stopMusic();

private:
    std::map<std::string, std::string> mSounds;
};
