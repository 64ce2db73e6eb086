/*
 * Completes an analytics record with the player's balances and the language at the moment of
 * sending, then passes it on as text.
 */
#include "progress/WAnalytics.h"

#include "core/WGame.h"
#include "core/WUtils.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "services/WServices.h"

void WStatistic::fillJSON(WJSONMaker& record) {
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    record.set("energy", user->getIntData(WSave::Energy));
    record.set("stars", user->getIntData(WSave::StarsCount));
    record.set("lang", game->getLang());
}

void WStatistic::send(const std::string& event, WJSONMaker& record) {
    // Fills the caller's own record, which keeps these fields even when there is no manager.
    fillJSON(record);
    if (WStatisticManager* stats = WGame::getGame()->getStatisticManager()) stats->send(event, record.toString());
}
