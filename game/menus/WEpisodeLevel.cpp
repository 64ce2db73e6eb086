/*
 * Runs the level map of an episode, from working out which level is next to starting the one
 * tapped. initWithEpisode loads the map and hangs a mark in each level slot it finds; a mark reads
 * its stars and completion from the profile, which tells it Complete from Locked but not which
 * level is next. The map's updateCursor then raises one mark to Current, and has to run after the
 * marks have refreshed themselves, since that refresh puts the next level back to Locked. A tap
 * goes from the mark to the game scene, which is handed the episode and the level.
 */
#include "menus/WEpisodeLevel.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "menus/WDailyBonusDialog.h"
#include "play/WGameDialog.h"
#include "play/WGameScene.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WAnimationParser.h"

#include "engine/LayoutFile.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

using namespace engine;

// --- Mark ----------------------------------------------------------------------------------------

WEpisodeLevelMark* WEpisodeLevelMark::create() {
    WEpisodeLevelMark* mark = createObject<WEpisodeLevelMark>();
    if (mark == nullptr) return nullptr;
    mark->setTouchEnabled(true);
    mark->setPressedActionEnabled(true);
    mark->ignoreContentAdaptWithSize(false);  // the map sets the size
    return mark;
}

// The content size must be set beforehand, as both looks are centred by it. A layout that fails to
// load is replaced by an empty node, so later code finds both looks in place.
void WEpisodeLevelMark::initMark(WEpisode* episode, int level) {
    if (episode == nullptr) return;
    const Size size = getContentSize();
    const std::string folder = "interface/episodes/" + episode->getId() + "/";
    mFlagNode = layout::load(folder + "e_map_flag.csb");
    if (mFlagNode == nullptr) mFlagNode = Node::create();
    addChild(mFlagNode);
    mFlagNode->setPosition(size.width / 2, size.height / 2);
    mXNode = layout::load(folder + "e_map_x.csb");
    if (mXNode == nullptr) mXNode = Node::create();
    addChild(mXNode);
    mXNode->setPosition(size.width / 2, size.height / 2);
    mEpisode = episode;
    mLevel = level;
    // Both looks carry the level's number, counted from 1 as the player counts.
    for (Node* look : {mFlagNode, mXNode}) {
        if (auto* number = dynamic_cast<ui::Text*>(WUtils::findOptionalChild(look, "NUMBER")))
            number->setString(std::to_string(level + 1));
    }
    updateState();
    syncWtithSave();
}

// Yields Complete or Locked, never Current: the next level comes out as Locked here until
// WEpisodeLevel::updateCursor corrects it through setState.
void WEpisodeLevelMark::updateState() {
    if (mEpisode == nullptr) return;
    WUser* user = WGame::getGame()->getUser();
    mStars = user->getEpisodeStars(mEpisode, mLevel);
    mState = user->isEpisodeLevelComplete(mEpisode, mLevel) ? Complete : Locked;
}

void WEpisodeLevelMark::syncWtithSave() {
    if (mFlagNode == nullptr || mXNode == nullptr) return;
    mFlagNode->setVisible(mState == Complete);
    mXNode->setVisible(mState != Complete);
    // Current and Locked share the X look; the hidden lock is what tells the next level from those
    // after it.
    for (const char* name : {"LOCK", "LOCK_BADGE"}) {
        if (Node* lock = WUtils::findOptionalChild(mXNode, name)) lock->setVisible(mState != Current);
    }
    if (mState != Complete) return;
    for (int i = 0; i < 3; ++i) {
        // With 2 stars won, STAR0 and STAR1 are enabled and STAR2 is disabled.
        if (auto* star = WUtils::getChild<ui::Button>(mFlagNode, "STAR" + std::to_string(i), true))
            star->setEnabled(i < mStars);
    }
}

void WEpisodeLevelMark::setState(State state) {
    mState = state;
    syncWtithSave();
}

void WEpisodeLevelMark::onEnter() {
    Button::onEnter();
    updateState();
    syncWtithSave();
}

void WEpisodeLevelMark::releaseUpEvent() {
    // Changing the scene can release the map and this mark with it, yet mEpisode and mLevel are
    // still read afterwards; the extra reference keeps them valid until the method returns.
    RefPtr<WEpisodeLevelMark> keep(this);
    Button::releaseUpEvent();
    if (mState == Locked || mEpisode == nullptr) return;
    if (auto* level = dynamic_cast<WGameScene*>(WGame::getGame()->changeScene(WConsts::SMAIN_GAME, "fade")))
        level->setEpisode(mEpisode, mLevel);
}

// --- Map -----------------------------------------------------------------------------------------

