#include "DevStart.h"

#include "core/WGame.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <cstdlib>

bool DevStart::parse(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    char* end = nullptr;
    const long n = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || n < 0) return false;
    episode = text.substr(0, colon);
    level = static_cast<int>(n);
    return true;
}

void DevStart::install() const {
    if (!isSet()) return;
    static DevStart target;
    target = *this;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(&target, 1000, false, [scheduler](float) {
        WGame* game = WGame::getGame();
        WScene* splash = game ? game->getScene("SPLASH") : nullptr;
        // Ready once the splash has loaded everything and made its own move.
        if (splash == nullptr || game->getScene("main_game") == nullptr || !scheduler->isTargetPaused(splash)) return;
        scheduler->unscheduleUpdate(&target);
        if (!game->openLevel(target.episode, target.level))
            engine::log("orvello: there is no level %d in \"%s\"", target.level, target.episode.c_str());
    });
}
