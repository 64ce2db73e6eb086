#pragma once

#include "screens/WScene.h"

#include <string>

#include "engine/Ref.h"

namespace engine {
class EventListenerCustom;
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

// The shop. Its static functions are the one way reward items are granted and timed, wherever the
// grant comes from (the shop rows, the advertisement and social callbacks, the more-stars dialog).
class WShopScene : public WScene {
public:
    WShopScene();
    ~WShopScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    // Back to the play menu.
    void doBack() override;
    // A row's button starts what its row offers.
    void onButtonClicked(engine::ui::Button* button) override;
    // Refreshes the rows and lays them out.
    void updateShop();
    // A row layout's widget, detached from its file; the caller keeps the reference it is given.
    engine::ui::Widget* loadInappWidget(const std::string& file) const;

    // Queues the grant of a reward item on the main thread; an amount below 1 means the item's own amount.
    static void applyInapp(const std::string& itemId, int amount);
    // True while a cooldown item waits after its last grant.
    static bool isInappTimed(const std::string& itemId);
    // Whole seconds a cooldown item still waits at game-clock time now; 0 when it is free or has no cooldown.
    static int cooldownLeft(const std::string& itemId, int now);
    // Shows a cooldown row's countdown ("TIME") or its idle look ("NO_TIME").
    static void updateTimer(const std::string& itemId, engine::Node* row);
    // Starts what a reward row offers: a video, the offer wall, an invitation, the group join.
    static void clickInapp(const std::string& itemId);
    // A tap on a button of a reward row (the button's parent): the row's offer, or, while the row waits out
    // its cooldown, a shake of its countdown so the tap is seen to be heard.
    static void onRowButton(engine::ui::Button* button);
    // The shake of a cooling row's countdown ("TIME"); a shake already running is left to finish.
    static void showStillCooling(engine::Node* row);
    // Shows or hides every reward row below root and writes its amount.
    static void updateInapps(engine::Node* root);
    // Where rows that take less height than their scroll view sit in it.
    enum class RowsAt { Top, Middle };
    // Places the visible rows of a scroll view in two columns from the top (or, for a short list, around
    // the middle); f is the share of the width the columns take.
    static void layoutRows(engine::Node* scroll, float f, RowsAt at = RowsAt::Top);

private:
    engine::Node* mRoot = nullptr;
    engine::RefPtr<engine::EventListenerCustom> mListener;
};
