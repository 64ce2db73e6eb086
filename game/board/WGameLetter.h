#pragma once

#include "board/WNode.h"

#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class WGameCell;

// A letter tile. It has a home cell (its letter slot) and may sit in an answer cell instead. Moving it is
// two steps, relinking (setParent, resetToDef) and placing (updatePos), so that the board can animate
// between them.
//
// Invariant: when mCell is a cell, that cell's letter is this tile. The tile is in the word exactly when
// mCell differs from mDefCell.
class WGameLetter : public WNode {
public:
    // Empty backgroundPath: the default tile picture.
    static WGameLetter* create(char16_t letter, const std::string& backgroundPath);
    // A tile whose look comes from a layout file (as loadFromFile), without building the default look first.
    static WGameLetter* createWithLayout(char16_t letter, const std::string& layoutPath);
    using WNode::init;
    virtual bool init(char16_t letter, const std::string& backgroundPath);

    // Takes the look of a layout holding a "BACKGROUND" sprite and a "TEXT" text widget anywhere below
    // its root; the picture is the touch area and the size the tile is scaled by.
    void loadFromFile(const std::string& layoutPath) override;
    void setTexture(const std::string& path);
    char16_t getLetter() const { return mLetter; }
    // Inside the picture's box as it is drawn (after the tile's scale and position).
    bool isTouched(const engine::Vec2& p) override;

    // Leaves the current cell (which becomes empty) for cell, which may be null; the tile does not move.
    void setParent(WGameCell* cell);
    // Makes cell the home slot, links the tile to it and places it there.
    void setDefCell(WGameCell* cell);
    // Links the tile back to its slot; the tile does not move.
    void resetToDef();
    // Moves and scales the tile onto its cell; nothing without one.
    void updatePos();
    // Fades out over `fade` seconds, moves onto its cell (updatePos) and fades back in, from where an
    // earlier move has got to. The action is made once and run again for every move.
    void fadeToCell(float fade);
    bool isInWord() const { return mCell != mDefCell; }
    // The picture stands on the cell the tile is linked to: a move has got past its fade out (updatePos).
    bool isPlaced() const;
    // A hint's letter stays in its answer cell: the board's taps, Backspace and sending tiles home leave it. It
    // looks given and fixed too, apart from the letters the player placed: its picture takes the hint's gold
    // (kGivenTint) and its layout's "GIVEN" mark, a small lock, shows.
    void setLocked(bool locked);
    bool isLocked() const { return mLocked; }
    static constexpr engine::Color3B kGivenTint{255, 226, 160};
    // The index of the current cell in its grid, or -1.
    int getCurrentIndex() const;
    // Forgets both cells without touching them, unlocks the tile, stops its actions and shows it fully; a
    // tile is reset before a new word gives it a new home.
    void reset();

    WGameCell* getCell() const { return mCell; }
    WGameCell* getDefCell() const { return mDefCell; }
    engine::Sprite* getBackground() const { return mBackground; }
    engine::ui::Text* getText() const { return mText; }

private:
    char16_t mLetter = 0;
    WGameCell* mCell = nullptr;     // not owned
    WGameCell* mDefCell = nullptr;  // not owned
    bool mLocked = false;
    engine::Sprite* mBackground = nullptr;  // below the tile, owned by the tree
    engine::ui::Text* mText = nullptr;      // below the tile, owned by the tree
    engine::Node* mGivenMark = nullptr;     // below the tile, owned by the tree; a layout may have none
    engine::RefPtr<engine::Action> mFadeToCell;
    float mFadeToCellTime = 0;
};
