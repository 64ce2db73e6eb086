#pragma once

#include "data/WEpisode.h"

#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Event;
class Layer;
class Node;
class Touch;
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace engine

class WGamePlane;
class WJSONMaker;
class WScene;

// What the level game and the time attack share about one word on the board: drawing it, judging a full
// row and answering it with sign, sound and counters, the clock bar, and when an interstitial is due.
namespace WWordRound {

// A new letter board as both game modes use it, named "GAME_PLANE"; null when it cannot be made. The
// caller takes it retained and releases it when it goes.
WGamePlane* createBoard();

// Builds a mode's screen for an episode in layer: its "e_game.csb" with the buttons wired to the scene,
// the board on top of it at the place of "GAME_NODE" with its cell pictures, and the episode as the one
// the statistics report.
void buildScreen(WScene* scene, engine::Layer* layer, WGamePlane* plane, WEpisode* episode, int level);

// A level with no words in the game language could never be won: logs it and goes back to the episode list.
// True when the level is playable.
bool opens(WEpisode* episode, int level);

// Lays word `index` of the level out on the board and returns it; it becomes the statistics' current word.
std::u16string drawWord(WEpisode* episode, int level, int index, WGamePlane* plane);

// A full row is right when it is the target word or any word of the current language's dictionary.
bool isRight(const std::u16string& answer, const std::u16string& word);

// How many runs of tiles as long as the word, read in the order the tiles are shown, would be judged right:
// tapping such a run from left to right scores a word for nothing.
int freeWords(const std::u16string& letters, const std::u16string& word);
// The word's tiles (WEpisode::generateLetters), dealt again while they hold a free word. Where every such deal
// holds one, the first tile may be the word's first letter after all; after a few more deals the one with the
// fewest free words is kept.
std::u16string dealLetters(const WEpisode& episode, const WEpisode::WWord& word);

// Answers a judged row. Right: the "SHOW_OK" sign under layer, the right sound, the completed-word
// achievement and daily quest; the word found stays lit in its row for a moment (kFoundHold once its
// last tile has landed), then the board fades out, next() draws the following word, and it fades in;
// with no next (a level's last word) the word stays and reopen() ends the moment. Wrong: the
// "SHOW_NOTOK" sign, one more wrong word, the wrong sound, then after 0.1 s the tiles go home and
// reopen() lets the row be judged again.
void answer(bool right, engine::Node* layer, WGamePlane* plane, std::function<void()> next,
            std::function<void()> reopen);
// How long a found word stays lit in its row before the next deal.
inline constexpr float kFoundHold = 0.4f;
// How long a found word shows from its judging on (once its last tile stands in its cell): that tile fades
// in, then the word stays kFoundHold.
float foundWordMoment();

// Flashes the right or wrong sign under layer, when the layout has one.
void showWordState(engine::Node* layer, bool right);

// The analytics fields of a game in progress: the words done, the wrong words and hints of this game, whether
// extra time was offered (when the event carries it) and the word on the board.
void addProgress(WJSONMaker& record, int complete, std::optional<bool> resetTime, const std::u16string& word);

// The clock of a game mode as the player sees and hears it: the bar ("TIMER_BAR") shows the share of the
// full time left and pulses red below 40 % of it, never fainter than half; the whole seconds left stand
// at its end ("CLOCK_SECONDS", red too when low); each of the last five seconds ticks and reaching zero
// sounds, through the sound switch.
class Clock {
public:
    // Finds the bar, the seconds and the added-time sign in a mode's freshly built layer. Each whole second
    // of the full time gets a text of its own, drawn once, so that a running clock draws no new text.
    void bind(engine::Node* layer, float fullTime);
    // Shows time left without a sound: a new game, or a refill.
    void reset(float time);
    // Shows time left after the clock ran (or a word added time); sounds the seconds it ran down through.
    void show(float time);
    // The time a right word added, as the seconds at the bar's end go up, rising from them and fading
    // ("TIME_ADDED", "+4 s"); nothing when the clock was already full.
    void showAdded(float before, float after);
    engine::ui::LoadingBar* getBar() const { return mBar; }

private:
    void draw(float time);

    engine::ui::LoadingBar* mBar = nullptr;
    std::vector<engine::ui::Text*> mSeconds;  // the text of each whole second, by second; the layer owns them
    engine::ui::Text* mAdded = nullptr;
    engine::Vec2 mAddedHome;  // where the layout puts the sign; each one rises from there
    engine::RefPtr<engine::Action> mAddedRise;
    float mFullTime = 1;
    float mShown = 0;
    int mSecondsShown = -1;
};
// The bar's tints while time is plenty and while it runs low.
inline constexpr engine::Color3B kClockPlenty{47, 184, 172};
inline constexpr engine::Color3B kClockLow{255, 51, 40};
// The faintest the low-time pulse makes the bar: half, so it never seems to vanish.
inline constexpr std::uint8_t kClockPulseMin = 128;

// "BTN_SHOP" of either mode: the shop dialog, and "shop_open" from "game".
void openShop();

// The word on the board of one game, as both modes play it: the board, the word asked, how many words
// were drawn, and whether the row is being judged. Each mode keeps its own clock and score and says
// what a right word earns.
class Round {
public:
    Round() = default;
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;
    ~Round();

    // Makes the board; false when it cannot be made.
    bool init();
    WGamePlane* getPlane() const { return mPlane; }
    const std::u16string& getWord() const { return mWord; }

    // Builds the mode's screen for the level in layer (see buildScreen); the words are drawn from it.
    void setLevel(WScene* scene, engine::Layer* layer, WEpisode* episode, int level);
    // A new game: the level's words in a new order, the first of them on the board.
    void restart();
    // Draws the next word onto the board; the row may be judged again.
    void generateWord();

    // Busy from a full row until the next word is drawn (right) or the tiles start home (wrong); a mode
    // also holds it busy once its game is over. No row is judged while busy, and no hint is used.
    bool isBusy() const { return mBusy; }
    void setBusy(bool busy) { mBusy = busy; }
    // Busy, or a full row waits for its last tile to land before it is judged: no hint is used then.
    bool isJudging() const;
    // Judges a full row whose tiles all stand in their cells, unless busy, and answers it (see answer); onRight
    // runs first for a right word, for
    // the mode's score and clock, and says whether another word follows (not after a level's last).
    void judge(engine::Node* layer, const std::function<bool()>& onRight);
    // From a right word until the next word is drawn: the word found is on show, and the modes' clocks
    // stand still, so watching it costs no time.
    bool isShowingFound() const { return mShowingFound; }

    // The board takes the scene's touches.
    bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    WGamePlane* mPlane = nullptr;  // retained
    WEpisode* mEpisode = nullptr;
    int mLevel = 0;
    std::u16string mWord;
    int mWordIndex = 0;
    bool mBusy = false;
    bool mShowingFound = false;
};

// The interstitial rule of a game mode: one is due at every third chance, or sooner once two minutes
// have passed since the last; the first chance of a run only starts the clock.
class InterstitialPacer {
public:
    // Counts a chance; true when an interstitial is due now (the count then starts again).
    bool onChance();

private:
    int mTries = 0;
    int mLastTime = 0;
    bool mStarted = false;
};

}  // namespace WWordRound
