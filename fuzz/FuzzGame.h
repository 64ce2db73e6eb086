#pragma once

// A game object over the shipped content, its database loaded once, as at launch.
#include "FuzzSupport.h"

#include "core/WGame.h"
#include "data/WDataBase.h"
#include "services/WServices.h"

namespace fuzz {

class Game : public Engine {
public:
    Game() {
        WGame::setGame(std::make_unique<WGame>());
        mGame = WGame::getGame();
        mGame->setSocialService(std::make_unique<WSocialService>());
        mGame->setAdsManager(std::make_unique<WAdsManager>());
        mGame->setStatisticManager(std::make_unique<WStatisticManager>());
        mGame->init();
        mGame->getDataBase()->init();
        mGame->setLang("en");
    }
    ~Game() override { WGame::setGame(nullptr); }

    WGame* game() const { return mGame; }

private:
    WGame* mGame = nullptr;  // owned through WGame::setGame
};

}  // namespace fuzz
