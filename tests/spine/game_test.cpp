// The game object: start-up, screen changes, the language choice and the reminders.
#include "GameFixture.h"

#include "core/WApplication.h"
#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WTaskManager.h"
#include "data/WDataBase.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"
#include "screens/WSplashScene.h"
#include "screens/WTransitionCrossFade.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transition.h"
#include "engine/View.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <ctime>
#include "engine/FileUtils.h"

using namespace engine;

// The design keeps the shape of the frame and is the smallest such area that holds 720 by 1280. A
// frame of 1536 by 2048 is wider than 9:16, so the height stays 1280 and the width becomes 1280 *
// 0.75 = 960. One of 1080 by 2340 is taller, so the width stays 720 and the height becomes 720 *
// 2340 / 1080 = 1560.
TEST(DesignResolution, TakesTheFramesShapeAroundTheBaseArea) {
    const struct {
        Size frame, design;
    } cases[] = {
        {{1080, 1920}, {720, 1280}},
        {{1536, 2048}, {960, 1280}},
        {{1080, 2340}, {720, 1560}},
        {{540, 960}, {720, 1280}},
    };
    for (const auto& c : cases) {
        const Size d = designResolutionFor(c.frame);
        EXPECT_NEAR(d.width, c.design.width, 0.5) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(d.height, c.design.height, 0.5) << c.frame.width << "x" << c.frame.height;
    }
}

