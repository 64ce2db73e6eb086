#pragma once

#include "engine/HeadlessDriver.h"
#include "engine/Math.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class WGameScene;

// Plays the game as a person would: it looks at what is on the screen (it may read the word being asked
// from the game's state) and acts only through taps at on-screen positions and key strokes, injected into
// the headless driver. One call to playOneStep() does the next thing a player would do.
class Bot {
public:
    struct Options {
        double mistakeRate = 0;  // share of words first spelled wrong
        unsigned seed = 1;
        std::string shotsDir;          // empty: no screenshots
        double timeout = 600;          // seconds of game time without progress before giving up
        float thinkTime = 0.6f;        // a person's pause between two taps on the board, on average
        float lookTimePerTile = 0.3f;  // how long a new word is looked at before the first tap, per tile
        bool endless = false;          // once no level is left to win, go on playing the won ones in turn
    };
    struct LevelResult {
        std::string episode;
        int level = 0;
        int stars = 0;
        float timeLeft = 0;
        int wrongWords = 0;
    };

    Bot(engine::HeadlessDriver& driver, Options options);

    // Plays until `levels` levels are won or it gets stuck; false when stuck (with the reason).
    bool play(int levels);
    const std::vector<LevelResult>& results() const { return mResults; }
    int wordsPlayed() const { return mWords; }
    const std::string& stuckReason() const { return mStuck; }
    // Message boxes met and answered.
    int messagesAnswered() const { return mMessages; }
    // Called with each finished level.
    std::function<void(const LevelResult&)> onLevel;
    // Called with the count of words met so far, each time a new word comes on the board.
    std::function<void(int)> onWord;

    // Taps a node's centre; false when it is not on the screen.
    bool tapNode(engine::Node* node);
    // Saves a screenshot named after what is shown, once per name.
    void shot(const std::string& name);

private:
    bool step();
    bool playLevel(WGameScene* scene);
    bool playMenu(class WPlayScene* menu);
    bool playTimeAttack(class WTimeAttack* scene);
    bool chooseEpisode(class WEpisodeSelection* list);
    bool chooseLevel(class WEpisodeLevel* map);
    // Drags a scroll view until the node's centre is inside it; false when it cannot get there.
    bool scrollTo(engine::Node* scroll, engine::Node* node);
    // Picks a won level with fewer than three stars in an open episode to play again; false when none.
    bool chooseReplay();
    // With endless: the next open level in turn, over every open episode; false when there is none.
    bool chooseNextInTurn();
    // Scrolls the episode list to episode number index and taps it.
    bool tapEpisode(class WEpisodeSelection* list, int index);
    // Taps the free tiles of a board that spell the word, one tap per step.
    bool spellOn(class WGamePlane* plane, const std::u16string& word);
    // Answers a message box on top of the current screen; false when there is none.
    bool answerMessage();
    bool handleTutorial();
    bool handleDialogs();
    void wait(float seconds) { mDriver.advance(seconds); }
    double uniform();  // in [0, 1), from the seed
    bool chance(double p);

    engine::HeadlessDriver& mDriver;
    Options mOptions;
    std::vector<LevelResult> mResults;
    std::vector<std::string> mShots;
    std::string mStuck;
    int mWords = 0;
    int mMessages = 0;
    unsigned long mRandom;
    bool mPausedOnce = false;
    bool mShopOnce = false;
    bool mMenuVisited = false;  // with --shots: one look back at the menu and its options
    bool mOptionsSeen = false;
    bool mShopSeen = false;
    bool mTimeAttackSeen = false;
    int mTimeAttackGames = 0;  // results seen: the first plays again, so a second game shows the record to beat
    std::u16string mLastWord;
    std::map<std::string, int> mPlays;  // wins per "episode:level"
    int mReplayEpisode = -1;            // the episode and level chosen to play again for stars
    int mReplayLevel = -1;
    int mEndlessTurn = 0;         // with endless: how many levels were chosen to play again in turn
    bool mAskedForStars = false;  // the more-stars offer has been met once
    bool mMistakeMade = false;
};
