#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/Audio.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/FontRasterizer.h"
#include "engine/HttpClient.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "engine/Transition.h"
#include "engine/View.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

Director* gDirector = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (gDirector == nullptr) gDirector = new Director();
    return gDirector;
}

void Director::purge() {
    if (gDirector == nullptr) return;
    // Nodes reach the director while they are destroyed, so it stays reachable until they are gone.
    Director* director = gDirector;
    director->mNextScene.reset();
    if (director->mRunningScene) {
        Scene* running = director->mRunningScene.get();
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        director->mRunningScene.reset();
    }
    AutoreleasePool::instance().drain();
    director->mEventDispatcher->removeAllEventListeners();
    director->mHttp.reset();  // no reply is delivered once the context is gone
    director->mTextureCache->removeAllTextures();
    // Timers and actions may hold the last references to nodes, whose destructors still reach the
    // director: they go while it is there.
    director->mActionManager->removeAllActions();
    director->mScheduler->removeAll();
    AutoreleasePool::instance().drain();
    gDirector = nullptr;
    delete director;
}

Director::Director()
    : mScheduler(std::make_unique<Scheduler>()),
      mActionManager(std::make_unique<ActionManager>()),
      mEventDispatcher(std::make_unique<EventDispatcher>()),
      mTextureCache(std::make_unique<TextureCache>()),
      mView(std::make_unique<View>()),
      mRenderer(std::make_unique<NullRenderer>()),
      mAudio(std::make_unique<Audio>()) {
    // Actions run before every other per-frame update.
    mScheduler->scheduleUpdate(mActionManager.get(), INT_MIN, false, [this](float dt) { mActionManager->update(dt); });
}

Director::~Director() = default;

HttpClient* Director::getHttpClient() {
    if (!mHttp) mHttp = std::make_unique<HttpClient>(*mScheduler);
    return mHttp.get();
}

void Director::setView(std::unique_ptr<View> view) {
    mView = std::move(view);
    mSceneChanged = true;
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    mRenderer = std::move(renderer);
    mSceneChanged = true;
}

void Director::setClearColor(Color4F color) {
    if (color == mClearColor) return;
    mClearColor = color;
    mSceneChanged = true;
}
void Director::setAudio(std::unique_ptr<Audio> audio) { mAudio = std::move(audio); }
void Director::setFontRasterizer(std::unique_ptr<FontRasterizer> fonts) { mFonts = std::move(fonts); }

Size Director::getWinSize() const { return mView->getDesignResolutionSize(); }
Size Director::getVisibleSize() const { return mView->getVisibleSize(); }
Vec2 Director::getVisibleOrigin() const { return mView->getVisibleOrigin(); }

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (scene) mNextScene = scene;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(mNextScene);
    mSceneChanged = true;
    ++mTreeVersion;
    // A transition cut short by another scene is wound up at once, as if it had ended: its in scene
    // is then the scene that the next one replaces.
    auto* runningTransition = dynamic_cast<TransitionScene*>(mRunningScene.get());
    if (runningTransition && runningTransition != next.get() && !runningTransition->isFinished()) {
        RefPtr<Scene> in = runningTransition->getInScene();
        runningTransition->abort();
        runningTransition->onExitTransitionDidStart();
        runningTransition->onExit();
        mRunningScene = std::move(in);
    }
    // A transition takes the running scene along and lets it leave in its own time; otherwise it
    // leaves now. Scenes are not cleaned up: the game keeps its screens and comes back to them.
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    if (mRunningScene && !nextIsTransition) {
        mRunningScene->onExitTransitionDidStart();
        mRunningScene->onExit();
    }
    mRunningScene = std::move(next);
    // The in scene of a finished transition is already on the stage.
    if (mRunningScene && !mRunningScene->isRunning()) {
        mRunningScene->onEnter();
        mRunningScene->onEnterTransitionDidFinish();
    }
    // Pictures of what the screens built for the last scene and let go are not kept for ever.
    mTextureCache->removeUnusedTextures();
}

void Director::mainLoop(float dt) {
    if (mAnimating) step(dt);
}

void Director::step(float dt) {
    mScheduler->update(dt);
    if (mNextScene) setNextScene();
    mDrewLastStep = mSceneChanged;
    if (mSceneChanged) {
        mSceneChanged = false;
        render();
        ++mDrawnFrames;
    }
    ++mTotalFrames;
    AutoreleasePool::instance().drain();
}

double Director::getTimeToNextWork() const {
    if (mSceneChanged || mNextScene) return 0;
    const ActionManager::Running actions = mActionManager->runningActions();
    if (actions == ActionManager::Running::Some) return 0;
    // The action manager's own per-frame entry is work only while it has actions, asked above.
    const double scheduled = mScheduler->getTimeToNextWork(mActionManager.get());
    return actions == ActionManager::Running::OnlyAmbient ? std::min(AmbientInterval, scheduled) : scheduled;
}

void Director::render() { render(*mRenderer); }

void Director::render(Renderer& renderer) {
    renderer.beginFrame(mClearColor);
    if (mRunningScene) mRunningScene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    renderer.endFrame();
}

}  // namespace engine