class GameTest : public GameFixture {
protected:
    // A bare screen registered under a name.
    WScene* screen(const std::string& name) {
        WScene* scene = WScene::createScene<WScene>();
        mGame->registerScene(name, scene);
        return scene;
    }
    // Hands the scene straight to the director, past the game. The game's own idea of its current
    // screen is set only by a changeScene call afterwards.
    void runFirst(WScene* scene) {
        Director::getInstance()->runWithScene(scene);
        mDriver->step();
    }
    // Two episodes with English levels; the second costs ten stars.
    void writeEpisodes() {
        // The nature episode is free and comes first; the animals come second, at index 1, with a
        // price of 10. The reminder tests work out their star counts from that price.
        writeAsset("data/episodes/e_nature/info.txt", R"({"price":"0","crown":"5"})");
        writeAsset("data/episodes/e_nature/data.txt", "$en\r\nCAT\r\nDOG\r\n@@\r\n");
        writeAsset("data/episodes/e_nature/interface.txt", R"({"en":"Nature"})");
        writeAsset("data/episodes/e_animals/info.txt", R"({"price":"10","crown":"5"})");
        writeAsset("data/episodes/e_animals/data.txt", "$en\r\nOWL\r\nEMU\r\n@@\r\n");
        writeAsset("data/episodes/e_animals/interface.txt", R"({"en":"Animals"})");
        // The texts with a placeholder begin with words of their own, so that tests can tell the
        // kind of a reminder by its prefix. The other four are fixed texts.
        writeLocalization("en", {{"ALPHABET", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                                 {"NOTIFY1", "one"},
                                 {"NOTIFY2", "two"},
                                 {"NOTIFY3", "three"},
                                 {"NOTIFY4", "four"},
                                 {"NOTIFY5", "Letters %s"},
                                 {"NOTIFY6", "Almost %s"},
                                 {"NOTIFY7", "%s crowns"}});
    }
};

// The game keeps its screens for its own life and lets them go with it.
TEST_F(GameTest, ScreensGoWithTheGame) {
    struct Probe : WScene {
        bool* gone = nullptr;
        // Writes through the pointer without a check, so gone has to be set before the probe can
        // die, and the flag has to outlive the game.
        ~Probe() override { *gone = true; }
    };
    makeGame();
    bool gone = false;
    Probe* probe = WScene::createScene<Probe>();
    probe->gone = &gone;
    mGame->registerScene("probe", probe);
    // If the game did not hold the screen itself, the probe would die in these frames and the next
    // check would fail.
    mDriver->step(2);  // autoreleased objects are let go
    EXPECT_FALSE(gone);
    EXPECT_EQ(mGame->getScene("probe"), probe);
    WGame::setGame(nullptr);
    // The fixture's pointer would otherwise still point at the game just let go.
    mGame = nullptr;
    EXPECT_TRUE(gone);
}

TEST_F(GameTest, ChangeSceneTransitionPerKeyword) {
    load();
    WScene* a = screen("a");
    screen("b");
    mGame->registerScene("c", WScene::createScene<WScene>());
    runFirst(a);
    mGame->changeScene("a", "");  // the current scene: the splash is current only after runGame
    struct Case {
        const char* kind;
        const char* to;
        float duration;
        bool (*is)(Scene*);
    };
    // The targets go b, c, a, b, c, so no step asks for the screen that is already current, which
    // would start no transition. The last keyword is unknown and has to act like the empty one: a
    // slide from the right in 0.2 s.
    const Case cases[] = {
        {"", "b", 0.2f, [](Scene* s) { return dynamic_cast<TransitionSlideInR*>(s) != nullptr; }},
        {"back", "c", 0.2f,
         [](Scene* s) {
             // The second cast rules out a right slide that would pass the first one by being
             // derived from the left slide.
             return dynamic_cast<TransitionSlideInL*>(s) != nullptr && !dynamic_cast<TransitionSlideInR*>(s);
         }},
        {"cross", "a", 0.2f, [](Scene* s) { return dynamic_cast<WTransitionCrossFade*>(s) != nullptr; }},
        {"fade", "b", 0.4f, [](Scene* s) { return dynamic_cast<TransitionFade*>(s) != nullptr; }},
        {"sideways", "c", 0.2f, [](Scene* s) { return dynamic_cast<TransitionSlideInR*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mGame->changeScene(c.to, c.kind)->getName(), c.to);
        // Read before the next step, while the transition still waits as the director's next
        // scene.
        auto* transition = dynamic_cast<TransitionScene*>(Director::getInstance()->getNextScene());
        ASSERT_NE(transition, nullptr) << c.kind;
        EXPECT_TRUE(c.is(transition)) << c.kind;
        EXPECT_FLOAT_EQ(transition->getDuration(), c.duration) << c.kind;
        mDriver->step();
        // Looks at both sides of the end. For 0.2 s the transition must still run at about 0.15 s
        // and be gone by about 0.25 s; for the fade the two moments are 0.35 s and 0.45 s.
        mDriver->advance(c.duration - 0.05f);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), transition) << c.kind << ": still on the way";
        mDriver->advance(0.1f);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), mGame->getScene(c.to)) << c.kind;
    }
}

TEST_F(GameTest, ChangeSceneIgnoresTheCurrentAndUnknownNames) {
    load();
    WScene* a = screen("a");
    runFirst(a);
    // The scene is already on show, but the game does not yet count it as current, so this call
    // still goes through. Waiting 0.5 s outlasts the fade of 0.4 s and leaves no next scene behind
    // to confuse the checks below.
    mGame->changeScene("a", "fade");
    mDriver->advance(0.5f);
    ASSERT_EQ(mGame->getCurrentScene(), a);
    EXPECT_EQ(mGame->changeScene("a", "cross"), a);
    EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr) << "no transition to the current screen";
    // An unknown name gives back the current screen and not null, so a caller can use the result
    // either way.
    EXPECT_EQ(mGame->changeScene("nowhere", ""), a);
    EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr);
}

