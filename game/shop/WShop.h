#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class IWRewards;
class WProduct;

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The one way reward items are granted and timed, wherever the grant comes from (the shop screen's and
// the shop dialog's rows, the advertisement and social callbacks, the more-stars dialog), and the reward
// rows both shops show. Everything that grants, times or shows a reward item comes through here; the
// callbacks, below the shop, reach the grants through IWRewards (WShop::makeRewards).
namespace WShop {

// Queues the grant of a reward item on the main thread; an amount below 1 means the item's own amount.
void applyInapp(const std::string& itemId, int amount);
// The message of a daily quest's reward on the current screen: the product's amount, or with crowns
// the daily-quest message.
void showDailyReward(WProduct* product, int energy, int crown);
// These grants as the callbacks reach them, for the game object to hold.
std::unique_ptr<IWRewards> makeRewards();
// True while a cooldown item waits after its last grant.
bool isInappTimed(const std::string& itemId);
// Whole seconds a cooldown item still waits at game-clock time now; 0 when it is free or has no cooldown.
int cooldownLeft(const std::string& itemId, int now);
// Shows a cooldown row's countdown ("TIME") or its idle look ("NO_TIME").
void updateTimer(const std::string& itemId, engine::Node* row);
// Starts what a reward row offers: a video, the offer wall, an invitation, the group join.
void clickInapp(const std::string& itemId);
// A tap on a button of a reward row (the button's parent): the row's offer, or, while the row waits out
// its cooldown, a shake of its countdown so the tap is seen to be heard.
void onRowButton(engine::ui::Button* button);
// The shake of a cooling row's countdown ("TIME"); a shake already running is left to finish.
void showStillCooling(engine::Node* row);
// Shows or hides every reward row below root and writes its amount.
void updateInapps(engine::Node* root);
// Where rows that take less height than their scroll view sit in it.
enum class RowsAt { Top, Middle };
// Places the visible rows of a scroll view in two columns from the top (or, for a short list, around
// the middle); f is the share of the width the columns take.
void layoutRows(engine::Node* scroll, float f, RowsAt at = RowsAt::Top);

}  // namespace WShop

// The countdowns of one screen's cooling rows: "TIME" counts down while a row cools, "NO_TIME" (and
// the button's "WAIT" look while it cools) show otherwise, as WShop::updateTimer shows them; while it
// cools, an animation of the row's buttons (a pulse that asks for a tap) stands still at its rest. The nodes are
// found once; a countdown is drawn again only when the second it shows changes; and while a row cools, a
// timer on the screen wakes it as each second of the clock ends, so between those the screen does nothing.
class WRowCountdowns {
public:
    // Watches the rows of `rows` (row name, item id) found below root and shows them as of now; owner (the
    // screen or dialog, which holds this) runs the timer. Again whenever the rows are built anew.
    void watch(engine::Node* owner, engine::Node* root, const std::vector<std::pair<std::string, std::string>>& rows);
    // Shows every watched row as of now, and keeps the timer going while one cools.
    void refresh();

    // One row's nodes, found once.
    struct Row {
        // The nodes of the row below `row` for item itemId; no nodes for an item without a cooldown.
        static Row find(const std::string& itemId, engine::Node* row);
        // Shows the row at game-clock time now; true while it cools.
        bool show(int now);

        std::string stampKey;  // the saved grant time
        float duration = 0;
        engine::ui::Text* time = nullptr;
        engine::Node* idle = nullptr;
        engine::Node* wait = nullptr;
        std::vector<engine::Node*> buttons;  // the row's own, whose beckoning stands still while it cools
        int shown = -1;                      // the seconds "TIME" shows; -1 before the first showing
    };

private:
    void tickFromNextSecond();
    void tick();

    engine::Node* mOwner = nullptr;
    std::vector<Row> mRows;
};

// A tap on a social row while its network is logged out only starts the log-in. The shop that shows the
// row holds one of these and goes on with the row's offer once the network says it is logged in (at
// once on the desktop, when the SDK is done on a phone), so the tap is answered; leaving the shop forgets it.
class WAfterLogin {
public:
    // As WShop::onRowButton, remembering the row's offer when the tap only started a log-in.
    void onRowButton(engine::ui::Button* button);
    // Every frame of the shop: the remembered offer, once its network is logged in.
    void update();
    void forget() { mItem.clear(); }

private:
    std::string mItem;
};
