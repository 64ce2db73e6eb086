#pragma once

#include "play/WHint.h"
#include "play/WWordRound.h"
#include "screens/WScene.h"

#include "engine/EventListener.h"

#include <string>

namespace engine {
class Layer;
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace engine

class WEpisode;
class WGamePlane;

// Words against a 30-second clock that every right word tops up by 4 seconds. The first time the clock
// runs out the player may buy a full clock for energy, once; the next time, or after a refusal, the game
// ends and the words spelled are the score. The best score is kept and goes to the leaderboard.
class WTimeAttack : public WScene {
public:
    WTimeAttack();
    ~WTimeAttack() override;

    bool init() override;
    // Every visit starts a new game on a fresh layout.
    void onEnter() override;
    void update(float dt) override;
    bool needsEveryFrame() const override { return true; }  // its clock runs
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The pause dialog.
    void doBack() override;
    void onButtonClicked(engine::ui::Button* button) override;
    void onRestart() override;

    void setEpisode(WEpisode* episode, int level);
    void initHints();
    // The hint button's look: usable, or locked with its countdown.
    void updateHint();
    void generateWord();
    void showWordState(bool right);
    void addTime(float seconds);
    // Shows an interstitial at every third chance, or sooner after two minutes (its own count).
    void onInterstitialShow(bool);
    void onLose();

    // What the dialogs read and change.
    int mScore = 0;
    int mLevel = 0;
    bool mResetOffered = false;
    float mTime = 0;
    // The board, the word and its judging; held busy while the game is over or the extra time is offered.
    WWordRound::Round mRound;

    WEpisode* getEpisode() const { return mEpisode; }
    WGamePlane* getPlane() const { return mRound.getPlane(); }
    float getHintTime() const { return mHintTime; }

private:
    void sendEvent(const std::string& event, bool full);

    float mHintTime = 0;
    engine::Layer* mGameLayer = nullptr;  // child
    engine::ui::Text* mCountText = nullptr;
    engine::ui::Button* mHintButton = nullptr;  // "HINT_LETTER" of the current layout
    WWordRound::Clock mClock;
    WEpisode* mEpisode = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> mKeys;
    WLetterHintButton mHint;  // bound to each layout's "HINT_LETTER" anew

    // The interstitial rule, counted apart from the level game's.
    WWordRound::InterstitialPacer mInterstitials;
};
