#include "play/WGameScene.h"

#include "board/WGamePlane.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "play/WGameDialog.h"
#include "play/WHint.h"
#include "play/WKeyboardPlay.h"
#include "play/WLevelTutorials.h"
#include "play/WWordRound.h"
#include "progress/WAnalytics.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WAnimationParser.h"
#include "screens/WTutorialManager.h"
#include "services/WServices.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace engine;

WGameScene::WGameScene() = default;

WGameScene::~WGameScene() = default;

bool WGameScene::init() {
    if (!WScene::init()) return false;
    mTopLayer = Layer::create();
    mGameLayer = Layer::create();
    if (!mTopLayer || !mGameLayer) return false;
    addChild(mGameLayer, 0);
    // The top layer is handed to the level guide in onEnter, so the guide is drawn over the board.
    addChild(mTopLayer, 1);
    WUtils::correctLayerPos(mGameLayer);
    WUtils::correctLayerPos(mTopLayer);
    if (!mRound.init()) return false;

    // Bound only after mRound.init() has succeeded, because the keys work on the round's plane.
    mKeys = bindKeyboardPlay(this, mRound.getPlane());
    return true;
}

void WGameScene::setEpisode(WEpisode* episode, int level) {
    if (!WWordRound::opens(episode, level)) {
        mEpisode = nullptr;
        return;
    }
    mEpisode = episode;
    mLevel = level;
    mRound.setLevel(this, mGameLayer, episode, level);
    mWordsCount = WUtils::getChild<ui::Text>(mGameLayer, "WORDS_COUNT", true);
    mWordsLabel = WUtils::getChild<ui::Text>(mGameLayer, "LOC_GAME_WORDS", true);
    mWordsPill = WUtils::getChildByNameRecursevly(mGameLayer, "WORDS_PILL");
    mWordsShown = -1;
    if (mWordsCount != nullptr) {
        // Every count the level can show, drawn now: a word found then draws no text.
        std::vector<std::string> counts;
        for (int words = 0; words <= WConsts::baseWordsToComplete; ++words) counts.push_back(wordsCountText(words));
        mWordsCount->getRenderer()->prepare(counts);
    }
    mClock.bind(mGameLayer, WConsts::baseGameTime);
    mTimeUp = WUtils::getChildByNameRecursevly(mGameLayer, "TIME_UP");

    ui::LoadingBar* timerBar = mClock.getBar();
    const Rect bar = timerBar ? timerBar->getBoundingBox() : Rect{};
    for (int i = 0; i < 3; ++i) {
        mStarNodes[i] = WUtils::getChildByNameRecursevly(mGameLayer, "STAR" + std::to_string(i + 1));
        mStarButtons[i] = mStarNodes[i] ? dynamic_cast<ui::Button*>(mStarNodes[i]->getChildByName("STAR")) : nullptr;
        if (mStarButtons[i]) mStarButtons[i]->setEnabled(true);
        if (mStarNodes[i] && timerBar)
            mStarNodes[i]->setPositionX(bar.getMinX() + WConsts::timePerStars[static_cast<std::size_t>(i)] /
                                                            WConsts::baseGameTime * bar.size.width);
    }
    initHints();
    initBack();
    WAnimationParser::loadAnimationFromFile("anims/episode_appear.xml", mGameLayer);
}

void WGameScene::onEnter() {
    WScene::onEnter();
    if (mEpisode == nullptr) return;
    mWordsShown = -1;  // the label has just been localized
    onRestart();
    WUser* user = WGame::getGame()->getUser();
    // The flag is set before the guide starts, so the guide is not offered again even if the
    // player leaves halfway through it.
    if (!user->getBoolData(WSave::TutorialComplete)) {
        user->setBoolData(WSave::TutorialComplete, true);
        WGame::getGame()->getTutorialManager()->start<WMainGameTutorial>(mTopLayer, this);
    }
}

void WGameScene::onRestart() {
    if (mEpisode == nullptr) return;
    mTime = WConsts::baseGameTime;
    // Shown now, not at the first frame: the level guide pauses the scene before that frame comes.
    mClock.reset(mTime);
    WStatistic::wrongWords = 0;
    mCompleteWords = 0;
    showWordsCount();
    WStatistic::hintUsedCount = 0;
    mRound.restart();
    sendLevelEvent("level_start", false);
}

void WGameScene::generateWord() { mRound.generateWord(); }

