#pragma once

#include <string>

// The developer option "--start": opens a screen as soon as the game has loaded and the splash screen has
// handed over, for playing and for screenshots. "e_nature" is that episode's level map, "e_nature:0" its
// first level, "e_nature:0:pause" that level with the pause dialog the Back key opens, "e_nature:0:shop"
// that level with the shop dialog its shop button opens, "e_nature:1:win" that level won at once (the win
// dialog, and its guide on a profile that has not seen it), "shop" the shop screen and "shop:video" the
// shop once its video row has been tapped (the reward, then the cooldown), "episodes" the episode list,
// "episodes:stars" the list with the more-stars dialog a tap on a locked episode the player cannot afford
// opens, and "options" the options dialog over the play menu.
struct DevStart {
    std::string episode;
    int level = -1;  // -1: the level map
    bool pause = false;
    bool shopDialog = false;  // with a level: open the shop dialog over it
    bool win = false;         // with a level: win it at once
    bool shop = false;
    bool video = false;  // with shop: tap the video row
    bool episodes = false;
    bool moreStars = false;  // with episodes: the more-stars dialog
    bool options = false;

    // False when the text is none of these forms.
    bool parse(const std::string& text);
    bool isSet() const { return shop || episodes || options || !episode.empty(); }
    // Watches the frames until the game is ready, then opens the screen once.
    void install() const;
};
