/*
 * Holds two things in one scene, the menu and the one-word board of the first run, and the
 * FirstTimePlay flag decides which is shown. init finds the layout's nodes and deals the board,
 * and onEnter then shows one of the two and refreshes the crown and the tile row. Every update
 * matches the log-in button to the network's state and, while the flag is set, checks the board
 * for the finished word. The win clears the flag and fades into the first level. Word and letters
 * come from the current language's texts, so a language change deals the board again.
 */
#include "menus/WPlayScene.h"

#include "board/WGamePlane.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "menus/WDailyBonusDialog.h"
#include "menus/WOptionsDialog.h"
#include "menus/WTutorials.h"
#include "play/WGameScene.h"
#include "play/WKeyboardPlay.h"
#include "play/WWordRound.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WAnimationParser.h"
#include "screens/WTutorialManager.h"
#include "services/WServices.h"

#include "engine/Actions.h"
#include "engine/EventListener.h"
#include "engine/LayoutFile.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace engine;

// Grows in a straight line from crownMinSize at score 0 to 1 at crownMaxScore, and the share is
// clamped at both ends. With a crownMinSize of 0.4, half the maximum score would give 0.4 + 0.6 *
// 0.5 = 0.7. The casts matter: an integer division would give 0 for every score below the maximum.
float WPlayScene::crownScale(int score) {
    const float share = std::min(static_cast<float>(score) / static_cast<float>(WConsts::crownMaxScore), 1.0f);
    return WConsts::crownMinSize + (1 - WConsts::crownMinSize) * std::max(share, 0.0f);
}

bool WPlayScene::init() {
    if (!WScene::init()) return false;
    WUser* user = WGame::getGame()->getUser();
    user->setIntData(WSave::CrownScoreLastSession, 0);
    // Zero stands for "not set yet", so the time is written once and later starts keep it.
    if (user->getIntData(WSave::FirstSessionTime) == 0) user->setIntData(WSave::FirstSessionTime, WUtils::getTime());

    mPlaneLayer = Layer::create();
    mPlane = WGamePlane::create("interface/episodes/letter.csb");
    if (!mPlaneLayer || !mPlane) return false;
    addChild(mPlaneLayer, 1);
    mPlane->setName("GAME_PLANE");
    mPlane->setCellFileName("graphics/play_menu/border.png", 1);
    mPlane->setCellFileName("graphics/play_menu/dotted_border.png", 0);
    mPlane->setCascadeOpacityEnabled(true);
    mPlaneLayer->addChild(mPlane);

    Node* layout = layout::load("interface/play_menu/play_menu.csb");
    // An empty node stands in for a layout that fails to load. The lookups by name then find
    // nothing, which is why each node found below is tested before use.
    if (layout == nullptr) layout = Node::create();
    addChild(layout, 0);
    WUtils::correctLayerPos(mPlaneLayer);
    WUtils::correctLayerPos(layout);
    // GAME_NODE marks the board's place, but in its own parent's coordinates. The board hangs on
    // mPlaneLayer, so the point goes through world space, and only after both layers have had
    // their positions corrected.
    if (Node* place = WUtils::getChildByNameRecursevly(layout, "GAME_NODE"))
        mPlane->setPosition(
            mPlaneLayer->convertToNodeSpace(place->getParent()->convertToWorldSpace(place->getPosition())));
    if (Node* toolbar = WUtils::getChildByNameRecursevly(layout, "TOOLBAR")) applyOnButtonClicked(toolbar);
    mMenu = WUtils::getChildByNameRecursevly(layout, "MENU");
    if (mMenu) {
        applyOnButtonClicked(mMenu);
        mSocialNode = WUtils::getChildByNameRecursevly(mMenu, "LOG");
        // Listed left to right, as the tiles stand: the first and the last one found give the
        // row's centre and step.
        for (const char* name : {"BTN_SHOP", "BTN_ACHIVE", "BTN_DAILY_QUEST"}) {
            if (Node* tile = WUtils::getChildByNameRecursevly(mMenu, name)) mTiles.push_back(tile);
        }
        if (mTiles.size() > 1) {
            // Tiles at 100, 200 and 300 give a centre of 200 and a step of 100. Measured here,
            // before layoutTiles moves anything.
            mTilesCentre = (mTiles.front()->getPositionX() + mTiles.back()->getPositionX()) / 2;
            mTilesStep = (mTiles.back()->getPositionX() - mTiles.front()->getPositionX()) /
                         static_cast<float>(mTiles.size() - 1);
        }
    }
    mOwl = WUtils::getChildByNameRecursevly(layout, "OWL_CROWN");
    mKeys = bindKeyboardPlay(this, mPlane);  // the board takes no keys while it is hidden
    upadateSocialNode();
    scheduleLazyUpdate();
    // Called by hand this once, because the board has no letters until buildField runs in there.
    // It needs mPlane and mPlaneLayer to be set.
    onLocalizationChanged();
    WAnimationParser::loadAnimationFromFile("anims/play_menu.xml", this);
    return true;
}

