// The game's small helpers: formats, parsing, lookup and the analytics record writer.
#include "core/WConsts.h"
#include "core/WTaskManager.h"
#include "core/WUtils.h"

#include "engine/Director.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

// Checks the game's text, number, time and node-lookup helpers, its JSON record writer, the task
// queue and the shared constants. The plain helpers are run against tables of inputs and expected
// results, and the table's input is printed when a row fails. The texture test runs a real HTTP
// server on this machine and steps a headless driver until the callbacks arrive. The log sink and
// the scheduler's wake-up hook outlive a single test and are handed references to locals, so the
// tests that set them clear them again.
TEST(Utils, ClockDisplayBlinksItsColon) {
    // Odd seconds show the last colon and even ones a blank, while the colon after the hours
    // stays: 3724 is 1 h, 2 min and 4 s, so "1:02 04". Negative time shows as zero.
    const std::pair<int, const char*> cases[] = {
        {65, "1:05"}, {64, "1 04"}, {3725, "1:02:05"}, {3724, "1:02 04"}, {-5, "0 00"}, {0, "0 00"}, {59, "0:59"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(WUtils::timeToString(seconds), text) << seconds;
}

TEST(Utils, SplitNeverMakesEmptyPieces) {
    // A separator at the start of a piece stays in it as text, and one at the end is dropped:
    // ",a,,b," gives ",a" and ",b", and a lone "," gives itself.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"10,20,30", {"10", "20", "30"}}, {",a,,b,", {",a", ",b"}}, {"", {}}, {"abc", {"abc"}}, {",", {","}},
    };
    for (const auto& [text, pieces] : cases) EXPECT_EQ(WUtils::split(text, ','), pieces) << text;
}

TEST(Utils, NumbersAreReadFromTheStart) {
    const std::pair<const char*, int> ints[] = {{"12abc", 12},
                                                {"  7", 7},
                                                {"abc", 0},
                                                {"", 0},
                                                {"-5", -5},
                                                {"3.9", 3},
                                                // past the range: its nearest end, not nothing
                                                {"99999999999999999999", 2147483647},
                                                {"-99999999999999999999x", -2147483647 - 1}};
    for (const auto& [text, value] : ints) {
        EXPECT_EQ(WUtils::toInt(text), value) << text;
        // The free function must agree with the class's own on the whole table, the clamped ends
        // included.
        EXPECT_EQ(ccstoi(text), value) << text;
    }
    EXPECT_FLOAT_EQ(WUtils::toFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(ccstof("x"), 0.f);
}

TEST(Utils, CaseChangesOnlyAsciiLetters) {
    // The bytes of ß lie outside ASCII and pass through untouched, so the UTF-8 text keeps its
    // length.
    EXPECT_EQ(WUtils::toUpper("straße"), "STRAßE");
    EXPECT_EQ(WUtils::toUpper("кот cat"), "кот CAT");
    EXPECT_EQ(WUtils::toLower("ÅRE Abc"), "Åre abc");
}

TEST(Utils, Utf16ConversionRejectsBrokenText) {
    EXPECT_EQ(WUtils::toU16String("ЁЖ"), u"ЁЖ");
    // The emoji is a surrogate pair in UTF-16 and must come out as one four-byte UTF-8 character,
    // not as two halves.
    EXPECT_EQ(WUtils::toU8String(u"Ёж😀"), "Ёж😀");
    // A byte that starts no character, sequences cut short, an overlong form and an encoded
    // surrogate. The valid "a" before a broken tail is not returned either: the whole text is
    // refused.
    for (const char* broken : {"\xff", "a\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80"})
        EXPECT_TRUE(WUtils::toU16String(broken).empty()) << "bytes of " << broken;
    EXPECT_EQ(WUtils::toU16String(std::wstring(L"Ab")), u"Ab");
}

TEST(Utils, TranslatedTemplatesTakeOneText) {
    EXPECT_EQ(WUtils::formatText("Try %s!", "CAT"), "Try CAT!");
    // A doubled percent sign is not counted as a marker and comes out single.
    EXPECT_EQ(WUtils::formatText("100%% %s", "x"), "100% x");
    // Anything but one %s is not a template: it comes back as it is rather than reading missing arguments.
    for (const char* bad : {"%d words", "%s and %s", "no marker", "%n", "50%"})
        EXPECT_EQ(WUtils::formatText(bad, "x"), bad);
    EXPECT_EQ(WUtils::format("%d-%s", 5, "a"), "5-a");
}

TEST(Utils, GameClockIsUnixTimeMinusTheOffset) {
    const auto before = static_cast<int>(std::time(nullptr) - 1492000000);
    const int now = WUtils::getTime();
    // The clock may tick between the two readings, so one second more is accepted.
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 1);
}

TEST(Utils, JsonRecordsInKeyOrderWithoutBlanks) {
    WJSONMaker record;
    record.set("b", 1);
    record.set("a", "x");
    record.set("c", true);
    record.set("d", 0.5f);
    EXPECT_EQ(record.toString(), R"({"a":"x","b":1,"c":true,"d":0.5})");
    record.set("a", 7);  // setting again replaces value and type
    EXPECT_EQ(record.toString(), R"({"a":7,"b":1,"c":true,"d":0.5})");
    EXPECT_EQ(WJSONMaker().toString(), "{}");
    WJSONMaker outside;
    outside.set("id", std::string("q\"1\\\n"));
    EXPECT_EQ(outside.toString(), R"({"id":"q\"1\\\u000a"})") << "outside text cannot break the record";
}

