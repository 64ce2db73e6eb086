#pragma once

#include "board/WNode.h"

#include <string>

namespace engine {
class Sprite;
}

class WGameLetter;

// A fixed place on the board, drawn as a frame: an answer cell or a letter slot. It knows the tile that
// sits in it; the tile keeps the other side of that link (WGameLetter::setParent).
class WGameCell : public WNode {
public:
    static WGameCell* create();
    bool init() override;

    // The frame picture; the cell takes its size so that the grid can scale the cell to any side.
    void setTexture(const std::string& path);
    // Inside the frame picture's box as it is drawn (after every scale and position up the tree).
    bool isTouched(const engine::Vec2& p) override;

    WGameLetter* getLetter() const { return mLetter; }
    void setLetter(WGameLetter* letter) { mLetter = letter; }
    int getIndex() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    // Side of the cell in board units.
    float getSize() const { return mSize; }
    void setSize(float size) { mSize = size; }
    engine::Sprite* getBorder() const { return mBorder; }

private:
    WGameLetter* mLetter = nullptr;     // not owned
    engine::Sprite* mBorder = nullptr;  // child
    int mIndex = 0;
    float mSize = 0;
};
