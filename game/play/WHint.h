#pragma once

#include <functional>
#include <string>

namespace engine::ui {
class Button;
}

class WGamePlane;

// A hint bought with energy through a button of the level layout. Without enough energy a tap opens the
// shop instead; a hint that did nothing costs nothing.
class WHintButton {
public:
    virtual ~WHintButton() = default;

    // Binds the button (its "COST" text shows the price) and its click to this hint.
    void initButton(engine::ui::Button* button, int cost);
    void setCallback(std::function<void()> callback) { mCallback = std::move(callback); }
    // While ready() is false a tap does nothing at all, neither hint nor shop: the scene is judging a
    // full row, and a hint then would be charged and sent home with the wrong tiles.
    void setReady(std::function<bool()> ready) { mReady = std::move(ready); }
    // The click rule; what a tap on the button does.
    void onClick();
    // The hint itself; true when it did something and is paid for.
    virtual bool apply() = 0;

protected:
    engine::ui::Button* mButton = nullptr;
    int mCost = 0;
    std::function<void()> mCallback;
    std::function<bool()> mReady;
};

// The letter hint: puts the next right letter of the current word into the answer row.
class WLetterHintButton : public WHintButton {
public:
    // The word is read at each use, so it is always the word on the board.
    void init(WGamePlane* plane, const std::u16string* word);
    bool apply() override;

private:
    WGamePlane* mPlane = nullptr;
    const std::u16string* mWord = nullptr;
};

namespace WLetterHint {
// Sends a wrong beginning of the row home, then moves the tile of the first empty cell's letter into it.
// False, with nothing moved, when the row is full or no free tile carries that letter.
bool apply(WGamePlane* plane, const std::u16string& word);
}  // namespace WLetterHint
