#pragma once

#include "GameFixture.h"

#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "play/WGameScene.h"

#include <string>

// A level of the test's own words with the game's real screens, played by taps at the tiles' positions.
class LevelFixture : public GameFixture {
protected:
    LevelFixture();

    // Loads the game and opens level `level` of "e_nature" in lang; the tutorial is marked as seen unless asked for.
    void openLevel(int level = 0, bool tutorial = false, const std::string& lang = "en");
    // Taps the free tiles that spell `word` (UTF-8, in tile letters), one after another.
    void spell(const std::string& word);
    // Spells the word the level asks for.
    void spellAsked();
    // Lets the last tile tapped reach its cell (its fade out), where the full row is judged.
    void land() { mDriver->advance(0.1f); }
    // Lets the word be judged and the board settle: a found word's moment and the deal of the next.
    void settle() { mDriver->advance(0.9f); }
    void tapTile(WGameLetter* tile);
    WDialog* topDialog();
    // Taps the centre of the node called name below root (a dialog or the level's layout).
    void tapButton(engine::Node* root, const char* name);
    // The analytics events sent so far with this name.
    std::vector<std::string> sent(const std::string& event);

    WGameScene* mScene = nullptr;
};
