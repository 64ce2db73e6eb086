#pragma once

#include <string>

// The developer option "--start EPISODE_ID:LEVEL": opens that level as soon as the game has loaded and
// the splash screen has handed over, for playing and for screenshots.
struct DevStart {
    std::string episode;
    int level = -1;

    // Reads "e_nature:0"; false when it is not an id, a colon and a level number.
    bool parse(const std::string& text);
    bool isSet() const { return level >= 0; }
    // Watches the frames until the game is ready, then opens the level once.
    void install() const;
};
