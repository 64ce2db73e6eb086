/*
 * Builds a scrolling list of achievement rows and shows it on the current scene. The dialog's
 * layout is loaded before the list is filled, because filling looks up the scroll view by name
 * inside that layout. Each row gets its star, goal text and count from the achievements manager,
 * and the rows are placed together at the end. They are filled once per opening, so progress made
 * later appears the next time the dialog is shown.
 */
#include "menus/WAchievementsDialog.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "progress/WAchievementsManager.h"
#include "screens/WScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <vector>

using namespace engine;

namespace {

// What an achievement asks, in the game language: an episode's name for the episode goals, the number of
// words for the others.
std::string goalOf(const WAchievement& achievement) {
    const WGame* game = WGame::getGame();
    const WDataBase* data = game->getDataBase();
    // An achievement belongs to an episode when its event equals that episode's id. The first
    // match returns at once, and the word count text is what remains when no id matches.
    for (int i = 0; i < data->getEpisodeCount(); ++i) {
        const WEpisode* episode = data->getEpisode(i);
        if (episode->getId() == achievement.getEvent())
            return WUtils::formatText(data->localizate("LOC_ACH_EPISODE"), episode->getName(game->getLang()));
    }
    return WUtils::formatText(data->localizate("LOC_ACH_WORDS"), std::to_string(achievement.getTarget()));
}

}  // namespace

WAchievementsDialog* WAchievementsDialog::create() { return createObject<WAchievementsDialog>(); }

void WAchievementsDialog::show() {
    WAchievementsDialog* dialog = create();
    if (dialog == nullptr) return;
    dialog->loadFromFile("interface/dialogs/msg_box_achievements.csb");
    dialog->fillList();
    if (WScene* scene = WGame::getGame()->getCurrentScene()) scene->showDialog(dialog);
}

void WAchievementsDialog::fillList() {
    auto* scroll = WUtils::getChild<ui::ScrollView>(this, "SCROLL", true);
    const WAchievementsManager* achievements = WGame::getGame()->getAchievementsManager();
    if (scroll == nullptr || achievements == nullptr) return;
    std::vector<Node*> rows;
    for (const WAchievement* achievement : achievements->getAchievements()) {
        ui::Widget* row = WUtils::loadAsWidget("interface/dialogs/achievement_row.csb");
        if (row == nullptr) continue;
        scroll->addChild(row);
        // Given up after addChild, when the list already holds the row; it stays usable below
        // because its parent keeps it.
        row->release();
        rows.push_back(row);
        const bool earned = achievement->isEarned();
        if (Node* star = WUtils::getChildByNameRecursevly(row, "EARNED")) star->setVisible(earned);
        if (Node* star = WUtils::getChildByNameRecursevly(row, "NOT_EARNED")) star->setVisible(!earned);
        if (auto* name = WUtils::getChild<ui::Text>(row, "NAME", true)) name->setString(goalOf(*achievement));
        // A count says something only on the way to a goal of more than one.
        if (auto* progress = WUtils::getChild<ui::Text>(row, "PROGRESS", true)) {
            // With target 50 and progress 12 the row shows "12/50". An earned goal, or one with
            // target 1, hides the count.
            progress->setVisible(!earned && achievement->getTarget() > 1);
            progress->setString(std::to_string(achievement->getProgress()) + "/" +
                                std::to_string(achievement->getTarget()));
        }
    }
    // Placed after the loop, so a row that failed to load leaves no gap.
    WUtils::stackFromTop(scroll, rows);
}

void WAchievementsDialog::onButtonClicked(ui::Button* button) {
    if (button->getName() == "BTN_CLOSE") dismiss();
}
