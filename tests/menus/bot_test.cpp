// The bot plays on through whatever a player may meet: here a disk that fills up at the end of each level,
// so that the message that the progress is not saved comes over the win dialog (and, on the second
// level, over its guide).
#include "Bot.h"
#include "FullDisk.h"

#include "platform/desktop/WDesktopApp.h"
#include "play/WGameScene.h"

#include "core/WGame.h"

#include "engine/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include <unistd.h>

TEST(BotTest, PlaysOnThroughAFullDiskAnsweringEveryMessage) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("orvello-bot-test-" + std::to_string(::getpid()));
    engine::HeadlessDriver::Options options;
    options.assetRoot = ORVELLO_BUILT_ASSETS;
    options.writablePath = data.string();
    options.language = "en";
    engine::HeadlessDriver driver(options);
    WDesktopApp app;
    ASSERT_TRUE(driver.launch(app));
    driver.step(2);
    srand48(5);
    Bot::Options botOptions;
    botOptions.timeout = 120;
    Bot bot(driver, botOptions);
    std::optional<testsupport::FullDisk> full;
    // The last word's save fails: a save that worked is followed by one that fails, which the player hears of.
    bot.onWord = [&full](int) {
        auto* level = dynamic_cast<WGameScene*>(WGame::getGame()->getCurrentScene());
        if (level != nullptr && level->getCompleteWords() == 9) full.emplace();
    };
    bot.onLevel = [&full](const Bot::LevelResult&) { full.reset(); };
    const bool finished = bot.play(3);
    full.reset();
    std::filesystem::remove_all(data);
    ASSERT_TRUE(finished) << bot.stuckReason();
    std::set<int> levels;
    for (const Bot::LevelResult& result : bot.results()) levels.insert(result.level);
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2})) << "each win counted once";
    EXPECT_EQ(bot.messagesAnswered(), 3);
}
