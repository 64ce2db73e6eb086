#pragma once

#include <string>

// The developer option "--start": opens a screen as soon as the game has loaded and the splash screen has
// handed over, for playing and for screenshots. "e_nature" is that episode's level map, "e_nature:0" its
// first level, "e_nature:0:pause" that level with the pause dialog the Back key opens.
struct DevStart {
    std::string episode;
    int level = -1;  // -1: the level map
    bool pause = false;

    // False when the text is none of the three forms.
    bool parse(const std::string& text);
    bool isSet() const { return !episode.empty(); }
    // Watches the frames until the game is ready, then opens the screen once.
    void install() const;
};
