/*
 * Plays the game unattended through a headless driver, as a person would, with taps, drags and the
 * Escape key. play() calls step() over and over; each step looks at what lies in front (message,
 * tutorial, dialog, then the scene) and hands it to one handler, which makes a small move and
 * returns true, or false when it found nothing to do. The handlers share state that carries a plan
 * across steps: the flags for things done once, the names of screenshots taken, and the episode
 * and level picked for a replay. Wins are recorded where the win dialog is handled, and play()
 * counts them to know when to stop.
 */
#include "Bot.h"

#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "menus/WDailyBonusDialog.h"
#include "menus/WEpisodeLevel.h"
#include "menus/WEpisodeSelection.h"
#include "menus/WOptionsDialog.h"
#include "menus/WPlayScene.h"
#include "menus/WShopScene.h"
#include "play/WGameDialog.h"
#include "play/WGameScene.h"
#include "play/WLevelTutorials.h"
#include "play/WTimeAttack.h"
#include "play/WTimeAttackDialogs.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"
#include "screens/WTutorialManager.h"
#include "shop/WInappDialog.h"
#include "shop/WShop.h"
#include "shop/WShopDialog.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <filesystem>

using namespace engine;

namespace {

// Walks up to the root: one hidden ancestor is enough to say no, since a hidden parent hides its
// children. The root must be the running scene or be running itself, so nodes of a scene already
// left do not count. A null node gives false.
bool onScreen(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n->getParent() == nullptr) return n == Director::getInstance()->getRunningScene() || n->isRunning();
    }
    return false;
}

// Half the content size is a point in the node's own space: for a node of 100 by 40 it is (50,
// 20), which is then turned into world coordinates for the driver.
Vec2 centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// Takes the tile's position, which is in its parent's space, so the tile must have a parent.
Vec2 tileCentre(const WGameLetter* tile) { return tile->getParent()->convertToWorldSpace(tile->getPosition()); }

}  // namespace

// The seed is read from mOptions because the parameter has been moved from by then. This needs
// mOptions declared before mRandom in the class, as members are initialised in that order.
Bot::Bot(HeadlessDriver& driver, Options options)
    : mDriver(driver), mOptions(std::move(options)), mRandom(mOptions.seed) {}

// A linear congruential generator: the same seed gives the same run of numbers. The upper bits are
// used because the low ones repeat after short periods. The result goes from 0 to 0.99999 in steps
// of 0.00001, so a remainder of 25000 gives 0.25.
double Bot::uniform() {
    mRandom = mRandom * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>((mRandom >> 33) % 100000) / 100000.0;
}

// With p at 0 it is never true and with p at 1 always, as uniform() stays below 1. Each call uses
// up one number, so a call added anywhere shifts every later choice of the same seed.
bool Bot::chance(double p) { return uniform() < p; }

// Callers pass lookups straight in: a missing or hidden node gives false and no tap. True says
// only that the tap was sent, not that the node reacted to it.
bool Bot::tapNode(Node* node) {
    if (node == nullptr || !onScreen(node)) return false;
    mDriver.tap(centreOf(node));
    return true;
}

// Takes each name once in the bot's life. The list of names also serves as memory: the time attack
// hint and the options dialog look up there what has been done. Without a directory nothing is
// recorded, so that memory stays empty.
void Bot::shot(const std::string& name) {
    if (mOptions.shotsDir.empty()) return;
    for (const std::string& s : mShots) {
        if (s == name) return;
    }
    mShots.push_back(name);
    std::filesystem::create_directories(mOptions.shotsDir);
    mDriver.saveScreenshot(mOptions.shotsDir + "/" + name + ".png");
}

