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
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace WWordRound {

namespace {

// A tile's fade out, and again in, as it moves into the row (the board's).
constexpr float kTileFade = 0.1f;
// The seconds left while time is plenty: the text's dark grey.
constexpr Color4B kSecondsColor{73, 73, 73, 255};

}  // namespace

WGamePlane* createBoard() {
    WGamePlane* plane = WGamePlane::create("interface/episodes/letter.csb");
    if (plane == nullptr) return nullptr;
    plane->setName("GAME_PLANE");
    plane->setCascadeOpacityEnabled(true);
    // This extra reference lets the board outlive its removal from a layer; the destructor of
    // Round gives it back.
    plane->retain();
    return plane;
}

void buildScreen(WScene* scene, Layer* layer, WGamePlane* plane, WEpisode* episode, int level) {
    WStatistic::episodeId = episode->getId();
    WStatistic::episodeDiff = level;
    plane->removeFromParentAndCleanup(false);
    layer->removeAllChildren();
    const std::string path = "interface/episodes/" + episode->getId() + "/e_game.csb";
    Node* layout = layout::load(path);
    if (layout != nullptr) {
        scene->applyOnButtonClicked(layout);
        layer->addChild(layout);
    }
    // Without its layout, nodes looked for and missed name the broken file, not the first layout below
    // (a tile's).
    layer->setLayoutFile(layout != nullptr ? std::string() : path);
    layer->addChild(plane, 2);
    if (Node* place = WUtils::getChildByNameRecursevly(layer, "GAME_NODE")) {
        // The board lives in the layer; the layout node may sit deeper.
        plane->setPosition(layer->convertToNodeSpace(place->getParent()->convertToWorldSpace(place->getPosition())));
    }
    plane->setCellFileName("graphics/episodes/shared/game/border.png", 1);
    plane->setCellFileName("graphics/episodes/shared/game/dotted_border.png", 0);
}

bool opens(WEpisode* episode, int level) {
    // Levels run from 0 to the count less 1, so an episode with a count of 0 refuses every level.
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
    // The target is compared first and so is right even if the dictionary lacks it. An empty
    // answer is refused before either test.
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

// A row is judged once its last tile stands in its cell, which then still fades in: the moment starts once
// it is fully there.
float foundWordMoment() { return kTileFade + kFoundHold; }

void answer(bool right, Node* layer, WGamePlane* plane, std::function<void()> next, std::function<void()> reopen) {
    WGame* game = WGame::getGame();
    showWordState(layer, right);
    if (right) {
        game->getSoundManager()->playSound(WSound::correctAnswer);
        game->getAchievementsManager()->incEvent(WAchievementEvent::CompletedWords, 1);
        if (WDailyQuestsManager* quests = game->getDailyQuestsManager())
            quests->sendEvent(WDailyEvent::CompletedWords, 1);
        plane->showFound();
        auto* hold = DelayTime::create(foundWordMoment());
        if (next) {
            plane->runAction(Sequence::create(
                {hold, FadeOut::create(kTileFade), CallFunc::create(std::move(next)), FadeIn::create(kTileFade)}));
        } else {
            plane->runAction(Sequence::create({hold, CallFunc::create(std::move(reopen))}));
        }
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
    // An earlier flash lasts 0.44 s and ends by hiding the sign. Left running, it would cut off a
    // new flash started 0.3 s later after only 0.14 s.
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

void Clock::bind(Node* layer, float fullTime) {
    mFullTime = fullTime;
    mBar = dynamic_cast<ui::LoadingBar*>(WUtils::getChildByNameRecursevly(layer, "TIMER_BAR"));
    mAdded = dynamic_cast<ui::Text*>(WUtils::findOptionalChild(layer, "TIME_ADDED"));
    mAddedRise = nullptr;
    if (mAdded) {
        mAddedHome = mAdded->getPosition();
        // Made once and run again at each word, from the sign's place.
        mAddedRise = Sequence::create({Spawn::create({FadeIn::create(0.12f), MoveBy::create(0.9f, {0, 34})}),
                                       FadeOut::create(0.25f), Hide::create()});
    }
    mSeconds.clear();
    mSecondsShown = -1;
    auto* model = dynamic_cast<ui::Text*>(WUtils::findOptionalChild(layer, "CLOCK_SECONDS"));
    if (model == nullptr || model->getParent() == nullptr) return;
    model->setVisible(false);
    for (int second = 0; second <= static_cast<int>(std::ceil(fullTime)); ++second) {
        ui::Text* text = ui::Text::create(std::to_string(second), model->getFontName(), model->getFontSize());
        if (text == nullptr) continue;
        text->setTextAreaSize(model->getTextAreaSize());
        text->setTextHorizontalAlignment(model->getTextHorizontalAlignment());
        text->setTextVerticalAlignment(model->getTextVerticalAlignment());
        text->setTextColor(model->getTextColor());
        text->setPosition(model->getPosition());
        text->setVisible(false);
        model->getParent()->addChild(text, model->getLocalZOrder());
        mSeconds.push_back(text);
    }
}

void Clock::reset(float time) {
    mShown = time;
    draw(time);
}

void Clock::show(float time) {
    WSoundManager* sound = WGame::getGame()->getSoundManager();
    if (time <= 0 && mShown > 0) {
        sound->playSound(WSound::timeUp);
    } else {
        // One tick as the clock passes each of 5, 4, 3, 2 and 1 seconds left; a frame that passes two
        // (a long one) ticks once.
        const float last = 5;
        if (time < mShown && time <= last && std::ceil(time) < std::ceil(std::min(mShown, last + 1)))
            sound->playSound(WSound::clockTick);
    }
    mShown = time;
    draw(time);
}

void Clock::draw(float time) {
    const bool low = time < 0.4f * mFullTime;
    if (!mSeconds.empty()) {
        const int seconds = std::clamp(static_cast<int>(std::ceil(time)), 0, static_cast<int>(mSeconds.size()) - 1);
        if (seconds != mSecondsShown) {
            if (mSecondsShown >= 0) mSeconds[static_cast<std::size_t>(mSecondsShown)]->setVisible(false);
            mSecondsShown = seconds;
            mSeconds[static_cast<std::size_t>(seconds)]->setVisible(true);
        }
        mSeconds[static_cast<std::size_t>(seconds)]->setTextColor(low ? Color4B(kClockLow, 255) : kSecondsColor);
    }
    if (mBar == nullptr) return;
    mBar->setPercent(time * 100 / mFullTime);
    // The bar's picture is light grey, so that the tint decides its colour: times the red below it is
    // the warning red, times this one the accent teal (#26968C on the bar's body). With a teal picture
    // the red tint gave a dark brown bar.
    if (low) {
        const float wave = (std::sin(time * 10) + 1) / 2;  // 0 to 1
        mBar->setOpacity(static_cast<std::uint8_t>(kClockPulseMin + std::trunc(wave * (255 - kClockPulseMin))));
        mBar->setColor(kClockLow);
    } else {
        mBar->setOpacity(255);
        mBar->setColor(kClockPlenty);
    }
}

void Clock::showAdded(float before, float after) {
    const int whole = static_cast<int>(std::ceil(after) - std::ceil(std::max(before, 0.f)));
    if (mAdded == nullptr || whole < 1) return;
    const std::string text = WGame::getGame()->getDataBase()->localizate("LOC_GAME_TIME_ADDED");
    mAdded->setString(WUtils::formatText(text.empty() ? "+%s s" : text, std::to_string(whole)));
    // A second word during the rise starts the sign again from its place.
    mAdded->stopAllActions();
    mAdded->setPosition(mAddedHome);
    mAdded->setVisible(true);
    mAdded->setOpacity(0);
    mAdded->runAction(mAddedRise.get());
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

// The episode is kept as a plain pointer without a reference, so it must outlive the game played
// on it. It must not be null, as buildScreen reads its id at once; opens turns such a level away.
void Round::setLevel(WScene* scene, Layer* layer, WEpisode* episode, int level) {
    mEpisode = episode;
    mLevel = level;
    buildScreen(scene, layer, mPlane, episode, level);
}

void Round::restart() {
    mWordIndex = 0;
    // Shuffled before the draw, or the first word would still come from the old order.
    mEpisode->suffleDifficult(mLevel);
    generateWord();
}

void Round::generateWord() {
    mBusy = false;
    mShowingFound = false;
    mWord = drawWord(mEpisode, mLevel, mWordIndex, mPlane);
    ++mWordIndex;
}

void Round::judge(Node* layer, const std::function<bool()>& onRight) {
    // A row lit or shaken while its last tile is still on its way to the row reads as judged too early.
    if (mBusy || !mPlane->isFull() || !mPlane->isRowPlaced()) return;
    mBusy = true;
    const bool right = isRight(mPlane->getWord(), mWord);
    mShowingFound = right;
    const bool another = !right || !onRight || onRight();
    answer(right, layer, mPlane, another ? std::function<void()>([this] { generateWord(); }) : std::function<void()>{},
           [this] { mBusy = false; });
}

bool Round::isJudging() const { return mBusy || mPlane->isFull(); }

bool Round::onTouchBegin(Touch* touch, Event* event) { return mPlane->onTouchBegin(touch, event); }
void Round::onTouchMoved(Touch* touch, Event* event) { mPlane->onTouchMoved(touch, event); }
void Round::onTouchEnded(Touch* touch, Event* event) { mPlane->onTouchEnded(touch, event); }

bool InterstitialPacer::onChance() {
    const int now = static_cast<int>(WClock::now());
    // Without this the time since 0 would count as the wait, and the very first chance would be
    // due.
    if (!mStarted) {
        mStarted = true;
        mLastTime = now;
    }
    ++mTries;
    // Either limit alone makes one due. With three chances and two minutes, chances at 0 s and 50
    // s are refused and one at 60 s is due as the third; a second chance at 130 s is due for the
    // time alone.
    if (mTries < WConsts::showInterstitialCount && now - mLastTime < WConsts::showInterstitialTime) return false;
    mTries = 0;
    mLastTime = now;
    return true;
}

}  // namespace WWordRound
