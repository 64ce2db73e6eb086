#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "progress/WSave.h"
#include "progress/WUser.h"

void WStatistic::fillJSON(WJSONMaker& record) {
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    record.set("energy", user->getIntData(WSave::Energy));
    record.set("stars", user->getIntData(WSave::StarsCount));
    record.set("lang", game->getLang());
}