// The number is a total over the bot's life: after play(3), play(5) plays two more. Progress is a
// recorded win or a new word in a level, and the timeout runs on the driver's clock. Time attack
// words do not raise the word count here, so the timeout must be long enough for a whole time
// attack visit.
bool Bot::play(int levels) {
    double idleSince = mDriver.getTime();
    std::size_t done = mResults.size();
    int words = mWords;
    while (static_cast<int>(mResults.size()) < levels) {
        // With nothing to do, game time still has to pass, or an animation or scene change being
        // waited for would never end.
        if (!step()) wait(0.1f);
        if (mResults.size() != done || mWords != words) {
            done = mResults.size();
            words = mWords;
            idleSince = mDriver.getTime();
        }
        if (mDriver.getTime() - idleSince > mOptions.timeout) {
            WScene* scene = WGame::getGame() ? WGame::getGame()->getCurrentScene() : nullptr;
            mStuck = "no progress for " + std::to_string(static_cast<int>(mOptions.timeout)) + " s on screen \"" +
                     (scene ? scene->getName() : std::string("none")) + "\"";
            return false;
        }
    }
    return true;
}

bool Bot::step() {
    WGame* game = WGame::getGame();
    if (game == nullptr || game->getCurrentScene() == nullptr) return false;
    // A message may come over anything, a guide or the win dialog among them: it is answered first.
    if (answerMessage()) return true;
    // Tutorials go before dialogs, so when both are up the tutorial gets the tap.
    if (handleTutorial()) return true;
    if (handleDialogs()) return true;
    WScene* scene = game->getCurrentScene();
    if (Director::getInstance()->getRunningScene() != scene) return false;  // still on the way there
    if (auto* level = dynamic_cast<WGameScene*>(scene)) return playLevel(level);
    if (auto* menu = dynamic_cast<WPlayScene*>(scene)) return playMenu(menu);
    if (auto* list = dynamic_cast<WEpisodeSelection*>(scene)) return chooseEpisode(list);
    if (auto* map = dynamic_cast<WEpisodeLevel*>(scene)) return chooseLevel(map);
    if (auto* attack = dynamic_cast<WTimeAttack*>(scene)) return playTimeAttack(attack);
    if (dynamic_cast<WShopScene*>(scene)) {
        wait(0.5f);
        shot("shop");
        // Nothing is bought: the shop is looked at and Escape is the way out.
        mDriver.strokeKey(KeyCode::Escape);
        mDriver.step();
        return true;
    }
    return false;
}

bool Bot::playTimeAttack(WTimeAttack* scene) {
    wait(0.3f);
    shot("time_attack");
    // While a word is being judged or the row is full, a further tap could fall into the next
    // word, so time just passes.
    if (scene->mRound.isBusy() || scene->getPlane()->isFull()) {
        wait(0.3f);
        return true;
    }
    // After the first word a person tries the hint once and looks at it recharging.
    if (scene->mScore == 1 && scene->getHintTime() <= 0 && !mOptions.shotsDir.empty() &&
        std::find(mShots.begin(), mShots.end(), "time_attack_hint") == mShots.end()) {
        if (WGame::getGame()->getUser()->getIntData(WSave::Energy) < WConsts::hintLetterCost) return false;
        if (!tapNode(WUtils::getChildByNameRecursevly(scene, "HINT_LETTER"))) return false;
        wait(0.5f);
        shot("time_attack_hint");
        return true;
    }
    // Three words, then the clock is left to run out.
    if (scene->mScore >= 3) {
        wait(1.0f);
        return true;
    }
    // One letter a step, each after the time to think: a word of five letters takes at least five
    // steps.
    wait(mOptions.thinkTime);
    return spellOn(scene->getPlane(), scene->mRound.getWord());
}

// Makes one tap towards the word. j is the length of the part already right; a wrong letter in
// slot j is tapped to take it back, an empty slot gets a loose tile with the letter needed. For
// CAT with "CO_" in the row, j is 1 and the O is tapped; with "C__" the next call taps an A. False
// means the row is already right or no tile fits.
bool Bot::spellOn(WGamePlane* plane, const std::u16string& word) {
    const std::u16string row = plane->getWord();
    std::size_t j = 0;
    while (j < row.size() && j < word.size() && row[j] == word[j]) ++j;
    for (int i = 0; i < plane->letterCount(); ++i) {
        WGameLetter* tile = plane->getLetter(i);
        const bool wrongInRow =
            j < row.size() && row[j] != u'_' && tile->isInWord() && tile->getCurrentIndex() == static_cast<int>(j);
        // Tiles already in the row are passed over, so a letter that occurs twice in the word is
        // taken from two different tiles.
        const bool next =
            j < word.size() && j < row.size() && row[j] == u'_' && !tile->isInWord() && tile->getLetter() == word[j];
        if (wrongInRow || next) {
            mDriver.tap(tileCentre(tile));
            return true;
        }
    }
    return false;
}