TEST(Utils, LookupByNameIsBreadthFirst) {
    engine::HeadlessDriver driver;
    engine::Node* root = engine::Node::create();
    engine::Node* first = engine::Node::create();
    engine::Node* deep = engine::Node::create();
    engine::Node* second = engine::Node::create();
    root->addChild(first);
    first->addChild(deep, 0, "X");
    // Added after the branch that already holds a deeper "X", so a depth-first search would find
    // the wrong one.
    root->addChild(second, 0, "X");
    EXPECT_EQ(WUtils::getChildByNameRecursevly(root, "X"), second);
    // Of two equally deep nodes, the one under the earlier parent wins.
    engine::Node* cousin = engine::Node::create();
    second->addChild(cousin, 0, "Y");
    engine::Node* earlier = engine::Node::create();
    first->addChild(earlier, 0, "Y");
    EXPECT_EQ(WUtils::getChildByNameRecursevly(root, "Y"), earlier);
    EXPECT_EQ(WUtils::getChildByNameRecursevly(root, "none"), nullptr);
    root->setName("R");
    EXPECT_EQ(WUtils::getChildByNameRecursevly(root, "R"), nullptr) << "the root itself is never compared";
}

// Pictures from the web: a PNG reply is decoded and kept, so asking again answers at once without the
// network; a huge one is scaled down to an avatar's size; an error or a body that is not a picture never
// calls back.
TEST(Utils, TexturesFromTheWebAreKeptAndFailuresStaySilent) {
    engine::HeadlessDriver driver;
    // Four bytes a pixel: 3 * 2 * 4 = 24 bytes of one value.
    const std::vector<std::uint8_t> png = engine::encodePng(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 90));
    const std::vector<std::uint8_t> huge =
        engine::encodePng(2048, 1024, std::vector<std::uint8_t>(2048 * 1024 * 4, 90));
    testsupport::LocalHttpServer server{{{"/avatar.png", {200, std::string(png.begin(), png.end())}},
                                         {"/huge.png", {200, std::string(huge.begin(), huge.end())}},
                                         {"/page", {200, "<html>not a picture</html>"}}}};
    int calls = 0;
    engine::Texture2D* got = nullptr;
    auto ask = [&](const std::string& path) {
        WUtils::requestTextureAsync(server.url(path), [&](engine::Texture2D* texture) {
            ++calls;
            got = texture;
        });
    };
    // Steps frames until done() or a few seconds passed.
    auto settle = [&](const std::function<bool()>& done) {
        // At most 300 frames with 10 ms of real sleep each, about three seconds. The condition is
        // asked before each frame, so one that already holds costs nothing.
        for (int i = 0; i < 300 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.step();
        }
    };

    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    ask("/avatar.png");
    settle([&] { return calls > 0; });
    // The sink writes into a local vector, and the failing requests further down are not part of
    // this check.
    engine::setLogSink({});
    EXPECT_EQ(lines, std::vector<std::string>{}) << "a picture that came is no news";
    ASSERT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPixelsWide(), 3);
    ask("/avatar.png");
    // No frame is stepped in between, so the callback must have run inside the request itself.
    EXPECT_EQ(calls, 2) << "a kept picture answers at once";
    EXPECT_EQ(server.requests(), 1);

    ask("/huge.png");
    settle([&] { return calls > 2; });
    ASSERT_EQ(calls, 3);
    EXPECT_EQ(got->getPixelsWide(), WConsts::avatarMaxSide);
    // The picture is twice as wide as high, and scaling has to keep that.
    EXPECT_EQ(got->getPixelsHigh(), WConsts::avatarMaxSide / 2);

    ask("/missing.png");
    ask("/page");
    // One request for the avatar, one for the huge picture and these two make four. The server
    // counts a request before it answers, so frames must still follow.
    settle([&] { return server.requests() >= 4; });
    settle([] { return false; });  // time for the replies to come back
    EXPECT_EQ(calls, 3) << "neither a 404 nor a page that is no picture calls back";
}

TEST(Tasks, RunInOrderFromAnyThreadAndMayQueueMore) {
    WTaskManager tasks;
    std::vector<int> ran;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->update(0);
    int wakeUps = 0;
    scheduler->setWakeUpHook([&wakeUps] { ++wakeUps; });
    std::thread other([&] {
        for (int i = 1; i <= 3; ++i) tasks.addSyncTask([&ran, i] { ran.push_back(i); });
    });
    // Joining before anything is read makes the other thread's queueing and its wake-up count
    // visible here.
    other.join();
    scheduler->setWakeUpHook(nullptr);
    // A loop asleep on a still screen wakes for them: the game object's update runs them in the next frame.
    EXPECT_EQ(wakeUps, 3);
    EXPECT_EQ(scheduler->getTimeToNextWork(), 0);
    tasks.addSyncTask([&] {
        ran.push_back(4);
        // Queued while the queue is running, it lands behind 5 and still runs in the same call.
        tasks.addSyncTask([&] { ran.push_back(6); });
    });
    tasks.addSyncTask([&] { ran.push_back(5); });
    tasks.addSyncTask({});  // an empty task is skipped
    tasks.runSyncTasks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Constants, StarsAndCrownsFollowTheThresholds) {
    auto stars = [](float left) {
        int n = 0;
        // Adds one for each threshold strictly passed, the way the autoplay bot counts a win's
        // stars.
        for (float t : WConsts::timePerStars) n += left > t;
        return n;
    };
    EXPECT_EQ(stars(8.0f), 0);
    EXPECT_EQ(stars(8.5f), 1);
    EXPECT_EQ(stars(20.5f), 2);
    EXPECT_EQ(stars(32.5f), 3);
    EXPECT_EQ(WConsts::inappsMap.count("nothing"), 0u);
    EXPECT_EQ(WConsts::inappsMap.at("show_ads").duration, 900);
}
