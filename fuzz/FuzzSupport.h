#pragma once

// What the harnesses share: a quiet log (a reader that logs every broken input would spend the run
// writing), a headless engine over the shipped assets, and a writable folder of their own.
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fuzz {

// The shipped assets: $ORVELLO_FUZZ_ASSETS, else the ones this build made.
inline std::string assetRoot() {
    const char* root = std::getenv("ORVELLO_FUZZ_ASSETS");
    return root != nullptr && *root != '\0' ? root : ORVELLO_BUILT_ASSETS;
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One per process: libFuzzer calls the harness through plain functions.
class Engine {
public:
    Engine() {
        engine::setLogSink([](const std::string&) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "orvello-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) mWritable = pattern;
        engine::HeadlessDriver::Options options;
        options.assetRoot = assetRoot();
        options.writablePath = mWritable.string();
        mDriver = std::make_unique<engine::HeadlessDriver>(options);
        engine::FileUtils::instance().setSearchPaths({"720x1280"});
        mScene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(mScene);
        mDriver->step();
    }
    virtual ~Engine() {
        mDriver.reset();
        std::error_code error;
        std::filesystem::remove_all(mWritable, error);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    engine::HeadlessDriver& driver() { return *mDriver; }
    engine::Scene* scene() const { return mScene; }
    const std::filesystem::path& writable() const { return mWritable; }
    // What one input wrote (saves, copies of broken ones) must not reach the next.
    void clearWritable() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(mWritable, error))
            std::filesystem::remove_all(entry.path(), error);
    }

private:
    std::filesystem::path mWritable;
    std::unique_ptr<engine::HeadlessDriver> mDriver;
    engine::Scene* mScene = nullptr;  // held by the director
};

}  // namespace fuzz