bool Bot::playMenu(WPlayScene* menu) {
    WGame* game = WGame::getGame();
    if (game->getUser()->getBoolData(WSave::FirstTimePlay)) {
        wait(0.3f);
        shot("play_menu_first_run");
        // On the first run the menu is a plane of tiles too, and the word to spell is the text for
        // "play" in the current language, taken from the database.
        return spellOn(menu->getPlane(), WUtils::toU16String(game->getDataBase()->localizate("LOC_PLAY")));
    }
    wait(0.6f);  // the menu's own entrance
    shot("play_menu");
    if (!mOptions.shotsDir.empty()) {
        // With screenshots asked for, a look at everything the menu leads to, once.
        if (!mOptionsSeen) {
            // The flag is set before the tap, so a menu without this button costs one step instead
            // of holding the bot here. With screenshots on, the visits go options, shop, time
            // attack, then play.
            mOptionsSeen = true;
            return tapNode(WUtils::getChildByNameRecursevly(menu, "BTN_OPTIONS"));
        }
        if (!mShopSeen) {
            mShopSeen = true;
            return tapNode(WUtils::getChildByNameRecursevly(menu, "BTN_SHOP"));
        }
        if (!mTimeAttackSeen) {
            mTimeAttackSeen = true;
            return tapNode(WUtils::getChildByNameRecursevly(menu, "BTN_TIME"));
        }
    }
    return tapNode(WUtils::getChildByNameRecursevly(menu, "BTN_PLAY"));
}

// Drags the list with a finger until the node's centre is well inside the window. With the window
// from y 200 to 1000 the margin is 60, so 260 to 940 will do. A node at y 100 asks for 500 and
// gets the limit of 250: the finger goes from 475 up to 725, evenly about the middle. Returns
// false for a null node or one that is no scroll view.
bool Bot::scrollTo(Node* scrollNode, Node* node) {
    auto* scroll = dynamic_cast<ui::ScrollView*>(scrollNode);
    if (scroll == nullptr || node == nullptr) return false;
    const Size size = scroll->getContentSize();
    const Vec2 bottom = scroll->convertToWorldSpace({size.width / 2, 0});
    const Vec2 top = scroll->convertToWorldSpace({size.width / 2, size.height});
    // An end to the tries: an item that the list cannot bring far enough in would otherwise be
    // dragged for ever.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const float y = centreOf(node).y;
        const float margin = std::min(0.1f * (top.y - bottom.y), 60.f);  // the last item may sit low
        if (y > bottom.y + margin && y < top.y - margin) return true;
        // A finger drags the list: up to show what is below, down for what is above.
        const float dy = std::clamp((bottom.y + top.y) / 2 - y, -250.f, 250.f);
        Vec2 at{bottom.x, (bottom.y + top.y) / 2 - dy / 2};
        mDriver.touchDown(at);
        for (int k = 1; k <= 5; ++k) {
            // A frame passes between the moves, so the list sees a drag that takes time and not
            // one jump.
            mDriver.step();
            mDriver.touchMove({at.x, at.y + dy * static_cast<float>(k) / 5});
        }
        mDriver.touchUp({at.x, at.y + dy});
        mDriver.step();
    }
    return false;
}

