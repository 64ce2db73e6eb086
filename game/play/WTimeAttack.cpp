/*
 * Runs the timed word game as a scene that rebuilds its layout and restarts on entry. Each update
 * spends time, recharges the hint and refreshes the texts, then either handles an expired clock or
 * lets the round judge the row, whose success callback adds score and time. The round's busy flag
 * links the frame loop with the dialogs: while it is set, an expired clock does not open the
 * result again. A null mEpisode marks a scene with nothing to play and keeps the frame loop idle.
 */
#include "play/WTimeAttack.h"

#include "board/WGamePlane.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "play/WHint.h"
#include "play/WKeyboardPlay.h"
#include "play/WTimeAttackDialogs.h"
#include "play/WWordRound.h"
#include "progress/WAnalytics.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WAnimationParser.h"
#include "services/WServices.h"

#include "engine/Actions.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

using namespace engine;

WTimeAttack::WTimeAttack() = default;

WTimeAttack::~WTimeAttack() = default;

bool WTimeAttack::init() {
    if (!WScene::init()) return false;
    mEpisode = nullptr;
    mGameLayer = Layer::create();
    if (!mGameLayer || !mRound.init()) return false;
    addChild(mGameLayer, 0);
    WUtils::correctLayerPos(mGameLayer);
    // The key listener captures the plane pointer, so it is bound after mRound.init has succeeded.
    mKeys = bindKeyboardPlay(this, mRound.getPlane());
    return true;
}

void WTimeAttack::onEnter() {
    WEpisode* words = WGame::getGame()->getDataBase()->getTimeAttackEpisode();
    // When the word set cannot be opened the scene is still entered, but with no episode, so
    // update and onRestart return early.
    if (!WWordRound::opens(words, 0)) {
        mEpisode = nullptr;
        WScene::onEnter();
        return;
    }
    // The layout comes before the restart, because onRestart resets the clock and the hint button
    // that setEpisode binds.
    setEpisode(words, 0);
    WScene::onEnter();
    onRestart();
}

void WTimeAttack::setEpisode(WEpisode* episode, int level) {
    mEpisode = episode;
    mLevel = level;
    mRound.setLevel(this, mGameLayer, episode, level);
    mCountText = WUtils::getChild<ui::Text>(mGameLayer, "WORDS_COUNT", true);
    mHintButton =
        WUtils::getChild<ui::Button>(mGameLayer, "HINT_LETTER", true);  // looked at every frame while it recharges
    mClock.bind(mGameLayer, WConsts::timeAttackGameTime);
    initHints();
    initBack();
    WAnimationParser::loadAnimationFromFile("anims/episode_appear.xml", mGameLayer);
}

// Relies on mHintButton, so setEpisode looks the button up first. A paid hint starts the recharge,
// and the direct updateHint call locks the button at once instead of on the next frame.
void WTimeAttack::initHints() {
    mHint.initButton(mHintButton, WConsts::hintLetterCost);
    mHint.init(mRound.getPlane(), &mRound.getWord());
    mHint.setReady([this] { return !mRound.isJudging(); });
    mHint.setCallback([this] {
        mHintTime = WConsts::timeAttackHintResetTime;
        updateHint();
    });
}

void WTimeAttack::updateHint() {
    ui::Button* button = mHintButton;
    if (button == nullptr) return;
    const bool ready = mHintTime <= 0;
    button->setEnabled(ready);
    if (Node* enable = button->getChildByName("ENABLE")) enable->setVisible(ready);
    Node* disable = button->getChildByName("DISABLE");
    if (disable) disable->setVisible(!ready);
    if (!ready && disable) {
        // The fraction is dropped and one added, so 4.3 seconds left reads as 5 and 0.2 as 1; the
        // countdown does not reach 0 while the button is still locked.
        if (auto* time = WUtils::getChild<ui::Text>(disable, "TIME", true))
            time->setString(WUtils::timeToString(static_cast<int>(mHintTime) + 1));
    }
}

void WTimeAttack::onRestart() {
    if (mEpisode == nullptr) return;
    mTime = WConsts::timeAttackGameTime;
    mClock.reset(mTime);
    WStatistic::wrongWords = 0;
    mScore = 0;
    // Each new game gets its own single offer of extra time.
    mResetOffered = false;
    WStatistic::hintUsedCount = 0;
    mHintTime = 0;
    // Called here because update refreshes the button only while the recharge is running; without
    // it a restart in mid-recharge would leave the button locked.
    updateHint();
    mRound.restart();
    sendEvent("level_start", false);
}

