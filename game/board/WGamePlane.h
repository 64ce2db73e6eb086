#pragma once

#include "board/WNode.h"

#include "engine/Math.h"
#include "engine/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Event;
class Touch;
}  // namespace engine

class WGameGrid;
class WGameLetter;

// The board of one word: the answer row on top and, below it, the tiles of the word and its decoys, each
// in its own slot. A tap moves a slot tile into the first free answer cell, or an answer tile back home.
// The board never judges the row; its scene reads getWord() after every change.
//
// Tiles are pooled by letter and reused from word to word: the m-th copy of a letter in a word always
// gets the m-th tile ever made for that letter, so a long game does not keep creating nodes.
class WGamePlane : public WNode {
public:
    static WGamePlane* create();
    // A board whose tiles have the look of a layout file from the start (setLetterFileName at once).
    static WGamePlane* create(const std::string& letterFileName);
    // One tile for each code unit of the game language's alphabet, then the two grids.
    bool init() override;

    // Layout of the tiles' look (interface/episodes/letter.csb in the game); an empty path keeps the
    // built-in look.
    void setLetterFileName(const std::string& path);
    // which 0: the answer cells' picture; 1: the letter slots'.
    void setCellFileName(const std::string& path, int which);
    // A new word: letters are the tiles in slot order (the word's letters and the decoys).
    void buildField(const std::u16string& word, const std::u16string& letters);
    // A new pooled tile for c with the current look.
    WGameLetter* addCharToAlphabet(char16_t c);

    // A touch acts when the finger goes down; there is no dragging.
    bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // The first tile in slot order under the point (world coordinates) that a tap may move, or null.
    WGameLetter* pickLetter(const engine::Vec2& p) const;
    // Sends an answer tile home or a slot tile to the first free answer cell (it stays when the row is
    // full). The links change at once and the picture follows with a fade, so a second tap during the
    // animation already sees the new state. A locked tile stays where it is.
    void select(WGameLetter* letter);
    // Moves a slot tile to the first free answer cell as select does and locks it there until the next word:
    // a letter the player paid for is not lost to a tap, Backspace or a wrong row.
    void placeLocked(WGameLetter* letter);
    // Every tile but the locked ones back home at once.
    void resetToDef();
    // Every tile but the locked ones back home, shaken and faded: the wrong-word animation.
    void resetFailToDef();
    // A found word: the tiles of the answer row are lit and the board takes no taps or keys until the next
    // buildField, whose tiles are plain again.
    void showFound();
    bool isFrozen() const { return mFrozen; }

    // Keyboard: taps the first tile in slot order that is in its slot and carries c in either case; on a
    // board with no tile of c at all, a tile of the same plain letter (n for Ñ, é for E, ё for Е, see
    // WLetterCase::plainLetter). Returns it, or null when there is none.
    WGameLetter* selectByLetter(char16_t c);
    // Keyboard: sends home the tile of the last answer cell filled with an unlocked tile; returns it, or null.
    WGameLetter* removeLastLetter();

    bool isFull() const;
    // Every tile linked to the answer row stands in its cell: a tile tapped a moment ago is still on its way.
    bool isRowPlaced() const;
    std::u16string getWord() const;
    WGameLetter* getLetter(int i) const;
    int letterCount() const { return static_cast<int>(mLetters.size()); }
    // The word given to the last buildField.
    const std::u16string& getTargetWord() const { return mWord; }
    WGameGrid* getWordGrid() const { return mWordGrid; }
    WGameGrid* getLettersGrid() const { return mLettersGrid; }
    // Every tile ever made for c, in the order they were made.
    const std::vector<engine::RefPtr<WGameLetter>>& getAlphabetTiles(char16_t c) const;

private:
    // A tap: the click, then select.
    void tap(WGameLetter* letter);

    WGameGrid* mWordGrid = nullptr;      // child
    WGameGrid* mLettersGrid = nullptr;   // child
    std::vector<WGameLetter*> mLetters;  // in slot order; kept alive by mAlphabet
    std::map<char16_t, std::vector<engine::RefPtr<WGameLetter>>> mAlphabet;
    std::string mLetterFileName;
    std::u16string mWord;
    bool mFrozen = false;
};
