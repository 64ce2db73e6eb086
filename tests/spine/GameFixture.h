#pragma once

#include "core/WGame.h"
#include "services/WServices.h"

#include "engine/HeadlessDriver.h"
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Services that remember what the game asked of them.
struct RecordingSocialService : WSocialService {
    std::vector<std::pair<int, std::string>> notifications;
    std::vector<std::string> achievements;
    int clears = 0;
    void clearAllNotifications() override {
        ++clears;
        notifications.clear();
    }
    void notify(int delay, const std::string& text) override { notifications.emplace_back(delay, text); }
    void unlockAchievement(const std::string& id) override { achievements.push_back(id); }
};

struct RecordingAdsManager : WAdsManager {
    std::vector<std::pair<WAds::Type, std::string>> shown;
    std::vector<WAds::Type> hidden;
    void showAds(WAds::Type type, const std::string& placement) override {
        WAdsManager::showAds(type, placement);
        shown.emplace_back(type, placement);
    }
    void hideAds(WAds::Type type) override { hidden.push_back(type); }
};

struct RecordingStatistics : WStatisticManager {
    std::vector<std::pair<std::string, std::string>> sent;
    void send(const std::string& event, const std::string& json) override { sent.emplace_back(event, json); }
};

// A small asset root and data folder of the test's own, a headless engine and a game object with
// recording services. Files are written before the game loads (call load() after writing extra ones).
class WGamePlane;

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Writes a file under the asset root's "720x1280" search path, never into the built assets linked there.
    void writeAsset(const std::string& path, const std::string& text);
    // The localization table of a language from key-value pairs.
    void writeLocalization(const std::string& lang, const std::map<std::string, std::string>& texts);
    // Links the built layouts, pictures, fonts and scripts into the test's asset root, so screens look and
    // behave as in the game while words and texts stay the test's own (or, asked for, the real ones too).
    void useBuiltAssets(bool withContent = false);
    // Links the built word sets of every language (the real dictionaries) into the test's asset root.
    void useBuiltWordSets();
    // Every compiled layout of the built assets, as asset paths ("interface/…/x.csb"), sorted.
    static std::vector<std::string> shippedLayouts();
    // Makes the game object with the recording services and runs init().
    void makeGame();
    // makeGame(), then loads data, profile and screens as the splash screen does.
    void load();
    // Taps, one after another, the free tiles of a board that spell word (in tile letters).
    void spellOn(WGamePlane* plane, const std::u16string& word);

    // A window reshaped after launch to a shape other than the screen's, which shows bars beside or above it.
    struct Reshape {
        const char* shape;
        engine::Size frame;
    };
    // For each shape, every corner of the window (in a bar) shows what the screen's own corner shows under the
    // dim: a dim that stopped short of the window's edge would leave that corner brighter. The frame size is set
    // back to 720 x 1280.
    static void expectDimReachesBars(const std::vector<Reshape>& shapes);
    // A portrait screen reshaped wide (16:9, 21:9) and very tall (1:3).
    static std::vector<Reshape> reshapes();

    std::filesystem::path mRoot;
    std::filesystem::path mData;
    engine::HeadlessDriver::Options mOptions;
    std::unique_ptr<engine::HeadlessDriver> mDriver;
    WGame* mGame = nullptr;
    RecordingSocialService* mSocial = nullptr;
    RecordingAdsManager* mAds = nullptr;
    RecordingStatistics* mStats = nullptr;
};