bool WEpisodeLevel::init() {
    if (!WScene::init()) return false;
    mMapLayer = Layer::create();
    if (mMapLayer == nullptr) return false;
    addChild(mMapLayer);
    WUtils::correctLayerPos(mMapLayer);
    return true;
}

void WEpisodeLevel::initWithEpisode(WEpisode* episode) {
    if (episode == nullptr) return;
    // The marks are plain pointers into the tree, so the list is emptied before removeAllChildren
    // can destroy them.
    mMarks.clear();
    mEpisode = episode;
    mMapLayer->removeAllChildren();
    Node* map = layout::load("interface/episodes/" + episode->getId() + "/e_map.csb");
    if (map) mMapLayer->addChild(map);
    if (auto* name = WUtils::getChild<ui::Text>(mMapLayer, "EPISODE_NAME", true)) name->setString(episode->getName(""));
    if (auto* desc = dynamic_cast<ui::Text*>(WUtils::findOptionalChild(mMapLayer, "EPISODE_DESC"))) desc->setString("");
    for (int i = 0; i < episode->getDifficultCount(); ++i) {
        Node* slot = WUtils::getChildByNameRecursevly(mMapLayer, "D" + std::to_string(i));
        WEpisodeLevelMark* mark = slot ? WEpisodeLevelMark::create() : nullptr;
        if (mark == nullptr) continue;
        mark->setContentSize(WConsts::episodeLevelMarkSize);
        mark->initMark(episode, i);
        mMarks.push_back(mark);
        slot->addChild(mark);
    }
    mCursor = WUtils::getChildByNameRecursevly(mMapLayer, "CURSOR");
    initBack();
    WAnimationParser::loadAnimationFromFile("anims/" + episode->getId() + "_map.xml", mMapLayer);
    // Already on the stage when called from the episode list: bring cursor and marks up to date now.
    if (isRunning()) updateCursor();
}

void WEpisodeLevel::updateCursor() {
    if (mEpisode == nullptr) return;
    WUser* user = WGame::getGame()->getUser();
    // Ends as one past the highest level won, not the first gap: with levels 0, 1 and 3 won, next
    // is 4. If level 4 is won too and there are 5 marks, next is 5 and the cursor is hidden.
    std::size_t next = 0;
    for (std::size_t i = 0; i < mMarks.size(); ++i) {
        if (user->isEpisodeLevelComplete(mEpisode, static_cast<int>(i))) next = i + 1;
    }
    if (mCursor == nullptr) return;
    if (next >= mMarks.size()) {
        mCursor->setVisible(false);
        return;
    }
    mCursor->setVisible(true);
    Node* slot = mMarks[next]->getParent();
    // Slot and cursor may hang under different parents, so the slot's position goes through world
    // space into the space of the cursor's parent.
    const Vec2 at =
        mCursor->getParent()->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    mCursor->setPosition(at.x, at.y + WConsts::episodeLevelMarkSize.height * 0.5f);
    mMarks[next]->setState(WEpisodeLevelMark::Current);
}

void WEpisodeLevel::onEnter() {
    WScene::onEnter();
    WUser* user = WGame::getGame()->getUser();
    if (auto* stars = WUtils::getChild<ui::Text>(this, "STARS_COUNT", true))
        stars->setString(user->getStringData(WSave::StarsCount));
    updateCursor();
    offerRating();
    WDailyBonusDialog::checkAndShow();
}

// RateDialogLevel is an index into rateLvlsCount, whose entries are compared with the number of
// levels holding stars over all episodes. Each offer moves the index on by one, so an entry to the
// map makes at most one offer: at index 1 the count is held against rateLvlsCount[1], and 2 is
// saved. Past the last entry the offers end.
void WEpisodeLevel::offerRating() {
    if (!WStatistic::showRate) return;
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    const int offered = user->getIntData(WSave::RateDialogLevel);
    if (offered < 0 || offered >= static_cast<int>(WConsts::rateLvlsCount.size())) return;
    WDataBase* data = game->getDataBase();
    int withStars = 0;
    for (int e = 0; e < data->getEpisodeCount(); ++e) {
        WEpisode* episode = data->getEpisode(e);
        if (user->getEpisodeSave(episode) == nullptr) continue;
        for (int level = 0; level < episode->getDifficultCount(); ++level)
            withStars += user->getEpisodeStars(episode, level) > 0;
    }
    if (withStars < WConsts::rateLvlsCount[static_cast<std::size_t>(offered)]) return;
    WRateDialog::show();
    user->setIntData(WSave::RateDialogLevel, offered + 1);
}

void WEpisodeLevel::doBack() { WGame::getGame()->changeScene(WConsts::SEPISODES, "cross"); }
