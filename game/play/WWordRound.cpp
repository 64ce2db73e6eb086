#include "play/WWordRound.h"

#include "board/WGamePlane.h"
#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WSoundManager.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "progress/WAchievementsManager.h"
#include "progress/WAnalytics.h"
#include "screens/WScene.h"
#include "services/WServices.h"
#include "shop/WShopDialog.h"

#include "engine/Actions.h"
#include "engine/LayoutFile.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/LoadingBar.h"

#include <cmath>

using namespace engine;

namespace WWordRound {

WGamePlane* createBoard() {
    WGamePlane* plane = WGamePlane::create("interface/episodes/letter.csb");
    if (plane == nullptr) return nullptr;
    plane->setName("GAME_PLANE");
    plane->setCascadeOpacityEnabled(true);
    plane->retain();
    return plane;
}

void buildScreen(WScene* scene, Layer* layer, WGamePlane* plane, WEpisode* episode, int level) {
    WStatistic::episodeId = episode->getId();
    WStatistic::episodeDiff = level;
    plane->removeFromParentAndCleanup(false);
    layer->removeAllChildren();
    if (Node* layout = layout::load("interface/episodes/" + episode->getId() + "/e_game.csb")) {
        scene->applyOnButtonClicked(layout);
        layer->addChild(layout);
    }
    layer->addChild(plane, 2);
    if (Node* place = WUtils::getChildByNameRecursevly(layer, "GAME_NODE")) {
        // The board lives in the layer; the layout node may sit deeper.
        plane->setPosition(layer->convertToNodeSpace(place->getParent()->convertToWorldSpace(place->getPosition())));
    }
    plane->setCellFileName("graphics/episodes/shared/game/border.png", 1);
    plane->setCellFileName("graphics/episodes/shared/game/dotted_border.png", 0);
}

bool opens(WEpisode* episode, int level) {
    if (episode != nullptr && level >= 0 && level < episode->getDifficultCount()) return true;
    WGame* game = WGame::getGame();
    engine::log("level %d of \"%s\" has no words in \"%s\"; not opened", level,
                episode != nullptr ? episode->getId().c_str() : "", game->getLang().c_str());
    game->changeScene(WConsts::SEPISODES, "back");
    return false;
}

std::u16string drawWord(WEpisode* episode, int level, int index, WGamePlane* plane) {
    const WEpisode::WWord word = episode->getWord(level, index);
    std::u16string text = WUtils::toU16String(word.word);
    plane->buildField(text, dealLetters(*episode, word));
    WStatistic::currentWord = word.word;
    return text;
}

bool isRight(const std::u16string& answer, const std::u16string& word) {
    return !answer.empty() && (answer == word || WGame::getGame()->getDataBase()->hasWord(WUtils::toU8String(answer)));
}

int freeWords(const std::u16string& letters, const std::u16string& word) {
    int count = 0;
    for (std::size_t i = 0; !word.empty() && i + word.size() <= letters.size(); ++i) {
        if (isRight(letters.substr(i, word.size()), word)) ++count;
    }
    return count;
}

std::u16string dealLetters(const WEpisode& episode, const WEpisode::WWord& word) {
    constexpr int kDeals = 30;
    const std::u16string target = WUtils::toU16String(word.word);
    std::u16string best = episode.generateLetters(word);
    int bestFree = freeWords(best, target);
    const auto consider = [&](std::u16string letters) {
        const int free = freeWords(letters, target);
        if (free >= bestFree) return;
        best = std::move(letters);
        bestFree = free;
    };
    for (int deal = 1; deal < kDeals && bestFree > 0; ++deal) consider(episode.generateLetters(word));
    // A few words have no such deal that does not start with their first letter (POP: its one other order,
    // OPP, is a Swedish word), and there a free word is the worse giveaway of the two.
    for (int deal = 0; deal < kDeals && bestFree > 0; ++deal) {
        std::u16string letters = best;
        WUtils::shuffle(letters);
        consider(std::move(letters));
    }
    // Still bounded: a word every order of whose tiles is a word keeps the deal with the fewest.
    return best;
}

void answer(bool right, Node* layer, WGamePlane* plane, std::function<void()> next, std::function<void()> reopen) {
    WGame* game = WGame::getGame();
    showWordState(layer, right);
    if (right) {
        game->getSoundManager()->playSound(WSound::correctAnswer);
        game->getAchievementsManager()->incEvent(WAchievementEvent::CompletedWords, 1);
        if (WDailyQuestsManager* quests = game->getDailyQuestsManager())
            quests->sendEvent(WDailyEvent::CompletedWords, 1);
        plane->runAction(
            Sequence::create({FadeOut::create(0.1f), CallFunc::create(std::move(next)), FadeIn::create(0.1f)}));
        return;
    }
    ++WStatistic::wrongWords;
    game->getSoundManager()->playSound(WSound::wrongAnswer);
    plane->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([plane, reopen = std::move(reopen)] {
                                           plane->resetFailToDef();
                                           reopen();
                                       })}));
}