bool Bot::chooseEpisode(WEpisodeSelection* list) {
    wait(0.4f);
    shot("episodes");
    // Holds only after the first win. The flag is set here and not on the level map, which leaves
    // by the same condition: the first Escape leads from the map to this list, the second on to
    // the menu.
    if (!mMenuVisited && !mOptions.shotsDir.empty() && mResults.size() == 1) {
        mMenuVisited = true;  // back to the menu once, to look at it
        mDriver.strokeKey(KeyCode::Escape);
        mDriver.step();
        return true;
    }
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    WDataBase* data = game->getDataBase();
    // The first episode with a level not yet won; when it is locked and the stars do not reach its
    // price, a person goes back for stars: the first level of an open episode with fewer than three.
    for (int i = 0; i < data->getEpisodeCount(); ++i) {
        WEpisode* episode = data->getEpisode(i);
        const WEpisodeSave* save = user->getEpisodeSave(episode);
        if (save == nullptr) continue;
        bool open = false;
        for (int level = 0; level < episode->getDifficultCount(); ++level)
            open |= !user->isEpisodeLevelComplete(episode, level);
        // Every level is won, so the search goes on to the next episode.
        if (!open) continue;
        // The price is kept as text; text without a number reads as 0 and is then always
        // affordable.
        const bool affordable = user->getIntData(WSave::StarsCount) >= WUtils::toInt(episode->getInfo("price"));
        if (save->locked && !affordable) {
            // The first time short of stars a person still taps the episode, and meets the more-stars offer.
            if (!mAskedForStars) {
                mAskedForStars = true;
                return tapEpisode(list, i);
            }
            // Stars come first: a won level with fewer than three is replayed. Only if there is
            // none, and the run is endless, is any won level taken in turn. Either call leaves its
            // pick in mReplayEpisode and mReplayLevel; the level is used later, on the map.
            if (!chooseReplay() && !(mOptions.endless && chooseNextInTurn())) {
                mStuck = "too few stars for " + episode->getId() + " and every open level has three";
                return false;
            }
            return tapEpisode(list, mReplayEpisode);
        }
        return tapEpisode(list, i);
    }
    // Reached only when each episode with a save has all its levels won.
    if (mOptions.endless && chooseNextInTurn()) return tapEpisode(list, mReplayEpisode);
    mStuck = "every episode is won";
    return false;
}

// Collects the won levels of all unlocked episodes and takes them round and round: with three of
// them, turns 0, 1, 2, 3 pick the first, second, third and first again. The list is built anew
// each time, so a newly won level joins in and can shift the order.
bool Bot::chooseNextInTurn() {
    WUser* user = WGame::getGame()->getUser();
    WDataBase* data = WGame::getGame()->getDataBase();
    std::vector<std::pair<int, int>> open;
    for (int i = 0; i < data->getEpisodeCount(); ++i) {
        WEpisode* episode = data->getEpisode(i);
        const WEpisodeSave* save = user->getEpisodeSave(episode);
        if (save == nullptr || save->locked) continue;
        for (int level = 0; level < episode->getDifficultCount(); ++level) {
            if (user->isEpisodeLevelComplete(episode, level)) open.emplace_back(i, level);
        }
    }
    // Also keeps the remainder below from dividing by zero.
    if (open.empty()) return false;
    const auto& [episode, level] = open[static_cast<std::size_t>(mEndlessTurn++) % open.size()];
    mReplayEpisode = episode;
    mReplayLevel = level;
    return true;
}

// Picks the first won level with fewer than three stars in an unlocked episode. Levels not yet won
// are left to the normal way through the map. The pick is changed only when one is found.
bool Bot::chooseReplay() {
    WUser* user = WGame::getGame()->getUser();
    WDataBase* data = WGame::getGame()->getDataBase();
    for (int i = 0; i < data->getEpisodeCount(); ++i) {
        WEpisode* episode = data->getEpisode(i);
        const WEpisodeSave* save = user->getEpisodeSave(episode);
        if (save == nullptr || save->locked) continue;
        for (int level = 0; level < episode->getDifficultCount(); ++level) {
            if (!user->isEpisodeLevelComplete(episode, level) || user->getEpisodeStars(episode, level) >= 3) continue;
            mReplayEpisode = i;
            mReplayLevel = level;
            return true;
        }
    }
    return false;
}