void WGameScene::update(float dt) {
    WScene::update(dt);
    if (mEpisode == nullptr) return;
    if (!mRound.isShowingFound()) mTime -= dt;
    mClock.show(mTime);
    for (int i = 0; i < 3; ++i) {
        if (mStarButtons[i] == nullptr) continue;
        const bool lit = WConsts::timePerStars[static_cast<std::size_t>(i)] < mTime;
        // Only on a change: each call refreshes the button's look and starts its zoom actions.
        if (lit == mStarButtons[i]->isEnabled()) continue;
        mStarNodes[i]->runAction(
            Sequence::create({ScaleTo::create(0.15f, lit ? 1.8f : 0.8f), ScaleTo::create(0.15f, 1.0f)}));
        mStarButtons[i]->setEnabled(lit);
    }
    showWordsCount();
    if (mCompleteWords >= WConsts::baseWordsToComplete) {
        // The tenth right word stays lit in its row for its moment, which ends the judging: the win waits
        // for it and comes once, over the word found. From then on the row is never judged again.
        if (!mRound.isBusy()) onWin();
        mRound.setBusy(true);
        return;
    }
    if (mTime < 0) mTime = 0;
    showTimeUp(mTime <= 0);
    mRound.judge(mGameLayer, [this] {
        ++mCompleteWords;
        // At once: the guide's second stage pauses the level right after its first word.
        showWordsCount();
        const float before = mTime;
        addTime(WConsts::addWordTime);
        mClock.showAdded(before, mTime);
        mClock.show(mTime);
        // The last word stays on the board under the win dialog; no other is dealt.
        return !isComplete();
    });
}

// Forces the next update to write the count and centre the pair again, since the translated label
// may have another width.
void WGameScene::onLocalizationChanged() { mWordsShown = -1; }

std::string WGameScene::wordsCountText(int words) {
    return std::to_string(words) + "/" + std::to_string(WConsts::baseWordsToComplete);
}

void WGameScene::showWordsCount() {
    if (mWordsCount == nullptr || mWordsShown == mCompleteWords) return;
    mWordsShown = mCompleteWords;
    mWordsCount->setString(wordsCountText(mCompleteWords));
    // Label and count are two sizes of type on one pill, and both change width (the language, the count):
    // the pair is centred by what is drawn, with a space's width between.
    if (mWordsPill != nullptr) WUtils::centreSideBySide(mWordsLabel, mWordsCount, mWordsPill->getPositionX(), 12);
}

void WGameScene::showTimeUp(bool up) {
    if (mTimeUp == nullptr || mTimeUp->isVisible() == up) return;
    mTimeUp->stopAllActions();
    mTimeUp->setVisible(up);
    // The pill lies over the bar, but the markers' grey tips stood out above it; at zero none is lit anyway.
    for (Node* star : mStarNodes)
        if (star) star->setVisible(!up);
    if (!up) return;
    mTimeUp->setOpacity(0);
    mTimeUp->runAction(FadeIn::create(0.3f));
}

void WGameScene::showWordState(bool ok) { WWordRound::showWordState(mGameLayer, ok); }

// Capped at a full clock: with 3 s missing, a bonus of 5 s adds only 3 and the rest is lost.
void WGameScene::addTime(float seconds) { mTime = std::min(mTime + seconds, WConsts::baseGameTime); }

// Stays true after the win until onRestart clears the count; the win dialog's continue button
// depends on that.
bool WGameScene::isComplete() const { return mCompleteWords >= WConsts::baseWordsToComplete; }

