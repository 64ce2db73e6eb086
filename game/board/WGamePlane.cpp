#include "board/WGamePlane.h"

#include "board/Shake.h"
#include "board/WGameCell.h"
#include "board/WGameGrid.h"
#include "board/WGameLetter.h"
#include "board/WLetterCase.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WSoundManager.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"

#include "engine/Actions.h"
#include "engine/Event.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

constexpr float kFadeTime = 0.1f;
constexpr float kShakeTime = 0.1f;
constexpr float kShakeStrength = 5;
constexpr int kLetterZOrder = 1;
// The found word's tint of the tile picture: the light green of the right-word sign.
constexpr engine::Color3B kFoundTint{163, 220, 184};

void playClick() {
    WGame* game = WGame::getGame();
    if (game && game->getSoundManager()) game->getSoundManager()->playSound(WSound::click);
}

}  // namespace

WGamePlane* WGamePlane::create() { return engine::createObject<WGamePlane>(); }

WGamePlane* WGamePlane::create(const std::string& letterFileName) {
    // The tiles are built once, with the look of the file, instead of built plain and then rebuilt.
    auto* plane = new (std::nothrow) WGamePlane();
    if (plane == nullptr) return nullptr;
    // Has to be set before init(), which makes the first tiles and reads the name while doing so.
    plane->mLetterFileName = letterFileName;
    if (!plane->init()) {
        plane->release();
        return nullptr;
    }
    plane->autorelease();
    return plane;
}

bool WGamePlane::init() {
    if (!WNode::init()) return false;
    for (char16_t c : WUtils::getAlphabete(WGame::getGame() ? WGame::getGame()->getLang() : std::string()))
        addCharToAlphabet(c);
    mWordGrid = WGameGrid::create();
    mLettersGrid = WGameGrid::create();
    if (mWordGrid == nullptr || mLettersGrid == nullptr) return false;
    addChild(mWordGrid, 0);
    addChild(mLettersGrid, 0);
    return true;
}

void WGamePlane::setLetterFileName(const std::string& path) {
    mLetterFileName = path;
    if (path.empty()) return;
    // Tiles waiting in the pool are reloaded too, since buildField() later takes them as they are.
    for (auto& [c, tiles] : mAlphabet) {
        for (auto& tile : tiles) tile->loadFromFile(path);
    }
    // The tiles on the board keep their side with the new look.
    for (WGameLetter* tile : mLetters) tile->updatePos();
}

void WGamePlane::setCellFileName(const std::string& path, int which) {
    if (which == 0)
        mWordGrid->setCellFileName(path);
    else if (which == 1)
        mLettersGrid->setCellFileName(path);
}

void WGamePlane::buildField(const std::u16string& word, const std::u16string& letters) {
    mWord = word;
    mFrozen = false;
    mWordGrid->rebuild(WGameGrid::Answer, static_cast<int>(word.size()));
    mLettersGrid->rebuild(WGameGrid::Slots, static_cast<int>(letters.size()));
    // The last word's tiles stay on the board, hidden: taken off the stage and back, each of their nodes
    // paused and resumed again, which cost a word some 125 heap allocations.
    for (WGameLetter* tile : mLetters) tile->setVisible(false);
    mLetters.clear();

    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char16_t c = letters[i];
        // Which copy of its letter this tile is: a count over a dozen letters at most, with nothing to allocate.
        const auto copy = static_cast<std::size_t>(
            std::count(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(i) + 1, c));
        auto& pool = mAlphabet[c];
        WGameLetter* tile = pool.size() >= copy ? pool[copy - 1].get() : addCharToAlphabet(c);
        if (tile == nullptr) continue;
        mLetters.push_back(tile);
        tile->reset();
        tile->setDefCell(mLettersGrid->getCell(static_cast<int>(i)));
        tile->setVisible(true);
        if (tile->getParent() != this) addChild(tile, kLetterZOrder);
    }
}

WGameLetter* WGamePlane::addCharToAlphabet(char16_t c) {
    WGameLetter* tile =
        mLetterFileName.empty() ? WGameLetter::create(c, "") : WGameLetter::createWithLayout(c, mLetterFileName);
    if (tile == nullptr) return nullptr;
    mAlphabet[c].emplace_back(tile);
    return tile;
}

// The whole tap is carried out here. A hidden board or a miss returns false and changes nothing.
bool WGamePlane::onTouchBegin(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || touch == nullptr) return false;
    WGameLetter* tile = pickLetter(touch->getLocation());
    if (tile == nullptr) return false;
    tap(tile);
    return true;
}

