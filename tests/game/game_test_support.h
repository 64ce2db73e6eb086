#pragma once

// Fixtures of the game tests: a temporary asset root and writable directory, a headless engine and one
// WGame made the current game.

#include "core/WGame.h"
#include "data/WDataBase.h"
#include "progress/WAchievementsManager.h"
#include "progress/WUser.h"

#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gametest {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "orvello-game-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) mPath = pattern;
    }
    ~TempDir() {
        std::error_code error;
        fs::remove_all(mPath, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
};

inline void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of a word list, each written with its CR LF.
inline std::string wordList(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Collects the engine's log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { mLines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return mLines; }
    // The lines holding every one of the pieces.
    std::size_t count(std::initializer_list<std::string> pieces) const {
        std::size_t n = 0;
        for (const std::string& line : mLines) {
            bool all = true;
            for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
    std::string all() const {
        std::string text;
        for (const std::string& line : mLines) text += line + "\n";
        return text;
    }

private:
    std::vector<std::string> mLines;
};

// Owns the temporary directories, the engine and the game. Tests write their content first, then load.
class GameTest : public ::testing::Test {
protected:
    GameTest() : driver(options()) {
        engine::FileUtils::instance().setAssetRoot(assets.path().string());
        engine::FileUtils::instance().setSearchPaths({"720x1280"});
        engine::FileUtils::instance().setWritablePath(writable.path().string());
        newGame();
    }
    ~GameTest() override { WGame::setGame(nullptr); }

    static engine::HeadlessDriver::Options options() { return {}; }

    // A new game object in place of the old one, as at the next launch.
    void newGame() {
        WGame::setGame(nullptr);
        WGame::setGame(std::make_unique<WGame>());
        game = WGame::getGame();
    }

    void writeAsset(const std::string& path, const std::string& text) {
        writeFile(assets.path() / "720x1280" / path, text);
    }
    void writeEpisode(const std::string& id, const std::string& data, const std::string& info = "",
                      const std::string& names = "") {
        const std::string dir = "data/episodes/" + id + "/";
        writeAsset(dir + "data.txt", data);
        if (!info.empty()) writeAsset(dir + "info.txt", info);
        if (!names.empty()) writeAsset(dir + "interface.txt", names);
    }

    // The start-up order of the game: database, profile, achievements, then the language.
    void launch(const std::string& lang = "en") {
        game->getDataBase()->init();
        game->getUser()->init();
        game->getAchievementsManager()->init();
        if (!lang.empty()) game->setLang(lang);
    }

    WDataBase* db() const { return game->getDataBase(); }
    WUser* user() const { return game->getUser(); }
    fs::path savePath() const { return writable.path() / "user.json"; }

    TempDir assets;
    TempDir writable;
    engine::HeadlessDriver driver;
    WGame* game = nullptr;
};

}  // namespace gametest