void WPlayScene::onLocalizationChanged() {
    upadateSocialNode();
    WGame* game = WGame::getGame();
    WDataBase* data = game->getDataBase();
    const std::u16string word = WUtils::toU16String(data->localizate("LOC_PLAY"));
    std::u16string letters = WUtils::toU16String(data->localizate("LOC_LAPY"));
    // The word must be spelled from the tiles dealt. Where a broken table gives them apart (one of the two
    // shown in English for the other language's), the word's own letters are dealt.
    std::u16string sortedWord = word;
    // Sorted copies are compared, so the order of the letters does not matter but repeated ones
    // count: PLAY and LAPY both sort to ALPY. The originals keep their order for buildField.
    std::u16string sortedLetters = letters;
    std::sort(sortedWord.begin(), sortedWord.end());
    std::sort(sortedLetters.begin(), sortedLetters.end());
    if (sortedWord != sortedLetters) {
        log("play menu: LOC_LAPY does not hold the letters of LOC_PLAY in \"%s\"; the word's own are dealt",
            game->getLang().c_str());
        letters = word;
    }
    mPlane->buildField(word, letters);
    // The tutorial keeps its own copy of the word, so each new deal of the first run has to start
    // one with the new word.
    if (game->getUser()->getBoolData(WSave::FirstTimePlay)) {
        game->getTutorialManager()->start<WGamePlaneTutorial>(mPlaneLayer, mPlane, word);
    }
}

void WPlayScene::onEnter() {
    WScene::onEnter();
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    const bool firstTime = user->getBoolData(WSave::FirstTimePlay);
    mPlane->setVisible(firstTime);
    if (mMenu) mMenu->setVisible(!firstTime);
    if (Node* hint = WUtils::getChildByNameRecursevly(this, "FIRST_RUN")) hint->setVisible(firstTime);

    const int crown = user->getIntData(WSave::CrownScore);
    if (auto* score = WUtils::getChild<ui::Text>(this, "CROWN_SCORE", true)) score->setString(std::to_string(crown));
    if (Node* owl = WUtils::getChildByNameRecursevly(this, "OWL_CROWN")) {
        // The first showing takes the score as already seen, so the crown does not grow when the
        // menu first opens.
        if (mShownCrown < 0) mShownCrown = crown;
        if (mShownCrown < crown) {
            owl->setScale(crownScale(mShownCrown));
            // Noted before the animation runs, so entering again with the same score does not
            // replay it. The crown waits at its old scale, swells to 1.6 times the new one and
            // settles: for a target of 0.5 it peaks at 0.8.
            mShownCrown = crown;
            const float target = crownScale(crown);
            owl->runAction(Sequence::create({DelayTime::create(WConsts::onEnterDuration + 0.5f),
                                             ScaleTo::create(0.2f, target * 1.6f), ScaleTo::create(0.2f, target)}));
        } else {
            owl->setScale(crownScale(crown));
        }
    }
    if (Node* quests = WUtils::getChildByNameRecursevly(this, "BTN_DAILY_QUEST")) {
        WDailyQuestsManager* manager = game->getDailyQuestsManager();
        quests->setVisible(manager && manager->isAvail());
    }
    // Has to follow the quest tile's setVisible, since only visible tiles are given a place.
    layoutTiles();
    WDailyBonusDialog::checkAndShow();
}

