#pragma once

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

class WGameCell;
class WGameLetter;

// One block of cells of the board: the answer row (mode 0) or the letter slots (mode 1). Cells are
// pooled: a rebuild with fewer cells takes the rest off the grid and a later, larger one brings them back.
class WGameGrid : public engine::Node {
public:
    enum Mode { Answer = 0, Slots = 1 };

    static WGameGrid* create();

    // Lays out count cells: the answer row is a single row of max(5, count) places; slots come 5 to a
    // row. Every cell in use is emptied.
    void rebuild(int mode, int count);
    // Centre of cell i in grid coordinates, for the current mode and count.
    engine::Vec2 getCellPosition(int i) const;
    // Cell i of every cell ever made, or null.
    WGameCell* getCell(int i) const;
    // Frame picture of every cell, now and later; an empty path is stored but changes nothing.
    void setCellFileName(const std::string& path);
    const std::string& getCellFileName() const { return mCellFileName; }
    // Links the tile to the first empty cell in use; false when every one is taken.
    bool putLetter(WGameLetter* letter);
    bool isFull() const;
    // The letters of the cells in use, "_" for an empty one.
    std::u16string getWord() const;

    int getCount() const { return mCount; }
    int getMode() const { return mMode; }
    float getCellSize() const { return mCellSize; }
    float getSpacing() const { return mSpacing; }
    // How many cells were ever made (at least the count in use).
    int getCellsMade() const { return static_cast<int>(mCells.size()); }

private:
    int perRow() const;

    std::vector<engine::RefPtr<WGameCell>> mCells;
    int mCount = 0;
    int mMode = Answer;
    std::string mCellFileName;
    float mCellSize = 0;
    float mSpacing = 0;
};
