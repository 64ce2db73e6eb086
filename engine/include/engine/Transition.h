#pragma once

#include "engine/Scene.h"

namespace engine {

class LayerColor;

// A scene that shows the way from the running scene (out) to a new one (in) over a duration and then
// hands the stage to the new one. The two scenes are not its children: it enters and draws them itself.
// Input is switched off while a transition runs. Subclasses animate the scenes in onEnter and call
// finish() at the end.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* in);
    bool initWithDuration(float duration, Scene* in);

    Scene* getInScene() const { return mInScene.get(); }
    Scene* getOutScene() const { return mOutScene.get(); }
    float getDuration() const { return mDuration; }
    bool isInSceneOnTop() const { return mInSceneOnTop; }

    // Ends the transition: both scenes are put back as they were and the in scene replaces it.
    void finish();
    // Stops the transition where it stands, as when another scene cuts it short: its actions stop and
    // both scenes are put back as they were, but no scene change is asked for.
    void abort();
    bool isFinished() const { return mFinished; }
    void hideOutShowIn();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               Color3B parentColor) override;
    void collectDrawOrder(std::vector<Node*>& out) override;

protected:
    // Runs an action of the transition on one of its scenes, tagged so that abort() stops it and
    // nothing the scene runs on itself.
    void runOnScene(Scene* scene, Action* action);

    // Decides which scene is drawn on top; the in scene by default.
    virtual void sceneOrder() { mInSceneOnTop = true; }

    RefPtr<Scene> mInScene;
    RefPtr<Scene> mOutScene;
    float mDuration = 0;
    bool mInSceneOnTop = true;

private:
    bool mFinished = false;
};

// The in scene slides in from the left edge and pushes the out scene away.
class TransitionSlideInL : public TransitionScene {
public:
    static TransitionSlideInL* create(float duration, Scene* in);
    void onEnter() override;

protected:
    void sceneOrder() override { mInSceneOnTop = false; }
    virtual float startOffset() const;
};

// The in scene slides in from the right edge.
class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* in);

protected:
    float startOffset() const override;
};

// Fades the out scene to a colour over the first half, then the colour away over the in scene.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* in, Color3B color);
    bool initWithColor(float duration, Scene* in, Color3B color);
    void onEnter() override;
    void onExit() override;

private:
    Color3B mColor;
    RefPtr<LayerColor> mLayer;
};

}  // namespace engine
