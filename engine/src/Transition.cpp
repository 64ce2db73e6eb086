/*
 * Switches between two scenes with a timed effect, during which the transition is itself the
 * running scene and draws both. Init picks the scenes, onEnter starts the new one with input off,
 * and the subclasses add their actions there. When these end they call finish(), which resets both
 * scenes through abort() and hands the new one to the Director; onExit turns input back on and
 * ends the old scene. mFinished lets that reset happen only once.
 */
#include "engine/Transition.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

#include <climits>

namespace engine {

namespace {
// Marks the actions a transition runs on its scenes; INT_MIN keeps clear of tags the game chooses.
constexpr int kSceneActionTag = INT_MIN;
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* in) {
    TransitionScene* t = createObject<TransitionScene>();
    if (t && !t->initWithDuration(duration, in)) return nullptr;
    return t;
}

bool TransitionScene::initWithDuration(float duration, Scene* in) {
    if (in == nullptr) return false;
    mDuration = duration;
    mInScene = in;
    // Read when the transition is made, not when it enters, since by then the transition itself
    // can be the running scene.
    mOutScene = Director::getInstance()->getRunningScene();
    // A transition that replaces one still running leaves from that one's destination.
    if (auto* running = dynamic_cast<TransitionScene*>(mOutScene.get())) mOutScene = running->getInScene();
    // With nothing running, or when the target is already the scene to leave, an empty scene takes
    // the old role. Later code can then use mOutScene without a null test, and one scene is never
    // moved or hidden in both roles.
    if (!mOutScene || mOutScene == in) {
        mOutScene = Scene::create();
        if (!mOutScene) return false;
    }
    sceneOrder();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setInputEnabled(false);
    mOutScene->onExitTransitionDidStart();
    // The target already runs if, say, it was the destination of the transition this one replaces;
    // entering it twice would start it twice.
    if (!mInScene->isRunning()) mInScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setInputEnabled(true);
    // The empty scene from initWithDuration was not entered here, so it has no exit to run. The
    // new scene is not exited at all: it goes on running under the Director.
    if (mOutScene->isRunning()) mOutScene->onExit();
    // Undoes the hiding in abort(), so the old scene can be seen if it is shown again later.
    mOutScene->setVisible(true);
    mInScene->onEnterTransitionDidFinish();
}

void TransitionScene::finish() {
    if (mFinished) return;
    abort();
    Director::getInstance()->replaceScene(mInScene.get());
}

// Settles both scenes without replacing anything, and makes a later finish() do nothing.
void TransitionScene::abort() {
    if (mFinished) return;
    mFinished = true;
    stopAllActions();
    // The loop clears several actions with the same tag, while the scenes' other actions keep
    // running. The reset matters when a slide is cut short: halfway across an 800 wide window the
    // new scene would otherwise stay at x = -400.
    for (Scene* s : {mInScene.get(), mOutScene.get()}) {
        while (s->getActionByTag(kSceneActionTag)) s->stopActionByTag(kSceneActionTag);
        s->setPosition(0, 0);
        s->setScale(1);
        s->setRotation(0);
    }
    mInScene->setVisible(true);
    mOutScene->setVisible(false);
}

void TransitionScene::runOnScene(Scene* scene, Action* action) {
    if (action == nullptr) return;
    action->setTag(kSceneActionTag);
    scene->runAction(action);
}

void TransitionScene::hideOutShowIn() {
    mInScene->setVisible(true);
    mOutScene->setVisible(false);
}

// The scenes get the parent's transform, not this node's, so moving the transition does not move
// them. collectDrawOrder must keep the same order: back, front, then own children.
void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                            Color3B parentColor) {
    if (!isVisible()) return;
    Scene* back = mInSceneOnTop ? mOutScene.get() : mInScene.get();
    Scene* front = mInSceneOnTop ? mInScene.get() : mOutScene.get();
    back->visit(renderer, parentToWorld, parentOpacity, parentColor);
    front->visit(renderer, parentToWorld, parentOpacity, parentColor);
    Scene::visit(renderer, parentToWorld, parentOpacity, parentColor);  // overlays of the transition itself
}

void TransitionScene::collectDrawOrder(std::vector<Node*>& out) {
    (mInSceneOnTop ? mOutScene : mInScene)->collectDrawOrder(out);
    (mInSceneOnTop ? mInScene : mOutScene)->collectDrawOrder(out);
    Scene::collectDrawOrder(out);
}

// --- Slides -------------------------------------------------------------------------------------

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* in) {
    TransitionSlideInL* t = createObject<TransitionSlideInL>();
    if (t && !t->initWithDuration(duration, in)) return nullptr;
    return t;
}

float TransitionSlideInL::startOffset() const { return -Director::getInstance()->getWinSize().width; }

void TransitionSlideInL::onEnter() {
    TransitionScene::onEnter();
    const float offset = startOffset();
    mInScene->setPosition(offset, 0);
    // Both scenes move by the same distance and stay edge to edge. With a width of 800 and an
    // offset of -800, the new scene goes from -800 to 0 and the old one from 0 to 800.
    runOnScene(mInScene.get(), MoveBy::create(mDuration, {-offset, 0}));
    runOnScene(mOutScene.get(), MoveBy::create(mDuration, {-offset, 0}));
    // Runs on the transition itself, so stopAllActions in abort() also cancels the pending
    // finish().
    runAction(Sequence::create({DelayTime::create(mDuration), CallFunc::create([this] { finish(); })}));
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* in) {
    TransitionSlideInR* t = createObject<TransitionSlideInR>();
    if (t && !t->initWithDuration(duration, in)) return nullptr;
    return t;
}

float TransitionSlideInR::startOffset() const { return Director::getInstance()->getWinSize().width; }

// --- Fade ---------------------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* in, Color3B color) {
    TransitionFade* t = createObject<TransitionFade>();
    if (t && !t->initWithColor(duration, in, color)) return nullptr;
    return t;
}

bool TransitionFade::initWithColor(float duration, Scene* in, Color3B color) {
    mColor = color;
    return initWithDuration(duration, in);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    mInScene->setVisible(false);
    mLayer = LayerColor::create(Color4B(mColor, 0));
    addChild(mLayer.get(), INT_MAX);
    const float half = mDuration / 2;
    // With a duration of 1 the colour covers the old scene for 0.5, the scenes swap while hidden
    // behind it, and it clears for 0.5. The sequence runs on the layer, out of reach of
    // stopAllActions, so after an abort() it is mFinished that stops its finish().
    mLayer->runAction(Sequence::create({FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                        FadeOut::create(half), CallFunc::create([this] { finish(); })}));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (mLayer) mLayer->removeFromParent();
    mLayer.reset();
}

}  // namespace engine