// Relies on the list's items standing in the same order as the database's episodes, one place
// further on. With five items, index 3 is the last that works. A missing play button ends in
// scrollTo(), which refuses null.
bool Bot::tapEpisode(WEpisodeSelection* list, int index) {
    const auto& items = list->getScrollView()->getChildren();
    if (static_cast<std::size_t>(index) + 1 >= items.size()) return false;  // item 0 is the time attack
    Node* play = WUtils::getChildByNameRecursevly(items[static_cast<std::size_t>(index) + 1], "EPISODE_PLAY");
    if (!scrollTo(list->getScrollView(), play)) return false;
    wait(0.3f);
    // The button's place is worked out again after the pause, so a list that was still sliding is
    // tapped where the button is now.
    return tapNode(play);
}

bool Bot::chooseLevel(WEpisodeLevel* map) {
    wait(0.4f);
    shot("map_" + (map->getEpisode() ? map->getEpisode()->getId() : std::string("none")));
    if (!mMenuVisited && !mOptions.shotsDir.empty() && mResults.size() == 1) {
        mDriver.strokeKey(KeyCode::Escape);  // to the episode list, and on to the menu from there
        mDriver.step();
        return true;
    }
    if (mReplayLevel >= 0) {
        const int level = mReplayLevel;
        // Cleared before the search, so the pick holds for one visit; left set, it would send the
        // bot to the same level each time it came to a map. Below zero means no replay is planned.
        mReplayLevel = -1;
        for (WEpisodeLevelMark* mark : map->getMarks()) {
            if (mark->getLevel() == level) return tapNode(mark);
        }
    }
    for (WEpisodeLevelMark* mark : map->getMarks()) {
        // Without a replay, or when no mark has its number, the level marked as current is played.
        if (mark->getState() == WEpisodeLevelMark::Current) return tapNode(mark);
    }
    // Every level is won: back to the list for the next episode.
    mDriver.strokeKey(KeyCode::Escape);
    mDriver.step();
    return true;
}

bool Bot::handleTutorial() {
    for (WTutorial* tutorial : WGame::getGame()->getTutorialManager()->getTutorials()) {
        if (auto* main = dynamic_cast<WMainGameTutorial*>(tutorial)) {
            // Passes over a tutorial that has not begun or whose layout is not attached to
            // anything: there is nothing to tap.
            if (main->getStage() < 1 || main->getLayout()->getParent() == nullptr) continue;
            const int stage = main->getStage();
            wait(0.8f);  // a stage takes taps from 0.7 s on
            shot("tutorial_stage_" + std::to_string(stage));
            if (stage == 1) {
                // The tap that closes the first stage also plays: aim it at the first tile of the word.
                auto* level = dynamic_cast<WGameScene*>(WGame::getGame()->getCurrentScene());
                WGamePlane* plane = level ? level->getPlane() : nullptr;
                for (int i = 0; plane && i < plane->letterCount(); ++i) {
                    WGameLetter* tile = plane->getLetter(i);
                    // The plane is only set when the level is, so reading the level's word here
                    // needs no check of its own.
                    if (!tile->isInWord() && tile->getLetter() == level->getWord()[0]) {
                        mDriver.tap(tileCentre(tile));
                        return true;
                    }
                }
            }
            // Later stages, and a first stage without a free tile for the first letter, are tapped
            // at a fixed point.
            mDriver.tap({360, 640});
            return true;
        }
        if (auto* win = dynamic_cast<WWinGameTutorial*>(tutorial)) {
            if (win->getLayout()->getParent() == nullptr) continue;
            wait(0.8f);
            shot("tutorial_win_dialog");
            mDriver.tap({360, 640});
            return true;
        }
    }
    return false;
}

bool Bot::answerMessage() {
    WScene* scene = WGame::getGame()->getCurrentScene();
    const auto& dialogs = scene->getDialogManager()->getDialogs();
    if (dialogs.empty()) return false;
    WDialog* top = dialogs.back();
    // Only the dialog on top is looked at. One that is neither a message nor a question is left to
    // handleDialogs().
    if (dynamic_cast<WOkDialog*>(top) == nullptr && dynamic_cast<WYesNoDialog*>(top) == nullptr) return false;
    wait(0.5f);  // the pop-in, and time to read
    shot("message");
    ++mMessages;
    // A question is answered no: the bot plays on as it was.
    for (const char* button : {"BTN_OK", "BTN_NO"}) {
        // A button the dialog does not have gives no tap, so one loop serves both kinds.
        if (tapNode(WUtils::getChildByNameRecursevly(top, button))) {
            wait(0.3f);
            return true;
        }
    }
    // With neither button to tap, the message is closed directly, or it would be met again at
    // every step.
    top->dismiss();
    return true;
}