void WTimeAttack::generateWord() { mRound.generateWord(); }

void WTimeAttack::update(float dt) {
    WScene::update(dt);
    if (mEpisode == nullptr) return;
    // The clock stands still while a found word is being shown, so that display costs the player
    // no time.
    if (!mRound.isShowingFound()) mTime -= dt;
    if (mHintTime > 0) {
        mHintTime -= dt;
        // Also runs on the frame that takes the timer to zero or below, which is what unlocks the
        // button.
        updateHint();
    }
    mClock.show(mTime);
    if (mCountText) mCountText->setString(std::to_string(mScore));
    if (mTime < 0) {
        // The first expiry opens the offer, and a later one ends the game. Setting busy afterwards
        // keeps the following frames from calling onLose again while the time stays below zero, so
        // the flag has to be cleared before another expiry can count. The return also keeps a row
        // from being judged once time is up.
        if (!mResetOffered) {
            WTimeAttackResetTimeDialog* offer = WTimeAttackResetTimeDialog::create();
            offer->loadFromFile("interface/episodes/msg_box/reset_time.csb");
            offer->initScene(this);
            showDialog(offer);
            mResetOffered = true;
        } else if (!mRound.isBusy()) {
            onLose();
        }
        mRound.setBusy(true);
        return;
    }
    mRound.judge(mGameLayer, [this] {
        ++mScore;
        // Taken before addTime, since the cap can make the real gain smaller than the bonus and
        // showAdded receives both ends.
        const float before = mTime;
        addTime(WConsts::timeAttackAddTime);
        mClock.showAdded(before, mTime);
        mClock.show(mTime);
        return true;
    });
}

// Capped at a full clock: with 30 seconds as the limit and a bonus of 4, 28 becomes 30, not 32.
void WTimeAttack::addTime(float seconds) { mTime = std::min(mTime + seconds, WConsts::timeAttackGameTime); }

void WTimeAttack::showWordState(bool right) { WWordRound::showWordState(mGameLayer, right); }

void WTimeAttack::onLose() {
    onInterstitialShow(false);
    WTimeAttackDialog* result = WTimeAttackDialog::create();
    result->initScene(this, mEpisode);
    result->loadFromFile("interface/episodes/msg_box/win_time_attack.csb");
    result->setPause(false);
    // Its own script: the level's win script pops stars and a crown this dialog does not have.
    WAnimationParser::loadAnimationFromFile("anims/msg_box_time_attack.xml", result);
    showDialog(result);
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    // The saved best changes only when beaten, so an equal score writes nothing; the leaderboard
    // is sent the score of every finished game.
    if (user->getIntData(WSave::TimeAttackScore) < mScore) user->setIntData(WSave::TimeAttackScore, mScore);
    if (WSocialService* social = game->getSocialService())
        social->setLeaderboardScore(WConsts::LEADER_TIME_ATTACK, mScore);
    sendEvent("level_fail", true);
}

void WTimeAttack::onInterstitialShow(bool) {
    if (!mInterstitials.onChance()) return;
    if (WAdsManager* ads = WGame::getGame()->getAdsManager()) ads->showAds(WAds::Interstitial, "");
}

void WTimeAttack::doBack() {
    WTimeAttackDialog* pause = WTimeAttackDialog::create();
    pause->initScene(this, mEpisode);
    pause->loadFromFile("interface/episodes/msg_box/pause_time_attack.csb");
    pause->setPause(true);
    showDialog(pause);
}

void WTimeAttack::onButtonClicked(ui::Button* button) {
    if (button->getName() == "BTN_SHOP") WWordRound::openShop();
}

bool WTimeAttack::onTouchBegin(Touch* touch, Event* event) { return mRound.onTouchBegin(touch, event); }
void WTimeAttack::onTouchMoved(Touch* touch, Event* event) { mRound.onTouchMoved(touch, event); }
void WTimeAttack::onTouchEnded(Touch* touch, Event* event) { mRound.onTouchEnded(touch, event); }

// Needs an episode for its id; onRestart and update both return before reaching it when there is
// none. With full set, the record also carries the score, whether extra time was offered, and the
// current word.
void WTimeAttack::sendEvent(const std::string& event, bool full) {
    WJSONMaker record;
    record.set("id", mEpisode->getId());
    record.set("difficult", mLevel);
    if (full) WWordRound::addProgress(record, mScore, mResetOffered, mRound.getWord());
    WStatistic::send(event, record);
}
