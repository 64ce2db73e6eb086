/*
 * Runs a hint purchase from tap to payment. A tap goes to onClick, which asks the readiness check
 * first, then compares the player's energy with the cost, and only then calls the virtual apply.
 * The letter hint's apply forwards its stored board and word pointers to WLetterHint::apply, which
 * changes the board and records the use.
 */
#include "play/WHint.h"

#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WSoundManager.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "progress/WAnalytics.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "services/WServices.h"
#include "shop/WShopDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void WHintButton::initButton(engine::ui::Button* button, int cost) {
    mButton = button;
    mCost = cost;
    if (button == nullptr) return;
    button->setPressedActionEnabled(true);
    if (auto* price = WUtils::getChild<engine::ui::Text>(button, "COST", true)) price->setString(std::to_string(cost));
    // The listener captures this, so the hint object must outlive every click on the button.
    button->addClickEventListener([this](engine::Ref*) { onClick(); });
}

void WHintButton::onClick() {
    if (mReady && !mReady()) return;
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    // Energy equal to the cost is enough: with 5 energy a hint costing 5 goes through.
    if (user->getIntData(WSave::Energy) < mCost) {
        WShopDialog::show();
        WJSONMaker record;
        record.set("source", "hint");
        record.set("current_word", WStatistic::currentWord);
        WStatistic::send("shop_open", record);
        return;
    }
    // Payment follows a successful apply, so a false result leaves the energy untouched and skips
    // the callback too.
    if (!apply()) return;
    user->addEnergy(-mCost);
    if (mCallback) mCallback();
}

void WLetterHintButton::init(WGamePlane* plane, const std::u16string* word) {
    mPlane = plane;
    mWord = word;
}

bool WLetterHintButton::apply() { return mPlane && mWord && WLetterHint::apply(mPlane, *mWord); }

bool WLetterHint::apply(WGamePlane* plane, const std::u16string& word) {
    WGame* game = WGame::getGame();
    game->getSoundManager()->playSound(WSound::click);
    // A wrong beginning goes home first; right letters before the first gap stay, and so do earlier hints'
    // letters, which are locked in their cells and right by construction.
    const std::u16string row = plane->getWord();
    // For the word CAT, a row "CO_" differs at index 1 and is reset, while "C_T" stops at the gap
    // with nothing sent home.
    for (std::size_t i = 0; i < row.size() && row[i] != u'_'; ++i) {
        if (i >= word.size() || row[i] != word[i]) {
            plane->resetToDef();
            break;
        }
    }
    // Read again because the reset may have emptied cells, which moves the first gap towards the
    // start.
    const std::u16string now = plane->getWord();
    const std::size_t gap = now.find(u'_');
    if (gap == std::u16string::npos || gap >= word.size()) return false;
    for (int j = 0; j < plane->letterCount(); ++j) {
        WGameLetter* tile = plane->getLetter(j);
        // Tiles already in the row are skipped, so a word with a repeated letter takes another
        // tile for its second occurrence.
        if (tile->isInWord() || tile->getLetter() != word[gap]) continue;
        plane->placeLocked(tile);
        ++WStatistic::hintUsedCount;
        WJSONMaker record;
        record.set("id", WStatistic::episodeId);
        record.set("difficult", WStatistic::episodeDiff);
        record.set("current_word", WStatistic::currentWord);
        WStatistic::send("hint_used", record);
        return true;
    }
    // No free tile carries the gap's letter: nothing is placed and nothing is charged.
    return false;
}
