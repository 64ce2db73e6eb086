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

// One level of an episode: ten words against a 40-second clock that every right word tops up. When the
// tenth word is done the level is won and scored by the time left; at zero the clock stands still and
// the level can still be finished, for no stars. A dialog on top pauses the scene and with it the clock.
//
// The one scene serves every level: setEpisode builds the level's layout, entering the stage starts it.
class WGameScene : public WScene {
public:
    WGameScene();
    ~WGameScene() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    bool needsEveryFrame() const override { return true; }  // its clock runs
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Opens the pause dialog.
    void doBack() override;
    void onButtonClicked(engine::ui::Button* button) override;
    // Starts the level again from its first word, in a new order.
    void onRestart() override;
    void onLocalizationChanged() override;

    void setEpisode(WEpisode* episode, int level);
    void generateWord();
    // Flashes the right or wrong sign.
    void showWordState(bool ok);
    void addTime(float seconds);
    bool isComplete() const;
    int getCompleteWords() const { return mCompleteWords; }
    void onWin();
    // Shows an interstitial advertisement at every third chance, or sooner after two minutes.
    void onInterstitialShow(bool);
    void initHints();
    // Analytics of leaving the level from the pause dialog.
    void sendLevelExit() { sendLevelEvent("level_exit", true); }

    WEpisode* getEpisode() const { return mEpisode; }
    int getLevel() const { return mLevel; }
    float getTime() const { return mTime; }
    void setTime(float seconds) { mTime = seconds; }
    const std::u16string& getWord() const { return mRound.getWord(); }
    WGamePlane* getPlane() const { return mRound.getPlane(); }
    engine::Layer* getTopLayer() const { return mTopLayer; }
    engine::Layer* getGameLayer() const { return mGameLayer; }

private:
    // "WORDS_COUNT": the words found so far out of the words a level asks for.
    void showWordsCount();
    // "3/10": the words found of the words to find.
    static std::string wordsCountText(int words);
    // Fades the time-up sign in when the clock reaches zero and takes it away when a word brings time back.
    void showTimeUp(bool up);
    // The analytics record of this level with the fields every level event carries.
    void sendLevelEvent(const std::string& event, bool withProgress);

    WEpisode* mEpisode = nullptr;
    int mLevel = 0;
    float mTime = 0;
    int mCompleteWords = 0;
    WWordRound::Round mRound;             // the board, the word and its judging
    engine::Layer* mGameLayer = nullptr;  // children
    engine::Layer* mTopLayer = nullptr;
    engine::ui::Text* mWordsCount = nullptr;
    engine::ui::Text* mWordsLabel = nullptr;  // "LOC_GAME_WORDS", before the count on one pill
    engine::Node* mWordsPill = nullptr;
    int mWordsShown = -1;  // the count on show; -1 when the pill's texts are to be written and centred again
    WWordRound::Clock mClock;
    engine::Node* mTimeUp = nullptr;  // "TIME_UP": shown while the clock stands at zero
    engine::Node* mStarNodes[3] = {nullptr, nullptr, nullptr};
    engine::ui::Button* mStarButtons[3] = {nullptr, nullptr, nullptr};
    engine::RefPtr<engine::EventListenerKeyboard> mKeys;
    WLetterHintButton mHint;  // bound to each layout's "HINT_LETTER" anew

    // The interstitial rule lives as long as the scene, which is one per run.
    WWordRound::InterstitialPacer mInterstitials;
    int mInterstitialsShown = 0;  // every third is a video when the network has one
};
