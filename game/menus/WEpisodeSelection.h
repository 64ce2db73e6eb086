#pragma once

#include "screens/WDialog.h"
#include "screens/WScene.h"
#include "shop/WShop.h"

#include "engine/Ref.h"

namespace engine {
class EventListenerCustom;
}

namespace engine::ui {
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

class WEpisode;

// The list of episodes, with the time attack first: each shows its name, stars won of stars possible,
// the crowns it is worth and, while locked, its price in stars. An open episode leads to its level map; a
// locked one to an unlock for stars, or to more stars.
class WEpisodeSelection : public WScene {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // Back to the play menu.
    void doBack() override;

    void initEpisodes();
    // Refreshes names, locks, stars and the time-attack score.
    void updateEpisodes();
    void onPlayClick(engine::Ref* sender, WEpisode* episode);

    engine::ui::ScrollView* getScrollView() const { return mScrollView; }

private:
    // A question about the card tapped sits at the screen's centre over the list: the list scrolls, the shorter
    // way, until the card shows above or below the dialog's picture, so the player still sees which episode it
    // asks about.
    void scrollClearOf(engine::Node* card, WDialog* dialog);
    // The item's layout, moved into a plain container; the size of the last top-level child is noted.
    engine::ui::Widget* loadItem(const std::string& id, engine::Size* size);

    engine::Node* mRoot = nullptr;
    engine::ui::ScrollView* mScrollView = nullptr;
    engine::ui::Text* mStarsCount = nullptr;  // the balance in the top bar
};

// Unlocks a locked episode for its price in stars.
class WEpisodeStarUnlockDialog : public WDialog {
public:
    static WEpisodeStarUnlockDialog* create();
    void initWithEpisode(WEpisode* episode);
    // The question names the episode, which the dialog may cover on the list.
    void onShown() override;
    void onButtonClicked(engine::ui::Button* button) override;

private:
    WEpisode* mEpisode = nullptr;
};

// Offers a star for watching a video when the balance is short of an episode's price.
class WEpisodeMoreStarsDialog : public WDialog {
public:
    static WEpisodeMoreStarsDialog* create();
    void initWithEpisode(WEpisode* episode);
    // Its row as of now, its button's pulse included, once on the stage.
    void onEnter() override;
    // Says how many stars are still missing, and again after each grant while it is open.
    void onShown() override;
    void onButtonClicked(engine::ui::Button* button) override;

private:
    void showMissing();

    WEpisode* mEpisode = nullptr;
    WRowCountdowns mCountdowns;  // the star video's row, which a granted view sets cooling
    engine::RefPtr<engine::EventListenerCustom> mListener;
};