void WPlayScene::layoutTiles() {
    std::vector<Node*> shown;
    for (Node* tile : mTiles) {
        if (tile->isVisible()) shown.push_back(tile);
    }
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // Offsets lie evenly around zero: -1, 0, 1 for three tiles, -0.5 and 0.5 for two. With a
        // centre of 200 and a step of 100, two tiles stand at 150 and 250.
        const float offset = static_cast<float>(k) - static_cast<float>(shown.size() - 1) / 2;
        shown[k]->setPositionX(mTilesCentre + offset * mTilesStep);
    }
}

void WPlayScene::onHoldChanged(bool held) {
    if (mOwl == nullptr) return;
    if (held)
        mOwl->pause();
    else
        mOwl->resume();
}

// Called every frame, so a log-in or log-out shows up without any event. The node stays while
// there is no network or the player is not logged in, and of its children only the one named after
// the network's id is shown.
void WPlayScene::upadateSocialNode() {
    if (mSocialNode == nullptr) return;
    IWSocialShare* share = WGame::getGame()->getActiveSocialShare();
    const bool show = share == nullptr || !share->isLoggedIn();
    mSocialNode->setVisible(show);
    if (!show) return;
    const std::string wanted = "BTN_LOG_" + (share ? share->getId() : std::string());
    for (Node* child : mSocialNode->getChildren()) child->setVisible(child->getName() == wanted);
}

void WPlayScene::update(float dt) {
    WScene::update(dt);
    upadateSocialNode();
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    // Judged as a level's row is, once its last tile stands in its cell.
    if (!user->getBoolData(WSave::FirstTimePlay) || !mPlane->isFull() || !mPlane->isRowPlaced()) return;
    // A full row with a wrong word changes nothing: the player can rearrange it, and it is judged
    // again on the next frame.
    if (mPlane->getWord() != WUtils::toU16String(game->getDataBase()->localizate("LOC_PLAY"))) return;
    // The word stays lit in its row for the moment a level gives a found word, and the first level fades in
    // over it: the board is never shown scrambled again (it stays hidden from now on).
    mPlane->showFound();
    // Cleared before the delay starts. update goes on running meanwhile, and the test of this flag
    // keeps it from counting the win twice.
    user->setBoolData(WSave::FirstTimePlay, false);
    // Ends the running tutorial, which takes its pointing hand off the board, and lets go of the
    // root node.
    game->getTutorialManager()->changeRoot(nullptr);
    if (WStatisticManager* stats = game->getStatisticManager()) stats->send("tutorial_pass", "{}");
    // The level is set only after changeScene, which hands back the scene to set it on. The
    // callback captures the game alone and nothing of this menu.
    mPlane->runAction(Sequence::create({DelayTime::create(WWordRound::foundWordMoment()), CallFunc::create([game] {
                                            if (auto* level = dynamic_cast<WGameScene*>(
                                                    game->changeScene(WConsts::SMAIN_GAME, "fade")))
                                                level->setEpisode(game->getDataBase()->getEpisode(0), 0);
                                        })}));
}

bool WPlayScene::onTouchBegin(Touch* touch, Event* event) { return mPlane->onTouchBegin(touch, event); }
void WPlayScene::onTouchMoved(Touch* touch, Event* event) { mPlane->onTouchMoved(touch, event); }
void WPlayScene::onTouchEnded(Touch* touch, Event* event) { mPlane->onTouchEnded(touch, event); }

void WPlayScene::onButtonClicked(ui::Button* button) {
    WGame* game = WGame::getGame();
    const std::string& name = button->getName();
    if (name == "BTN_SHOP") {
        game->changeScene(WConsts::SSHOP, "");
    } else if (name == "BTN_PLAY") {
        game->changeScene(WConsts::SEPISODES, "");
    } else if (name == "BTN_TIME") {
        game->changeScene(WConsts::STIME_ATTACK, "");
    } else if (name.rfind("BTN_LOG_", 0) == 0) {
        // Matched by prefix, so one branch serves every network's button. The log-in goes to the
        // active network, the one whose button upadateSocialNode shows.
        if (IWSocialShare* share = game->getActiveSocialShare()) share->login();
    } else if (name == "BTN_LEARN" || name == "BTN_ACHIVE") {
        if (WSocialService* social = game->getSocialService()) social->showAchievements();
    } else if (name == "BTN_DAILY_QUEST") {
        if (WDailyQuestsManager* quests = game->getDailyQuestsManager()) quests->show();
    }
    if (name == "BTN_OPTIONS") showDialog(WOptionsDialog::create());
}
