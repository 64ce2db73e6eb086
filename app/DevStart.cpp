/*
 * Turns the text of a start option into one screen choice and opens that screen once the game can
 * take the change. parse fills the fields, and install copies them for a callback that runs every
 * frame, waits for the play menu, unschedules itself and then branches on the fields. Where
 * something must happen on the screen just opened, the branch schedules a second callback on the
 * same target, kPauseDelay seconds later. install does nothing while no screen is set, so a
 * successful parse has to come first.
 */
#include "DevStart.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "menus/WEpisodeSelection.h"
#include "menus/WOptionsDialog.h"
#include "play/WGameScene.h"
#include "progress/WUser.h"
#include "screens/WScene.h"
#include "shop/WShop.h"
#include "shop/WShopDialog.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <cstdlib>

namespace {

WEpisode* findEpisode(WGame* game, const std::string& id) {
    WDataBase* data = game->getDataBase();
    for (int i = 0; i < data->getEpisodeCount(); ++i)
        if (data->getEpisode(i)->getId() == id) return data->getEpisode(i);
    return nullptr;
}

// Long enough for the level's fade to end, so that its Back key listener hears the key.
constexpr float kPauseDelay = 1.0f;

}  // namespace

// A refused text leaves the fields as they were, because the reset to defaults comes only after a
// form has been accepted. An accepted one drops whatever an earlier call had set.
bool DevStart::parse(const std::string& text) {
    if (text == "shop" || text == "shop:video") {
        *this = DevStart{};
        shop = true;
        video = text == "shop:video";
        return true;
    }
    if (text == "episodes" || text == "episodes:stars") {
        *this = DevStart{};
        episodes = true;
        moreStars = text == "episodes:stars";
        return true;
    }
    if (text == "options") {
        *this = DevStart{};
        options = true;
        return true;
    }
    // The fixed words were matched whole above, so "shop:0" gets this far and reads as level 0 of
    // an episode called "shop".
    const auto colon = text.find(':');
    if (colon == 0 || text.empty()) return false;
    if (colon == std::string::npos) {
        *this = DevStart{};
        episode = text;
        return true;
    }
    if (colon + 1 >= text.size()) return false;
    char* end = nullptr;
    const long n = std::strtol(text.c_str() + colon + 1, &end, 10);
    // With "e_nature:1:win" strtol gives 1 and leaves end at ":win". With "e_nature:x" it reads no
    // digits, so end stays where it began and the text is refused. A negative number is refused
    // too, as -1 stands for the level map.
    if (end == text.c_str() + colon + 1 || n < 0) return false;
    const std::string rest = end;
    if (!rest.empty() && rest != ":pause" && rest != ":shop" && rest != ":win") return false;
    *this = DevStart{};
    episode = text.substr(0, colon);
    level = static_cast<int>(n);
    pause = rest == ":pause";
    shopDialog = rest == ":shop";
    win = rest == ":win";
    return true;
}

void DevStart::install() const {
    if (!isSet()) return;
    // The callback runs long after this call has returned, and the scheduler knows it by this
    // address, so the copy must be static. A second install overwrites it.
    static DevStart target;
    target = *this;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(&target, 1000, false, [scheduler](float) {
        WGame* game = WGame::getGame();
        WScene* splash = game ? game->getScene("SPLASH") : nullptr;
        // Ready once the splash has loaded everything and its move to the play menu has ended (a second
        // cross-fade asked for while that one starts would not replace it).
        if (splash == nullptr || game->getScene("main_game") == nullptr || !scheduler->isTargetPaused(splash)) return;
        if (engine::Director::getInstance()->getRunningScene() != game->getScene(WConsts::SPLAY)) return;
        // Each return above only waits for the next frame. From here on the opening is tried once,
        // even if it fails.
        scheduler->unscheduleUpdate(&target);
        if (target.shop) {
            game->changeScene(WConsts::SSHOP, "");
            if (!target.video) return;
            // Once the screen has slid in, as a player's tap would come.
            scheduler->schedule(&target, "video", 0, 0, kPauseDelay, false,
                                [](float) { WShop::clickInapp(WConsts::inappShowAds); });
            return;
        }
        if (target.options) {
            game->getCurrentScene()->showDialog(WOptionsDialog::create());
            return;
        }
        if (target.episodes) {
            auto* list = dynamic_cast<WEpisodeSelection*>(game->changeScene(WConsts::SEPISODES, ""));
            if (list == nullptr || !target.moreStars) return;
            // The dearest locked episode, as a tap on it would ask for it.
            WDataBase* data = game->getDataBase();
            WEpisode* dearest = nullptr;
            for (int i = 0; i < data->getEpisodeCount(); ++i) {
                WEpisode* e = data->getEpisode(i);
                const WEpisodeSave* save = game->getUser()->getEpisodeSave(e);
                // The strict comparison keeps the first of equal prices: locked episodes at 100,
                // 300 and 300 give the second.
                if (save && save->locked &&
                    (!dearest || WUtils::toInt(e->getInfo("price")) > WUtils::toInt(dearest->getInfo("price"))))
                    dearest = e;
            }
            scheduler->schedule(&target, "stars", 0, 0, kPauseDelay, false,
                                [list, dearest](float) { list->onPlayClick(nullptr, dearest); });
            return;
        }
        if (target.level < 0) {
            if (!game->openEpisodeMap(findEpisode(game, target.episode), "cross"))
                engine::log("orvello: there is no episode \"%s\"", target.episode.c_str());
            return;
        }
        if (!game->openLevel(target.episode, target.level)) {
            engine::log("orvello: there is no level %d in \"%s\"", target.level, target.episode.c_str());
            return;
        }
        if (target.shopDialog) {
            scheduler->schedule(&target, "shop", 0, 0, kPauseDelay, false, [](float) { WShopDialog::show(); });
            return;
        }
        if (target.win) {
            // As if the level's last word had just been found: the win dialog, with its guide on a second level.
            scheduler->schedule(&target, "win", 0, 0, kPauseDelay, false, [game](float) {
                // The scene is looked up when the timer fires, since another may have replaced the
                // level during the delay; then nothing is won.
                if (auto* scene = dynamic_cast<WGameScene*>(game->getCurrentScene())) scene->onWin();
            });
            return;
        }
        if (!target.pause) return;
        scheduler->schedule(&target, "pause", 0, 0, kPauseDelay, false, [](float) {
            // The key goes through the dispatcher, so the level's own listener opens the dialog.
            engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
            events->dispatchKey(engine::EventKeyboard::Kind::Pressed, engine::KeyCode::Back);
            events->dispatchKey(engine::EventKeyboard::Kind::Released, engine::KeyCode::Back);
        });
    });
}
