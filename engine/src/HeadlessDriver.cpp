/*
 * Drives an application from code, with time and input supplied by the caller. The constructor
 * sets up a fresh Director with its own view, frame time and font rasterizer; launch then hands
 * over the app, and step runs the main loop one fixed frame at a time. Touch, key and scroll calls
 * go straight to the event dispatcher without running a frame, while a screenshot draws the scene
 * as it stands through a software renderer. The driver also serves as the app's platform from
 * launch until its own destruction.
 */
#include "engine/HeadlessDriver.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/FreeTypeFonts.h"
#include "engine/SoftwareRenderer.h"
#include "engine/View.h"

#include <cmath>

namespace engine {

HeadlessDriver::HeadlessDriver() : HeadlessDriver(Options{}) {}

HeadlessDriver::HeadlessDriver(const Options& options) : mOptions(options) {
    Director::purge();  // every driver starts from a fresh engine
    Director* director = Director::getInstance();
    auto view = std::make_unique<View>();
    view->setFrameSize(options.frameSize);
    // Design size and frame size are the same, so one design unit is one frame pixel.
    view->setDesignResolutionSize(options.frameSize.width, options.frameSize.height, ResolutionPolicy::ShowAll);
    director->setView(std::move(view));
    director->setAnimationInterval(options.frameTime);
    director->setFontRasterizer(std::make_unique<FreeTypeFonts>());
    // An empty path leaves the setting in FileUtils as it is.
    if (!options.assetRoot.empty()) FileUtils::instance().setAssetRoot(options.assetRoot);
    if (!options.writablePath.empty()) FileUtils::instance().setWritablePath(options.writablePath);
}

HeadlessDriver::~HeadlessDriver() {
    // An app that went first (declared after the driver) is not touched.
    if (mApp && Application::getInstance() == mApp) mApp->setPlatform(nullptr);
    Director::purge();
}

bool HeadlessDriver::launch(Application& app) {
    // The app is borrowed, not owned. The platform is set before the app's launch code runs, so
    // that code can already call openURL.
    mApp = &app;
    app.setPlatform(this);
    return app.applicationDidFinishLaunching();
}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(mOptions.frameTime);
        mTime += mOptions.frameTime;
    }
}

void HeadlessDriver::advance(float seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost an
    // extra frame. Time moves in whole frames: from 0 with a frame time of 0.25, advance(1) takes
    // 4 steps and advance(0.3) takes 2, ending at 0.5. Zero or negative seconds take none.
    const double end = mTime + seconds - 1e-6;
    while (mTime < end) step();
}

void HeadlessDriver::touchDown(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::Phase::Began, id, p);
}

void HeadlessDriver::touchMove(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::Phase::Moved, id, p);
}

void HeadlessDriver::touchUp(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::Phase::Ended, id, p);
}

void HeadlessDriver::tap(Vec2 p) {
    touchDown(p);
    // A frame between press and release lets the app run once in the pressed state; a tap thus
    // costs two frames.
    step();
    touchUp(p);
    step();
}

void HeadlessDriver::pressKey(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(EventKeyboard::Kind::Pressed, key);
}

void HeadlessDriver::releaseKey(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(EventKeyboard::Kind::Released, key);
}

void HeadlessDriver::strokeKey(KeyCode key) {
    // Unlike tap, both events arrive before the next frame.
    pressKey(key);
    releaseKey(key);
}

void HeadlessDriver::typeText(const std::string& utf8) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(EventKeyboard::Kind::Text, KeyCode::None, utf8);
}

void HeadlessDriver::scroll(Vec2 p, float scrollY) {
    Director::getInstance()->getEventDispatcher()->dispatchScroll(p, scrollY);
}

bool HeadlessDriver::saveScreenshot(const std::string& path) {
    Director* director = Director::getInstance();
    SoftwareRenderer renderer(*director->getView());
    // No main loop runs here, so taking a picture does not move time.
    director->render(renderer);
    return renderer.savePng(path);
}

void HeadlessDriver::enterBackground() {
    if (mApp) mApp->applicationDidEnterBackground();
}

void HeadlessDriver::enterForeground() {
    if (mApp) mApp->applicationWillEnterForeground();
}

bool HeadlessDriver::openURL(const std::string& url) {
    // The address is only recorded for the caller to look at; nothing is opened.
    mOpenedURL = url;
    return true;
}

}  // namespace engine
