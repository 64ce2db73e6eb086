#pragma once

// Shared fixtures and probes of the engine tests.

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {

// A fresh engine with a running scene. The driver outlives every node a test keeps in a RefPtr (nodes
// reach the director while they are destroyed), and the log outlives the driver, because probes still on
// stage write their exit hooks to it while the driver tears the engine down.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(float frameTime = 1.f / 60) : driver(optionsWith(frameTime)) {}

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        driver.step();
    }

    static engine::HeadlessDriver::Options optionsWith(float frameTime) {
        engine::HeadlessDriver::Options options;
        options.frameTime = frameTime;
        return options;
    }

    std::vector<std::string> log;
    engine::HeadlessDriver driver;
    engine::Scene* scene = nullptr;
};

// Frame times that are powers of two add up exactly in float, so frame counts are exact.
class ExactFrameTest : public EngineTest {
protected:
    ExactFrameTest() : EngineTest(0.125f) {}
};

// Writes what happens to it into a shared log, and whether it was destroyed.
template <class Base>
class Probe : public Base {
public:
    bool init() override { return Base::init(); }
    bool init(std::string name, std::vector<std::string>* log, bool* destroyed = nullptr) {
        if (!Base::init()) return false;
        mLabel = std::move(name);
        mLog = log;
        mDestroyed = destroyed;
        return true;
    }
    ~Probe() override {
        if (mDestroyed) *mDestroyed = true;
    }

    void onEnter() override {
        note("enter");
        Base::onEnter();
        if (onEnterHook) onEnterHook();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
        if (onExitHook) onExitHook();
    }
    void update(float) override { note("update"); }

    std::function<void()> onEnterHook;
    std::function<void()> onExitHook;

private:
    void note(const char* what) {
        if (mLog) mLog->push_back(std::string(what) + " " + mLabel);
    }

    std::string mLabel;
    std::vector<std::string>* mLog = nullptr;
    bool* mDestroyed = nullptr;
};

using NodeProbe = Probe<engine::Node>;
using SceneProbe = Probe<engine::Scene>;

inline NodeProbe* makeNode(const std::string& name, std::vector<std::string>* log = nullptr,
                           bool* destroyed = nullptr) {
    return engine::createObject<NodeProbe>(name, log, destroyed);
}

// A directory of its own under the system's temporary directory, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string("orvello-") + (info ? info->test_suite_name() : "t") + "-" +
                           (info ? info->name() : "t") + "-" + std::to_string(::getpid());
        for (char& c : leaf) {
            if (c == '/') c = '_';
        }
        mPath = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }

    void write(const std::string& relative, const std::string& content) const {
        const auto full = mPath / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
    }
    // A solid RGBA picture as a PNG file.
    void writePng(const std::string& relative, int width, int height, engine::Color4B color = {}) const {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
        const std::vector<std::uint8_t> png = engine::encodePng(width, height, rgba);
        write(relative, std::string(png.begin(), png.end()));
    }

private:
    std::filesystem::path mPath;
};

// Points the file utilities at a directory for one test and puts their old settings back afterwards.
class AssetRootScope {
public:
    explicit AssetRootScope(const std::string& root, const std::vector<std::string>& searchPaths = {})
        : mRoot(engine::FileUtils::instance().getAssetRoot()),
          mSearchPaths(engine::FileUtils::instance().getSearchPaths()) {
        engine::FileUtils::instance().setAssetRoot(root);
        engine::FileUtils::instance().setSearchPaths(searchPaths);
    }
    ~AssetRootScope() {
        engine::FileUtils::instance().setAssetRoot(mRoot);
        engine::FileUtils::instance().setSearchPaths(mSearchPaths);
    }

private:
    std::string mRoot;
    std::vector<std::string> mSearchPaths;
};

// Remembers the first vertex colour of every quad drawn in a frame, in drawing order.
class RecordingRenderer : public engine::Renderer {
public:
    void beginFrame(engine::Color4F) override { colors.clear(); }
    void drawTriangles(const engine::Texture2D*, const engine::Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t*, std::size_t) override {
        if (vertexCount > 0) colors.push_back(vertices[0].color);
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}

    std::vector<engine::Color4B> colors;
};

}  // namespace enginetest