void showWordState(Node* layer, bool right) {
    Node* sign = WUtils::getChildByNameRecursevly(layer, right ? "SHOW_OK" : "SHOW_NOTOK");
    if (sign == nullptr) return;
    sign->setVisible(true);
    sign->setOpacity(255);
    sign->stopAllActions();
    sign->runAction(
        Sequence::create({FadeIn::create(0.07f), DelayTime::create(0.3f), FadeOut::create(0.07f), Hide::create()}));
}

void addProgress(WJSONMaker& record, int complete, std::optional<bool> resetTime, const std::u16string& word) {
    record.set("wrong", WStatistic::wrongWords);
    record.set("complete", complete);
    if (resetTime) record.set("reset_time", *resetTime);
    record.set("hints", WStatistic::hintUsedCount);
    record.set("current_word", WUtils::toU8String(word));
}

void showClock(ui::LoadingBar* bar, float time, float fullTime) {
    if (bar == nullptr) return;
    bar->setPercent(time * 100 / fullTime);
    // The bar's picture is light grey, so that the tint decides its colour: times the red below it is
    // the warning red, times this one the accent teal (#26968C on the bar's body). With a teal picture
    // the red tint gave a dark brown bar.
    if (time < 0.4f * fullTime) {
        bar->setOpacity(static_cast<std::uint8_t>(std::trunc((std::sin(time * 10) + 1) * 127.5f)));
        bar->setColor(kClockLow);
    } else {
        bar->setOpacity(255);
        bar->setColor(kClockPlenty);
    }
}

void openShop() {
    WShopDialog::show();
    WJSONMaker record;
    record.set("source", "game");
    WStatistic::send("shop_open", record);
}

Round::~Round() {
    if (mPlane) mPlane->release();
}

bool Round::init() {
    mPlane = createBoard();
    return mPlane != nullptr;
}

void Round::setLevel(WScene* scene, Layer* layer, WEpisode* episode, int level) {
    mEpisode = episode;
    mLevel = level;
    buildScreen(scene, layer, mPlane, episode, level);
}

void Round::restart() {
    mWordIndex = 0;
    mEpisode->suffleDifficult(mLevel);
    generateWord();
}

void Round::generateWord() {
    mBusy = false;
    mWord = drawWord(mEpisode, mLevel, mWordIndex, mPlane);
    ++mWordIndex;
}

void Round::judge(Node* layer, const std::function<void()>& onRight) {
    if (mBusy || !mPlane->isFull()) return;
    mBusy = true;
    const bool right = isRight(mPlane->getWord(), mWord);
    if (right && onRight) onRight();
    answer(
        right, layer, mPlane, [this] { generateWord(); }, [this] { mBusy = false; });
}

bool Round::onTouchBegin(Touch* touch, Event* event) { return mPlane->onTouchBegin(touch, event); }
void Round::onTouchMoved(Touch* touch, Event* event) { mPlane->onTouchMoved(touch, event); }
void Round::onTouchEnded(Touch* touch, Event* event) { mPlane->onTouchEnded(touch, event); }

bool InterstitialPacer::onChance() {
    const int now = static_cast<int>(WClock::now());
    if (!mStarted) {
        mStarted = true;
        mLastTime = now;
    }
    ++mTries;
    if (mTries < WConsts::showInterstitialCount && now - mLastTime < WConsts::showInterstitialTime) return false;
    mTries = 0;
    mLastTime = now;
    return true;
}

}  // namespace WWordRound
