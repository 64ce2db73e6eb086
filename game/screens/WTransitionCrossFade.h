#pragma once

#include "engine/Transition.h"

// The "cross" screen change: it moves and fades nothing itself. The leaving screen stays drawn above the
// entering one for the duration while both play their own exit and enter scripts, then the entering
// screen takes over.
class WTransitionCrossFade : public engine::TransitionScene {
public:
    static WTransitionCrossFade* create(float duration, engine::Scene* scene);
    ~WTransitionCrossFade() override = default;

    void onEnter() override;
    // Both screens get an extra update every frame of the transition.
    void update(float dt) override;

protected:
    void sceneOrder() override { mInSceneOnTop = false; }
};
