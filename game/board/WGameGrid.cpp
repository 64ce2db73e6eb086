#include "board/WGameGrid.h"

#include "board/WGameCell.h"
#include "board/WGameLetter.h"
#include "core/WConsts.h"

#include <algorithm>

WGameGrid* WGameGrid::create() {
    WGameGrid* grid = engine::createObject<WGameGrid>();
    // A board that fades fades its cells too.
    if (grid) grid->setCascadeOpacityEnabled(true);
    return grid;
}

int WGameGrid::perRow() const {
    const int maxPerRow = WConsts::maxItemsPerRow;
    // The answer row never wraps: a long word shrinks its cells instead.
    return (mMode != Answer || mCount <= maxPerRow) ? maxPerRow : mCount;
}

void WGameGrid::rebuild(int mode, int count) {
    mCount = std::max(0, count);
    mMode = mode;
    const float width = WConsts::baseResolution.width;
    const int perRowCount = perRow();
    mSpacing = 0.15f * width / static_cast<float>(perRowCount);
    mCellSize = 0.85f * width / static_cast<float>(perRowCount);

    for (int i = static_cast<int>(mCells.size()); i < mCount; ++i) {
        WGameCell* cell = WGameCell::create();
        if (cell == nullptr) break;
        cell->setIndex(i);
        cell->setSize(mCellSize);
        if (!mCellFileName.empty()) cell->setTexture(mCellFileName);
        mCells.emplace_back(cell);
        addChild(cell);
    }
    // Without the frame picture no cell can be made; the row is only as long as the cells there are.
    mCount = std::min(mCount, static_cast<int>(mCells.size()));

    // Cells not in use stay on the grid, hidden, as the board's unused tiles do.
    for (std::size_t i = static_cast<std::size_t>(mCount); i < mCells.size(); ++i) {
        mCells[i]->setVisible(false);
        mCells[i]->setLetter(nullptr);
    }
    for (int i = 0; i < mCount; ++i) {
        WGameCell* cell = mCells[static_cast<std::size_t>(i)].get();
        cell->setLetter(nullptr);
        cell->setSize(mCellSize);
        cell->setPosition(getCellPosition(i));
        const float cellWidth = cell->getContentSize().width;
        if (cellWidth > 0) cell->setScale(mCellSize / cellWidth);
        cell->setVisible(true);
    }
}

engine::Vec2 WGameGrid::getCellPosition(int i) const {
    const int perRowCount = perRow();
    const int row = i / perRowCount;
    const int column = i % perRowCount;
    // The last row may be short and is centred by its own length. With 7 slots, cell 5 is row 1,
    // column 0 of 2, so x is half a step left of centre.
    const int inRow = std::min(mCount - row * perRowCount, perRowCount);
    const float step = mCellSize + mSpacing;
    const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * step;
    const float y =
        mMode == Slots ? -static_cast<float>(row) * step - mCellSize / 2 : mCellSize * static_cast<float>(row + 1);
    return {x, y};
}

WGameCell* WGameGrid::getCell(int i) const {
    if (i < 0 || i >= static_cast<int>(mCells.size())) return nullptr;
    return mCells[static_cast<std::size_t>(i)].get();
}

void WGameGrid::setCellFileName(const std::string& path) {
    mCellFileName = path;
    if (path.empty()) return;
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        WGameCell* cell = mCells[i].get();
        cell->setTexture(path);
        // A picture of another size must not change the side the cell is drawn at.
        const float cellWidth = cell->getContentSize().width;
        // Pooled cells take the new picture but not a scale, since rebuild scales them when they
        // return.
        if (static_cast<int>(i) < mCount && cellWidth > 0) cell->setScale(cell->getSize() / cellWidth);
    }
}

bool WGameGrid::putLetter(WGameLetter* letter) {
    if (letter == nullptr) return false;
    for (int i = 0; i < mCount; ++i) {
        WGameCell* cell = mCells[static_cast<std::size_t>(i)].get();
        if (cell->getLetter() == nullptr) {
            // Sets both sides of the link, so the next call sees this cell as taken. The tile does
            // not move until its updatePos runs.
            letter->setParent(cell);
            return true;
        }
    }
    return false;
}

bool WGameGrid::isFull() const {
    // A row without cells holds no answer to judge.
    if (mCount == 0) return false;
    for (int i = 0; i < mCount; ++i) {
        if (mCells[static_cast<std::size_t>(i)]->getLetter() == nullptr) return false;
    }
    return true;
}

std::u16string WGameGrid::getWord() const {
    std::u16string word;
    for (int i = 0; i < mCount; ++i) {
        const WGameLetter* letter = mCells[static_cast<std::size_t>(i)]->getLetter();
        word += letter ? letter->getLetter() : u'_';
    }
    return word;
}