bool Bot::handleDialogs() {
    WScene* scene = WGame::getGame()->getCurrentScene();
    const auto& dialogs = scene->getDialogManager()->getDialogs();
    if (dialogs.empty()) return false;
    WDialog* top = dialogs.back();
    wait(0.5f);  // the pop-in
    auto* level = dynamic_cast<WGameScene*>(scene);
    auto* levelDialog = dynamic_cast<WGameDialog*>(top);
    // The win and the pause use the same dialog class; the complete level and the pause flag tell
    // them apart.
    if (level && level->isComplete() && levelDialog != nullptr && !levelDialog->isPause()) {
        wait(2.0f);  // the stars and the crown count-up
        shot("win_dialog");
        LevelResult result;
        result.episode = level->getEpisode()->getId();
        result.level = level->getLevel();
        result.timeLeft = level->getTime();
        // Adds one per threshold passed: with 20.5 left that is two stars.
        for (float threshold : WConsts::timePerStars) result.stars += result.timeLeft > threshold;
        result.wrongWords = WStatistic::wrongWords;
        mResults.push_back(result);
        // Counts wins by episode and level; playLevel() reads it to find words faster on a level
        // it knows.
        ++mPlays[result.episode + ":" + std::to_string(result.level)];
        if (onLevel) onLevel(result);
        tapNode(WUtils::getChildByNameRecursevly(top, "BTN_CONTINUE"));
        // Time for the dialog to go: found again at the next step, it would be recorded as a
        // second win.
        wait(0.5f);
        return true;
    }
    if (level && dynamic_cast<WGameDialog*>(top)) {
        shot("pause_dialog");
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_CONTINUE"));
    }
    if (dynamic_cast<WDailyBonusDialog*>(top)) {
        shot("daily_bonus");
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_OK"));
    }
    if (dynamic_cast<WInappDialog*>(top)) {
        shot("reward");
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_OK"));
    }
    if (dynamic_cast<WEpisodeStarUnlockDialog*>(top)) {
        shot("unlock_dialog");
        // Answered yes, as chooseEpisode() tapped this episode in order to play it.
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_YES"));
    }
    if (dynamic_cast<WEpisodeMoreStarsDialog*>(top)) {
        // A person short of stars watches the video for one.
        shot("more_stars_dialog");
        // While the offer is timed the button is not tried. If the tap does not go out either, the
        // dialog is closed.
        if (!WShop::isInappTimed(WConsts::inappStarAds) && tapNode(WUtils::getChildByNameRecursevly(top, "BTN_BUY")))
            return true;
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_CLOSE"));
    }
    if (dynamic_cast<WTimeAttackResetTimeDialog*>(top)) {
        shot("time_attack_offer");
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_NO"));
    }
    if (dynamic_cast<WTimeAttackDialog*>(top)) {
        // With screenshots asked for, a second game of as many words shows the result without a record.
        ++mTimeAttackGames;
        shot(mTimeAttackGames == 1 ? "time_attack_result" : "time_attack_result_no_record");
        // The first result asks for another game, the next leads to the menu, and without
        // screenshots the first already does.
        const bool again = mTimeAttackGames == 1 && !mOptions.shotsDir.empty();
        return tapNode(WUtils::getChildByNameRecursevly(top, again ? "BTN_RESET" : "BTN_MENU"));
    }
    if (auto* options = dynamic_cast<WOptionsDialog*>(top)) {
        Node* languages = WUtils::getChildByNameRecursevly(options, "LANGUAGES");
        if (languages && languages->isVisible()) {
            shot("options_languages");
            // The button is named by the language code in capitals, such as EN for "en". Tapping
            // the current one leaves the language as it was.
            return tapNode(WUtils::getChildByNameRecursevly(languages, WUtils::toUpper(WGame::getGame()->getLang())));
        }
        // The languages are opened once, then the dialog is closed. The screenshot list remembers
        // it, which works because playMenu() opens the options only when screenshots are asked
        // for.
        if (std::find(mShots.begin(), mShots.end(), "options_languages") == mShots.end()) {
            shot("options");
            return tapNode(WUtils::getChildByNameRecursevly(options, "BTN_LANG"));
        }
        return tapNode(WUtils::getChildByNameRecursevly(options, "BTN_CLOSE"));
    }
    if (dynamic_cast<WShopDialog*>(top)) {
        shot("shop_dialog");
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_CLOSE"));
    }
    if (dynamic_cast<WRateDialog*>(top)) {
        shot("rate_dialog");
        tapNode(WUtils::getChildByNameRecursevly(top, "STAR4"));
        return tapNode(WUtils::getChildByNameRecursevly(top, "BTN_CLOSE"));
    }
    // For dialogs not named above: closing is tried before agreeing, and a dialog with none of
    // these buttons is dismissed so that it cannot block the run.
    for (const char* button : {"BTN_CLOSE", "BTN_OK", "BTN_CONTINUE", "BTN_NO"}) {
        if (tapNode(WUtils::getChildByNameRecursevly(top, button))) return true;
    }
    top->dismiss();
    return true;
}

