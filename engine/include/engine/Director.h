#pragma once

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <memory>

namespace engine {

class ActionManager;
class Audio;
class EventDispatcher;
class FontRasterizer;
class HttpClient;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class View;

// The engine's one context: the running scene and the scene about to replace it, the frame loop, and the
// services every node reaches (scheduler, action manager, event dispatcher, texture cache, audio, text).
//
// A frame (step) runs the scheduler (main-thread functions, actions, updates, timers), swaps in the scene
// asked for during the frame, draws the running scene when its look changed since it was last drawn, and
// drains the autorelease pool. While the frame loop is stopped (the app is in the background) mainLoop
// does nothing.
//
// The look changes when a node's drawn state does (each setter reports a real change through
// markSceneChanged), when a scene comes or goes, and when the driver says so (input, a window exposed).
// A driver that shows frames presents only those drawn, and between frames may sleep until
// getTimeToNextWork says something is due.
class Director {
public:
    static Director* getInstance();
    // Destroys the context: the scenes, every service and what the autorelease pool holds.
    static void purge();

    Scheduler* getScheduler() const { return mScheduler.get(); }
    ActionManager* getActionManager() const { return mActionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher.get(); }
    TextureCache* getTextureCache() const { return mTextureCache.get(); }
    // Started on first use.
    HttpClient* getHttpClient();

    void setView(std::unique_ptr<View> view);
    View* getView() const { return mView.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return mRenderer.get(); }
    void setAudio(std::unique_ptr<Audio> audio);
    Audio* getAudio() const { return mAudio.get(); }
    void setFontRasterizer(std::unique_ptr<FontRasterizer> fonts);
    FontRasterizer* getFontRasterizer() const { return mFonts.get(); }

    // The design area (the view's design resolution).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float factor) { mContentScaleFactor = factor; }
    void setClearColor(Color4F color);
    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }

    void runWithScene(Scene* scene);
    // The scene (or a transition to it) becomes the running scene at the end of the current frame's update.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return mRunningScene.get(); }
    Scene* getNextScene() const { return mNextScene.get(); }

    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }

    // One frame when the loop runs; nothing while it is stopped.
    void mainLoop(float dt);
    // Exactly one frame of dt seconds.
    void step(float dt);
    // Draws the running scene without advancing time, with the director's renderer or another one.
    void render();
    void render(Renderer& renderer);

    unsigned long getTotalFrames() const { return mTotalFrames; }

    // Counts changes of the tree's shape (a node added, removed or reordered, a new scene), so what is
    // derived from the drawing order can be kept until it changes.
    void noteTreeChanged() { ++mTreeVersion; }
    unsigned long getTreeVersion() const { return mTreeVersion; }

    // Something drawn changed: the next step draws the scene.
    void markSceneChanged() { mSceneChanged = true; }
    bool isSceneChanged() const { return mSceneChanged; }
    // Whether the last step drew the scene, and how many steps have drawn it.
    bool drewLastStep() const { return mDrewLastStep; }
    unsigned long getDrawnFrames() const { return mDrawnFrames; }
    // Seconds from the last step until the next one has work: 0 when the next frame has (a changed look,
    // a scene to swap in, a running action, a per-frame update, a queued function), the time left on the
    // nearest timer otherwise, infinity when nothing is scheduled at all. While only ambient actions run,
    // their next step is due AmbientInterval after the last one, or sooner when a timer is.
    double getTimeToNextWork() const;
    static constexpr double AmbientInterval = 1.0 / 30;

    ~Director();

private:
    Director();
    void setNextScene();

    std::unique_ptr<Scheduler> mScheduler;
    std::unique_ptr<ActionManager> mActionManager;
    std::unique_ptr<EventDispatcher> mEventDispatcher;
    std::unique_ptr<TextureCache> mTextureCache;
    std::unique_ptr<View> mView;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<Audio> mAudio;
    std::unique_ptr<FontRasterizer> mFonts;
    std::unique_ptr<HttpClient> mHttp;

    RefPtr<Scene> mRunningScene;
    RefPtr<Scene> mNextScene;
    Color4F mClearColor{0, 0, 0, 1};
    double mAnimationInterval = 1.0 / 60;
    float mContentScaleFactor = 1;
    unsigned long mTotalFrames = 0;
    unsigned long mDrawnFrames = 0;
    unsigned long mTreeVersion = 0;
    bool mAnimating = true;
    bool mSceneChanged = true;
    bool mDrewLastStep = false;
};

}  // namespace engine