TEST_F(GameTest, LanguageIsTheSavedOneThenTheDevicesThenEnglish) {
    // The last case shows that a saved code counts even when the game does not know it: "xx" ends
    // in English and does not fall through to the device's French. Only an empty saved value lets
    // the device decide.
    const struct {
        const char* saved;
        const char* device;
        const char* expected;
    } cases[] = {{"ru", "de", "ru"}, {"", "de", "de"}, {"", "ja", "en"}, {"xx", "fr", "en"}};
    // Every driver that knows the app goes before it does.
    struct App : Application {
        bool applicationDidFinishLaunching() override { return true; }
    } app;
    // The game goes first, then the engine it runs on, and only then does the new driver start.
    // The driver takes its options when it is built, so the device language has to be in mOptions
    // before this is called.
    auto freshDriver = [this] {
        WGame::setGame(nullptr);
        mGame = nullptr;
        mDriver.reset();  // the old engine goes before the new one is set up
        mDriver = std::make_unique<HeadlessDriver>(mOptions);
        FileUtils::instance().setSearchPaths({"720x1280"});
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(mData);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when load() reads the user.
        std::ofstream(mData / "user.json")
            << (std::string(R"({ "vars":{"O_LANG":")") + c.saved + R"("}, "episodes":[] })");
        mOptions.language = c.device;
        freshDriver();
        mDriver->launch(app);
        load();
        EXPECT_EQ(mGame->getLang(), c.expected) << c.saved << "/" << c.device;
        EXPECT_EQ(mGame->getUser()->getStringData(WSave::OptionsLang), c.saved) << "choosing does not save";
    }
    // The member mDriver outlives this function while app does not, so the driver launched with
    // app is swapped for one that has never seen it.
    freshDriver();
}

namespace {

// Stops the clock at `minutes` past `hour` at the player's place, three hours east of UTC, so that the
// local day differs from the UTC one.
void localTimeIs(int hour, int minutes = 0) {
    constexpr std::time_t kUtcMidnight = 1'800'057'600;  // a midnight in UTC
    constexpr int kEast = 3 * 3600;
    // For hour 12 this is 09:00 UTC, which is 12:00 at the player's place. For hour 0 it is 21:00
    // UTC of the day before, so code that used the UTC day or hour would give other results.
    const std::time_t now = kUtcMidnight + hour * 3600 + minutes * 60 - kEast;
    // The clock gives this one moment until it is set again, which is why the tests that call this
    // end with WClock::set({}).
    WClock::set([now] { return now; }, kEast);
}

}  // namespace

TEST_F(GameTest, RemindersCountByStarsAndCrowns) {
    writeEpisodes();
    load();
    localTimeIs(12);
    // Nine reminders come in any case: four fixed texts and five word teasers. Eight stars are two
    // short of the animals' ten and add the "Almost" text, which makes 10; seven stars are too far
    // off and ten are no longer short. Eleven crowns add one more, ten do not. So 8 stars with 11
    // crowns give 4 + 5 + 1 + 1 = 11.
    const struct {
        int stars, crowns;
        std::size_t expected;
    } cases[] = {{8, 0, 10}, {8, 11, 11}, {7, 0, 9}, {7, 11, 10}, {10, 10, 9}};
    for (const auto& c : cases) {
        mGame->getUser()->setIntData(WSave::StarsCount, c.stars);
        mGame->getUser()->setIntData(WSave::CrownScoreLastSession, c.crowns);
        // Each call has to replace the earlier reminders. If it added to them, the exact count
        // would fail from the second case on.
        mGame->onLostFocus();
        EXPECT_EQ(mSocial->notifications.size(), c.expected) << c.stars << " stars, " << c.crowns << " crowns";
        for (std::size_t i = 0; i < mSocial->notifications.size(); ++i)
            EXPECT_EQ(mSocial->notifications[i].first, static_cast<int>(i + 1) * 86400) << "one a day by day";
    }
    // Looks at the list the last case left, with 10 stars and 10 crowns.
    int teasers = 0;
    for (const auto& [delay, text] : mSocial->notifications) {
        EXPECT_FALSE(text.empty());
        // A percent sign left in a text would mean that its placeholder was not filled in.
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        teasers += text.rfind("Letters ", 0) == 0;
    }
    EXPECT_EQ(teasers, 5) << "five word teasers";
    WClock::set({});
}

// The reminders come in a shuffled order, the same for the same seed; the fixed texts are not always the
// first four days.
TEST_F(GameTest, RemindersComeShuffled) {
    writeEpisodes();
    load();
    localTimeIs(12);
    auto order = [&](long seed) {
        // Seeds the generator of the drand48 family just before the reminders are made, so that
        // the shuffle can be repeated.
        srand48(seed);
        mGame->onLostFocus();
        std::vector<std::string> texts;
        for (const auto& [delay, text] : mSocial->notifications) texts.push_back(text);
        return texts;
    };
    std::set<std::size_t> placesOfTheFirst;
    int teaserFirst = 0;
    for (long seed = 1; seed <= 30; ++seed) {
        const std::vector<std::string> texts = order(seed);
        ASSERT_EQ(texts.size(), 9u);
        // Runs the whole thing a second time with the same seed and expects the same list.
        EXPECT_EQ(order(seed), texts) << "a seed repeats its order";
        // Collects the day, counted from 0 to 8, on which the fixed text "one" comes. Over 30
        // seeds it has to turn up on at least five different days.
        placesOfTheFirst.insert(std::find(texts.begin(), texts.end(), "one") - texts.begin());
        teaserFirst += texts.front().rfind("Letters ", 0) == 0;
    }
    EXPECT_GE(placesOfTheFirst.size(), 5u) << "the first fixed text moves about the days";
    EXPECT_GT(teaserFirst, 0) << "a word teaser is sometimes the first day's";
    WClock::set({});
}

// "Almost there" names an episode the player still has to unlock, never one already open.
TEST_F(GameTest, AlmostThereRemindsOfALockedEpisodeOnly) {
    writeEpisodes();
    load();
    localTimeIs(12);
    mGame->setLang("en");
    mGame->getUser()->setIntData(WSave::StarsCount, 8);  // two short of the animals' ten
    // The locked case has to come first, because the unlocking in the second stays with the user.
    // The star count is the same in both, so the lock alone makes the difference.
    const struct {
        bool locked;
        std::vector<std::string> almost;
    } cases[] = {{true, {"Almost Animals"}}, {false, {}}};
    for (const auto& c : cases) {
        if (!c.locked) mGame->getUser()->unlockEpisoed(mGame->getDataBase()->getEpisode(1));
        mGame->onLostFocus();
        std::vector<std::string> almost;
        for (const auto& [delay, text] : mSocial->notifications)
            if (text.rfind("Almost ", 0) == 0) almost.push_back(text);
        EXPECT_EQ(almost, c.almost) << (c.locked ? "locked" : "unlocked");
    }
    WClock::set({});
}

TEST_F(GameTest, RemindersAtNightMoveByHalfADayAndStopWhenSwitchedOff) {
    writeEpisodes();
    load();
    // Left from 10:00 to 22:59 the reminders come at that time of day; at night twelve hours later.
    const struct {
        // The pairs sit on both edges of the day: 9:59 and 23:00 are night, 10:00 and 22:59 are
        // not. Left at 23:00, the first reminder comes 86400 + 43200 = 129600 s later, at 11:00 on
        // the day after next.
        int hour, minutes, offset;
    } cases[] = {{9, 59, 43200}, {10, 0, 0}, {22, 59, 0}, {23, 0, 43200}, {0, 0, 43200}, {23, 30, 43200}};
    for (const auto& c : cases) {
        localTimeIs(c.hour, c.minutes);
        mGame->onLostFocus();
        ASSERT_FALSE(mSocial->notifications.empty());
        EXPECT_EQ(mSocial->notifications.front().first, 86400 + c.offset) << c.hour << ":" << c.minutes;
    }

    mGame->getUser()->setBoolData(WSave::OptionsNotification, false);
    // The number of clears so far is kept because the cases above have already raised it; only the
    // one more matters.
    const int clears = mSocial->clears;
    mGame->onLostFocus();
    EXPECT_EQ(mSocial->clears, clears + 1) << "earlier reminders are still cancelled";
    EXPECT_TRUE(mSocial->notifications.empty());
    WClock::set({});
}

TEST_F(GameTest, SplashLoadsOnItsFirstFrameAndLeavesAfterHalfASecond) {
    makeGame();
    WScene* splash = mGame->runGame();
    EXPECT_EQ(splash->getName(), "SPLASH");
    EXPECT_EQ(mGame->runGame(), splash) << "registered once";
    // An empty screen under the name the splash leaves for, so that the change has a target and no
    // real screen has to be built.
    mGame->registerScene(WConsts::SPLAY, WScene::createScene<WScene>());
    Director::getInstance()->runWithScene(splash);
    EXPECT_EQ(mGame->getDataBase()->getEpisodeCount(), 0) << "nothing is loaded before the first frame";
    mDriver->step();  // enters the splash
    mDriver->step();  // its first update loads everything
    EXPECT_EQ(mGame->getDataBase()->getEpisodeCount(), 10);
    // A fast load: the switch comes once half a second of frame time has passed.
    int frames = 0;
    // The limit of 100 frames ends the test with a failure if the splash never leaves.
    while (mGame->getCurrentScene() == splash && frames < 100) {
        mDriver->step();
        ++frames;
    }
    EXPECT_NEAR(frames * mDriver->getFrameTime(), 0.5, 0.05);
    EXPECT_EQ(mGame->getCurrentScene()->getName(), WConsts::SPLAY);
}

// The desktop counts its start-up before the first frame into the splash's half second.
TEST_F(GameTest, SplashCountsTheLaunchTimeItIsGiven) {
    // The splash waits for what is left of the half second: 0.5 - 0.2 = 0.3. A negative launch
    // time counts as none, and 0.7 is already more than the half second, so the change comes at
    // once.
    const struct {
        float launch;
        float leavesAfter;  // seconds of frames after the loading frame
    } cases[] = {{0.2f, 0.3f}, {0.f, 0.5f}, {-1.f, 0.5f}, {0.7f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launch);
        makeGame();
        WScene* splash = mGame->runGame();
        mGame->registerScene(WConsts::SPLAY, WScene::createScene<WScene>());
        // Given before the scene runs, so that the time is known when the splash starts to count.
        WSplashScene::countLaunchTime(c.launch);
        Director::getInstance()->runWithScene(splash);
        mDriver->step();
        mDriver->step();  // loads
        int frames = 0;
        while (mGame->getCurrentScene() == splash && frames < 100) {
            mDriver->step();
            ++frames;
        }
        EXPECT_NEAR(frames * mDriver->getFrameTime(), c.leavesAfter, 0.04);
        EXPECT_EQ(mGame->getCurrentScene()->getName(), WConsts::SPLAY);
    }
}

TEST_F(GameTest, SplashAfterASlowLoadLeavesAtOnce) {
    makeGame();
    WScene* splash = mGame->runGame();
    mGame->registerScene(WConsts::SPLAY, WScene::createScene<WScene>());
    Director::getInstance()->runWithScene(splash);
    mDriver->step();
    mDriver->step();  // loads
    // The frame after a load that took two seconds.
    Director::getInstance()->mainLoop(2.0f);
    EXPECT_EQ(mGame->getCurrentScene()->getName(), WConsts::SPLAY);
}

// The opaque background covers the base area; the pattern shows around it in a window of another shape,
// exactly as one tiling of the whole design area would, and nowhere at 9:16.
TEST_F(GameTest, BackgroundPatternFillsTheMarginsOfAWindowOfAnotherShape) {
    useBuiltAssets();
    makeGame();
    // The first shape has no margins and checks the base area alone. The second has 120 pixels
    // left and right, (960 - 720) / 2, and the third 140 above and below, (1560 - 1280) / 2.
    const Size frames[] = {{720, 1280}, {960, 1280}, {720, 1560}};
    for (const Size& frame : frames) {
        View* view = Director::getInstance()->getView();
        view->setFrameSize(frame);
        // The design area equals the frame, so one design unit is one pixel and the margins below
        // can be worked out in pixels.
        view->setDesignResolutionSize(frame.width, frame.height, ResolutionPolicy::ShowAll);
        WScene* scene = WScene::createScene<WScene>();
        ASSERT_NE(scene, nullptr);
        // The same colour clears the reference picture below, so both start from equal ground, and
        // a spot the scene leaves bare shows up in this colour.
        Director::getInstance()->setClearColor({1, 0, 1, 1});
        Director::getInstance()->runWithScene(scene);
        mDriver->step();
        SoftwareRenderer shown(*view);
        Director::getInstance()->render(shown);

        // What the margins must show: the picture tiled over the whole design area.
        Scene* reference = Scene::create();
        // The rectangle is as large as the design area, and with the wrap mode set to repeat the
        // picture is tiled across it.
        Sprite* tiled = Sprite::create("graphics/pattern_bg.png", Rect{0, 0, frame.width, frame.height});
        ASSERT_NE(tiled, nullptr);
        tiled->getTexture()->setTexParameters(
            {Texture2D::Filter::Nearest, Texture2D::Filter::Nearest, Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat});
        tiled->setPosition(frame.width / 2, frame.height / 2);
        reference->addChild(tiled);
        SoftwareRenderer pattern(*view);
        pattern.beginFrame({1, 0, 1, 1});
        // The reference is drawn by hand into its own renderer and never becomes the running
        // scene, so the screen under test is not disturbed.
        reference->visit(pattern, AffineTransform::identity(), 255, Color3B::white());

        const int marginX = static_cast<int>(frame.width - 720) / 2,
                  marginY = static_cast<int>(frame.height - 1280) / 2;
        const Color4B background = WConsts::backgroundColor;
        int marginPixels = 0, wrong = 0, uncovered = 0;
        // Looks at every third pixel in both directions, a ninth of the picture, which keeps the
        // test quick.
        for (int y = 0; y < shown.getHeight(); y += 3) {
            for (int x = 0; x < shown.getWidth(); x += 3) {
                const bool inBase = x >= marginX && x < marginX + 720 && y >= marginY && y < marginY + 1280;
                if (inBase) {
                    uncovered += !(shown.pixelAt(x, y) == background);
                } else {
                    ++marginPixels;
                    wrong += !(shown.pixelAt(x, y) == pattern.pixelAt(x, y));
                }
            }
        }
        EXPECT_EQ(uncovered, 0) << frame.width << "x" << frame.height << ": the base area shows the background";
        EXPECT_EQ(wrong, 0) << frame.width << "x" << frame.height << ": of " << marginPixels << " margin pixels";
        // Without this check an empty set of margin pixels would pass as having none wrong.
        if (frame.width != 720 || frame.height != 1280) {
            EXPECT_GT(marginPixels, 1000);
        }
    }
}

// The game's work of a frame goes on when there is nothing to draw: a task queued from a platform thread
// runs and its change is saved in a frame that draws nothing.
TEST_F(GameTest, FrameLogicRunsInFramesThatDrawNothing) {
    load();
    WScene* quiet = screen("quiet");
    runFirst(quiet);
    mDriver->advance(0.5f);
    mDriver->step();
    // The rest of the test means something only if drawing has already stopped, so it ends here
    // otherwise.
    ASSERT_FALSE(Director::getInstance()->drewLastStep()) << "the screen has settled";
    std::thread([this] {
        // The thread only puts the task in the queue; the change itself is made in the frame that
        // follows. The join makes sure the task is queued before that frame.
        mGame->getTaskManager()->addSyncTask([this] { mGame->getUser()->setIntData("PROBE_VALUE", 41); });
    }).join();
    mDriver->step();
    EXPECT_FALSE(Director::getInstance()->drewLastStep());
    // Reads the file and not the user object, so the change must have reached the disk within that
    // one frame. The number is stored as text, hence the quotes around 41.
    std::ifstream saved(mData / "user.json");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"PROBE_VALUE\":\"41\""), std::string::npos) << text.substr(0, 200);
}
