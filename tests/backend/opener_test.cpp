// The desktop's web opener through a stand-in "xdg-open" on PATH that, like xdg-open running a browser
// without a desktop environment, does not end until it is let go.
#include "engine/sdl/UrlOpener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits, a few seconds at most, for a file to appear.
bool appears(const fs::path& path) {
    for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(path);
}

class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("orvello-opener-" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir / "bin");
        // Notes its argument, then runs until released (five seconds at most, then fails as a closed
        // browser that could not show the page would).
        const fs::path opener = mDir / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\n"
                              << "printf '%s' \"$1\" > '" << (mDir / "argument").string() << "'\n"
                              << "i=0\n"
                              << "while [ ! -e '" << (mDir / "release").string() << "' ]; do\n"
                              << "  i=$((i+1)); [ $i -gt 100 ] && exit 1; sleep 0.05\n"
                              << "done\n"
                              << "touch '" << (mDir / "done").string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        mPath = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", mPath.c_str(), 1);
        std::error_code error;
        fs::remove_all(mDir, error);
    }
    void usePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

    fs::path mDir;
    std::string mPath;
};

}  // namespace

TEST_F(OpenerTest, ReturnsWhileTheOpenerStillRunsAndHandsItTheAddressWhole) {
    usePath((mDir / "bin").string() + ":" + mPath);
    const std::string url = "https://example.com/a page?q=1&r=$(touch x);x";
    // Before the opener is let go: a caller that waited for it would get here only after it gave up.
    EXPECT_TRUE(engine::sdl::openWithDesktopOpener(url));
    EXPECT_FALSE(fs::exists(mDir / "done"));
    ASSERT_TRUE(appears(mDir / "argument"));
    std::ofstream(mDir / "release") << "";
    EXPECT_TRUE(appears(mDir / "done"));
    EXPECT_EQ(readFile(mDir / "argument"), url);
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

TEST_F(OpenerTest, SaysSoWhenThereIsNoOpener) {
    // Only things named xdg-open that cannot be run: a file without the execute bit, a folder.
    fs::create_directories(mDir / "plain");
    std::ofstream(mDir / "plain" / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(mDir / "plain" / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(mDir / "folder" / "xdg-open");
    for (const char* dirs : {"nothing-here", "plain", "folder", "plain:folder:nothing-here"}) {
        std::string path;
        std::stringstream names(dirs);
        for (std::string dir; std::getline(names, dir, ':');) path += (path.empty() ? "" : ":") + (mDir / dir).string();
        usePath(path);
        EXPECT_FALSE(engine::sdl::openWithDesktopOpener("https://example.com")) << dirs;
    }
    // One that can be run, after those that cannot.
    usePath((mDir / "plain").string() + ":" + (mDir / "folder").string() + ":" + (mDir / "bin").string() + ":" + mPath);
    EXPECT_TRUE(engine::sdl::openWithDesktopOpener("https://example.com"));
    EXPECT_TRUE(appears(mDir / "argument"));
    std::ofstream(mDir / "release") << "";
    EXPECT_TRUE(appears(mDir / "done"));
}