bool Bot::playLevel(WGameScene* scene) {
    // The win dialog is not up yet; handleDialogs() takes over once it is.
    if (scene->isComplete()) {
        wait(0.2f);
        return true;
    }
    shot("level");
    // One pause per run: Escape here, and the dialog it brings up is continued from
    // handleDialogs().
    if (!mPausedOnce) {
        mPausedOnce = true;
        mDriver.strokeKey(KeyCode::Escape);
        mDriver.step();
        return true;
    }
    if (!mShopOnce && !mOptions.shotsDir.empty()) {
        // A curious player opens the shop once (for its screenshot).
        mShopOnce = true;
        return tapNode(WUtils::getChildByNameRecursevly(scene, "BTN_SHOP"));
    }
    WGamePlane* plane = scene->getPlane();
    const std::u16string& word = scene->getWord();
    // A new word is known only by differing from the last one, so the same word twice running
    // counts once.
    if (word != mLastWord) {
        mLastWord = word;
        mMistakeMade = !chance(mOptions.mistakeRate);  // true: no mistake planned for this word
        ++mWords;
        if (onWord) onWord(mWords);
        // A person first finds the word among the tiles: longer words and more decoys take longer, and
        // the words of a level played before come back sooner.
        const int plays = mPlays[scene->getEpisode()->getId() + ":" + std::to_string(scene->getLevel())];
        // With 0.2 s a tile and 10 tiles the base is 2 s; the random factor from 0.6 to just under
        // 1.4 makes it 1.2 to 2.8 s, and one earlier win halves that.
        const double look = mOptions.lookTimePerTile * plane->letterCount() * (0.6 + 0.8 * uniform()) / (1 + plays);
        wait(static_cast<float>(look));
        return true;
    }
    const std::u16string row = plane->getWord();
    if (plane->isFull()) {
        wait(0.3f);  // judged on the next frame, then the next word or the shake
        return true;
    }
    if (!mMistakeMade) {
        // A wrong try: the tiles in slot order, unless that happens to be the word.
        for (int i = 0; i < plane->letterCount(); ++i) {
            WGameLetter* tile = plane->getLetter(i);
            if (!tile->isInWord()) {
                mDriver.tap(tileCentre(tile));
                // Asked right after the tap: the try is over once the row is full, and from then
                // on the word is spelled properly.
                if (plane->isFull()) mMistakeMade = true;
                return true;
            }
        }
    }
    // A person looks for the next letter before tapping it.
    wait(mOptions.thinkTime * (0.5f + static_cast<float>(chance(0.5) ? 1 : 0)));
    // The pause before it is half or one and a half times the thinking time, with even odds: 0.4 s
    // becomes 0.2 or 0.6, and the average stays 0.4.
    return spellOn(plane, word);
}