void WGamePlane::onTouchMoved(engine::Touch*, engine::Event*) {}

void WGamePlane::onTouchEnded(engine::Touch*, engine::Event*) {}

WGameLetter* WGamePlane::pickLetter(const engine::Vec2& p) const {
    for (WGameLetter* tile : mLetters) {
        if (!tile->isLocked() && tile->isTouched(p)) return tile;
    }
    return nullptr;
}

void WGamePlane::tap(WGameLetter* letter) {
    if (mFrozen) return;
    playClick();
    select(letter);
}

void WGamePlane::select(WGameLetter* letter) {
    if (letter == nullptr || letter->isLocked()) return;
    if (letter->isInWord())
        letter->resetToDef();
    else
        mWordGrid->putLetter(letter);
    // A tap during an earlier animation restarts the picture from where it is.
    letter->fadeToCell(kFadeTime);
}

void WGamePlane::placeLocked(WGameLetter* letter) {
    if (letter == nullptr || letter->isInWord()) return;
    select(letter);
    if (letter->isInWord()) letter->setLocked(true);
}

void WGamePlane::resetToDef() {
    for (WGameLetter* tile : mLetters) {
        if (tile->isLocked()) continue;
        tile->resetToDef();
        tile->updatePos();
    }
}

void WGamePlane::resetFailToDef() {
    for (WGameLetter* tile : mLetters) {
        if (tile->isLocked()) continue;
        tile->resetToDef();
        tile->stopAllActions();
        tile->runAction(engine::Sequence::create(
            {engine::Spawn::create({Shake::create(kShakeTime, kShakeStrength), engine::FadeOut::create(kFadeTime)}),
             engine::CallFunc::create([tile] { tile->updatePos(); }), engine::FadeIn::create(kFadeTime)}));
    }
}

void WGamePlane::showFound() {
    mFrozen = true;
    for (WGameLetter* tile : mLetters) {
        if (tile->isInWord() && tile->getBackground()) tile->getBackground()->setColor(kFoundTint);
    }
}

WGameLetter* WGamePlane::selectByLetter(char16_t c) {
    if (!isVisible() || mFrozen) return nullptr;
    // A key takes its own letter where the board has it, so that n and ñ stay two keys on a board with N and
    // Ñ; without it, the two meet at their plain letter: a keyboard that lacks Ñ types it as n, and a typed é
    // or ё takes the E or Е of a board that spells its words without the accent.
    const bool own = std::any_of(mLetters.begin(), mLetters.end(), [c](const WGameLetter* tile) {
        return WLetterCase::sameLetter(tile->getLetter(), c);
    });
    const char16_t key = WLetterCase::plainLetter(c);
    for (WGameLetter* tile : mLetters) {
        const bool match =
            own ? WLetterCase::sameLetter(tile->getLetter(), c) : WLetterCase::plainLetter(tile->getLetter()) == key;
        if (!tile->isInWord() && match) {
            tap(tile);
            return tile;
        }
    }
    return nullptr;
}

WGameLetter* WGamePlane::removeLastLetter() {
    if (!isVisible() || mFrozen) return nullptr;
    for (int i = mWordGrid->getCount() - 1; i >= 0; --i) {
        WGameLetter* tile = mWordGrid->getCell(i)->getLetter();
        if (tile != nullptr && !tile->isLocked()) {
            tap(tile);
            return tile;
        }
    }
    return nullptr;
}

bool WGamePlane::isFull() const { return mWordGrid->isFull(); }

bool WGamePlane::isRowPlaced() const {
    for (int i = 0; i < mWordGrid->getCount(); ++i) {
        const WGameLetter* tile = mWordGrid->getCell(i)->getLetter();
        if (tile != nullptr && !tile->isPlaced()) return false;
    }
    return true;
}

std::u16string WGamePlane::getWord() const { return mWordGrid->getWord(); }

WGameLetter* WGamePlane::getLetter(int i) const {
    if (i < 0 || i >= letterCount()) return nullptr;
    return mLetters[static_cast<std::size_t>(i)];
}

// Uses find(), since operator[] would add an empty entry for an unknown letter. The shared empty
// vector keeps the returned reference valid.
const std::vector<engine::RefPtr<WGameLetter>>& WGamePlane::getAlphabetTiles(char16_t c) const {
    static const std::vector<engine::RefPtr<WGameLetter>> none;
    auto it = mAlphabet.find(c);
    return it == mAlphabet.end() ? none : it->second;
}
