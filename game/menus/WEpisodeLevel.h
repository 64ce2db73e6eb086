#pragma once

#include "screens/WScene.h"

#include "engine/ui/Button.h"

#include <vector>

namespace engine {
class Layer;
}

class WEpisode;

// One level's mark on the map: a flag with its stars once won, an open mark for the level to play next,
// a lock for the levels after it. Won and next levels start when tapped.
class WEpisodeLevelMark : public engine::ui::Button {
public:
    enum State { Locked = 0, Complete = 1, Current = 2 };

    static WEpisodeLevelMark* create();
    void initMark(WEpisode* episode, int level);
    // Reads the state and the stars from the profile.
    void updateState();
    // Shows the look of the state.
    void syncWtithSave();
    void setState(State state);
    State getState() const { return mState; }
    int getLevel() const { return mLevel; }
    int getStars() const { return mStars; }

    void onEnter() override;

protected:
    void releaseUpEvent() override;

private:
    WEpisode* mEpisode = nullptr;
    int mLevel = 0;
    State mState = Locked;
    engine::Node* mFlagNode = nullptr;  // children
    engine::Node* mXNode = nullptr;
    int mStars = 0;
};

// The level map of an episode: its picture, a mark per level and a cursor over the level to play next.
// On entering it may ask for a rating and offer the daily bonus.
class WEpisodeLevel : public WScene {
public:
    bool init() override;
    void onEnter() override;
    // Goes back to the episode list.
    void doBack() override;

    void initWithEpisode(WEpisode* episode);
    // Puts the cursor over the level after the last one won, and marks that level current.
    void updateCursor();

    WEpisode* getEpisode() const { return mEpisode; }
    const std::vector<WEpisodeLevelMark*>& getMarks() const { return mMarks; }
    engine::Node* getCursor() const { return mCursor; }

private:
    void offerRating();

    WEpisode* mEpisode = nullptr;
    std::vector<WEpisodeLevelMark*> mMarks;  // the tree owns them
    engine::Node* mCursor = nullptr;
    engine::Layer* mMapLayer = nullptr;
};