void WGameScene::onWin() {
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    const float t = mTime;
    WStatistic::showRate = true;
    const bool firstWin = !user->isEpisodeLevelComplete(mEpisode, mLevel);
    int stars = 0;
    for (float threshold : WConsts::timePerStars) stars += t > threshold;
    user->setEpisodeStars(mEpisode, mLevel, stars);

    WGameDialog* dialog = WGameDialog::create();
    dialog->initScene(this, mEpisode);
    dialog->loadFromFile("interface/episodes/msg_box/win.csb");
    WAnimationParser::loadAnimationFromFile("anims/msg_box_win.xml", dialog);
    for (int i = 0; i < 3; ++i) {
        if (auto* star = WUtils::getChild<ui::Button>(dialog, "STAR" + std::to_string(i), true))
            star->setEnabled(i < stars);
    }
    const int crowns = mEpisode->getCrownScore(mLevel);
    const int total = user->getIntData(WSave::CrownScore);
    if (mLevel == 1 && !user->getBoolData(WSave::TutorialScoreComplete)) {
        game->getTutorialManager()->start<WWinGameTutorial>(dialog);
        user->setBoolData(WSave::TutorialScoreComplete, true);
    }
    auto* crownText = WUtils::getChild<ui::Text>(dialog, "CROWN_SCORE", true);
    if (crownText) crownText->setString(std::to_string(total));
    if (auto* gain = dynamic_cast<ui::Text*>(WUtils::findOptionalChild(dialog, "CROWN_GAIN"))) {
        gain->setVisible(firstWin && crowns > 0);
        gain->setString("+" + std::to_string(crowns));
        if (crownText && gain->isVisible()) {
            // Beside the total the count-up ends on.
            crownText->setString(std::to_string(WUtils::addSaturated(total, crowns)));
            WUtils::placeAfter(crownText, gain, 18);
            crownText->setString(std::to_string(total));
        }
    }
    if (firstWin) {
        if (crownText) {
            // The count-up: after 1.5 s, ten steps of 0.07 s to the new total.
            std::vector<FiniteTimeAction*> steps{DelayTime::create(1.5f)};
            for (int k = 1; k <= 10; ++k) {
                const int shown =
                    WUtils::addSaturated(total, static_cast<int>(std::trunc(static_cast<double>(crowns) * k / 10)));
                steps.push_back(DelayTime::create(0.07f));
                steps.push_back(CallFunc::create([crownText, shown] { crownText->setString(std::to_string(shown)); }));
            }
            crownText->runAction(Sequence::create(steps));
        }
        user->addCrownScore(crowns);
    }
    showDialog(dialog);
    // Three grey stars under "Well done!" read as a fault: a win with none says why (after the dialog's
    // texts have been put in the language, which would write the title back).
    if (stars == 0) {
        const std::string why = game->getDataBase()->localizate("LOC_WIN_OUT_OF_TIME");
        auto* title = WUtils::getChild<ui::Text>(dialog, "LOC_WIN_TITLE", true);
        if (title && !why.empty()) title->setString(why);
    }
    onInterstitialShow(true);
    if (WDailyQuestsManager* quests = game->getDailyQuestsManager()) quests->sendEvent(WDailyEvent::LevelPass, 1);

    WJSONMaker record;
    record.set("id", mEpisode->getId());
    record.set("difficult", mLevel);
    record.set("stars_count", stars);
    record.set("wrong", WStatistic::wrongWords);
    record.set("reset_time", false);
    record.set("hints", WStatistic::hintUsedCount);
    WStatistic::send("level_complete", record);
}

// The argument changes nothing: a win, a restart and an exit from the pause are all the same kind
// of chance.
void WGameScene::onInterstitialShow(bool) {
    if (!mInterstitials.onChance()) return;
    // Counted only when the chance is accepted. The 3rd, 6th and 9th ask for a video, and when
    // none is ready an ordinary interstitial is shown in its place.
    ++mInterstitialsShown;
    WAdsManager* ads = WGame::getGame()->getAdsManager();
    if (ads == nullptr) return;
    if (mInterstitialsShown % 3 == 0 && ads->hasAds(WAds::VideoInterstitial))
        ads->showAds(WAds::VideoInterstitial, "");
    else
        ads->showAds(WAds::Interstitial, "");
}

void WGameScene::doBack() {
    WGameDialog* dialog = WGameDialog::create();
    dialog->initScene(this, mEpisode);
    dialog->loadFromFile("interface/episodes/msg_box/pause.csb");
    dialog->setPause(true);
    showDialog(dialog);
}

void WGameScene::onButtonClicked(ui::Button* button) {
    if (button->getName() == "BTN_SHOP") WWordRound::openShop();
}

void WGameScene::initHints() {
    mHint.initButton(WUtils::getChild<ui::Button>(mGameLayer, "HINT_LETTER", true), WConsts::hintLetterCost);
    mHint.init(mRound.getPlane(), &mRound.getWord());
    mHint.setReady([this] { return !mRound.isJudging(); });
}

bool WGameScene::onTouchBegin(Touch* touch, Event* event) { return mRound.onTouchBegin(touch, event); }
void WGameScene::onTouchMoved(Touch* touch, Event* event) { mRound.onTouchMoved(touch, event); }
void WGameScene::onTouchEnded(Touch* touch, Event* event) { mRound.onTouchEnded(touch, event); }

// Uses mEpisode without a test, so a level must be open; onRestart makes sure of that before it
// sends level_start.
void WGameScene::sendLevelEvent(const std::string& event, bool withProgress) {
    WJSONMaker record;
    record.set("id", mEpisode->getId());
    record.set("difficult", mLevel);
    if (withProgress) WWordRound::addProgress(record, mCompleteWords, false, mRound.getWord());
    WStatistic::send(event, record);
}
