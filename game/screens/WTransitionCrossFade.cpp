#include "screens/WTransitionCrossFade.h"

#include "engine/Actions.h"

using namespace engine;

WTransitionCrossFade* WTransitionCrossFade::create(float duration, Scene* scene) {
    WTransitionCrossFade* t = createObject<WTransitionCrossFade>();
    if (t && !t->initWithDuration(duration, scene)) return nullptr;
    return t;
}

void WTransitionCrossFade::onEnter() {
    TransitionScene::onEnter();
    scheduleUpdate();
    // The timer lives on the transition so that it dies with it when another scene cuts it short.
    runAction(Sequence::create({DelayTime::create(mDuration), CallFunc::create([this] { finish(); })}));
}

void WTransitionCrossFade::update(float dt) {
    mOutScene->update(dt);
    mInScene->update(dt);
}
