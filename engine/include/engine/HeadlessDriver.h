#pragma once

#include "engine/Application.h"
#include "engine/KeyCode.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class Application;
class NullRenderer;

// Runs the engine with no window: a frame of fixed length per step, touches and keys injected at design
// coordinates. Tests and tools drive the same code as the desktop app through it.
class HeadlessDriver : public Platform {
public:
    struct Options {
        Size frameSize{720, 1280};
        float frameTime = 1.f / 60;
        std::string assetRoot;     // empty: leave the file utilities as they are
        std::string writablePath;  // empty: leave as it is
        std::string language = "en";
    };

    HeadlessDriver();
    explicit HeadlessDriver(const Options& options);
    // Tears the engine context down again.
    ~HeadlessDriver() override;
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Calls the app's launch hook; false when it failed.
    bool launch(Application& app);
    void step(int frames = 1);
    // Steps whole frames until at least `seconds` of frame time have passed.
    void advance(float seconds);
    float getFrameTime() const { return mOptions.frameTime; }
    // Total frame time stepped so far.
    double getTime() const { return mTime; }

    void touchDown(Vec2 designPoint, int id = 0);
    void touchMove(Vec2 designPoint, int id = 0);
    void touchUp(Vec2 designPoint, int id = 0);
    // Finger down, one frame, finger up, one frame.
    void tap(Vec2 designPoint);
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    // Press and release, as a key stroke.
    void strokeKey(KeyCode key);
    void typeText(const std::string& utf8);
    // The mouse wheel turned scrollY notches (positive: away from the player) over a point.
    void scroll(Vec2 designPoint, float scrollY);

    // Draws the current frame offscreen and saves it as a PNG; false when it cannot be written.
    bool saveScreenshot(const std::string& path);

    void enterBackground();
    void enterForeground();

    std::string getLanguageCode() const override { return mOptions.language; }
    bool openURL(const std::string& url) override;
    const std::string& getLastOpenedURL() const { return mOpenedURL; }

private:
    Options mOptions;
    Application* mApp = nullptr;
    double mTime = 0;
    std::string mOpenedURL;
};

}  // namespace engine
