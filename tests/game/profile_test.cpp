/*
 * Checks how a player's profile is kept: variables held as text, stars, completion marks and locks
 * per episode and language, and the JSON text they are written to. A test first puts episode files
 * or a hand-made save into the fixture's temporary directories and only then loads, because
 * loading reads what is on disk at that moment. Changes made through user() stay in memory until
 * user()->update() or a frame of game->update() writes user.json. newGame() followed by launch()
 * stands for a restart, with the files as the only link to the earlier run. Progress calls act on
 * the current language, so many steps depend on the setLang() before them.
 */
#include "game_test_support.h"

#include "core/WUtils.h"
#include "data/WEpisode.h"
#include "progress/WSave.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using gametest::GameTest;
using gametest::readFile;
using gametest::wordList;
using gametest::writeFile;

// Compared byte for byte with toJSON(), so the spaces after the outer brace and before "episodes"
// count too. Vars and locks are quoted texts, while stars are plain numbers and completion marks
// plain booleans.
const char* const kExample =
    R"({ "vars":{"ENERGY":"45"}, "episodes":[{"id":"e_nature","lang":"en","locked":"0","stars":[3,1,0],"complete":[true,true,false]}] })";

// Adds three small episodes and shortcuts to their saves; nothing is loaded until a test calls
// launch() or the init() calls itself.
class ProfileTest : public GameTest {
protected:
    // e_nature: 3 levels in "en", 2 in "ru"; e_animals: 2 in "en"; e_city: 1 in "en"; the rest: none.
    void writeContent() {
        // A "$" line opens a language section and an "@" line closes a level, so this text gives
        // three levels in "en" and two in "ru". The sizes of the star arrays expected below come
        // from these counts.
        writeEpisode("e_nature", wordList({"$en", "A", "@1", "B", "@2", "C", "@3", "$ru", "Д", "@1", "Ж", "@2"}));
        writeEpisode("e_animals", wordList({"$en", "CAT", "@1", "DOG", "@2"}));
        writeEpisode("e_city", wordList({"$en", "BUS", "@1"}));
    }
    // The index follows the database's own order of episodes, not the order in which
    // writeContent() writes them: e_city is written third but sits at index 7.
    WEpisode* nature() const { return db()->getEpisode(0); }
    WEpisode* animals() const { return db()->getEpisode(1); }
    // getEpisodeSave() answers for the current language only, so the language is switched for the
    // call and put back, leaving the test's own language as it was. The result is null when the
    // episode has no levels in that language, as e_animals has none in "ru".
    WEpisodeSave* saveOf(WEpisode* episode, const std::string& lang) {
        const std::string current = game->getLang();
        game->setLang(lang);
        WEpisodeSave* save = user()->getEpisodeSave(episode);
        game->setLang(current);
        return save;
    }
    std::vector<fs::path> brokenCopies() const {
        std::vector<fs::path> out;
        // Directory order is unspecified, so a test that expects more than one copy compares their
        // number and not their places.
        for (const auto& entry : fs::directory_iterator(writable.path()))
            if (entry.path().filename().string().rfind("user.json.broken-", 0) == 0) out.push_back(entry.path());
        return out;
    }
};

TEST_F(ProfileTest, SaveKeysAndDefaultsOfAFreshProfile) {
    writeContent();
    // The empty language makes launch() skip setLang(), so O_LANG still has its default when the
    // table below is checked.
    launch("");
    // The key texts are pinned letter by letter, odd spellings included, because a stored value is
    // found again by exactly this text. Respelling a key would leave the value of an existing
    // profile behind and read the default instead.
    const std::vector<std::tuple<const std::string*, const char*, const char*>> keys = {
        {&WSave::Energy, "ENERGY", "50"},
        {&WSave::StarsCount, "STARS_COUNT", "0"},
        {&WSave::CrownScore, "CROWN_SCORE", "0"},
        {&WSave::CrownScoreLastSession, "CROWN_SCORE_LAST_SESSION", "0"},
        {&WSave::FirstSessionTime, "FIRST_SESSION_TIME", "0"},
        {&WSave::DailyBonusLastDate, "DAILY_BONUS_LAST_DATE", "0"},
        {&WSave::DailyBonusIndex, "DAILY_BONUS_INDEX", "0"},
        {&WSave::FirstTimePlay, "FIRST_TIME_PLAY", "1"},
        {&WSave::TutorialComplete, "TUTORIAL_COMPLETE", "0"},
        {&WSave::TutorialScoreComplete, "TUTORISL_SCORE_COMPLETE", "0"},
        {&WSave::RateDialogLevel, "RATE_DIALOG_LEVEL", "0"},
        {&WSave::TimeAttackScore, "TIME_ATTACK_SCORE", "0"},
        {&WSave::OptionsLang, "O_LANG", ""},
        {&WSave::OptionsMusic, "O_MUSIC", "1"},
        {&WSave::OptionsSound, "O_SOUND", "1"},
        {&WSave::OptionsNotification, "O_NOTIFIACTION", "1"},
        {&WSave::FBInvatedUsers, "FB_INVATED_USERS", ""},
    };
    for (const auto& [key, text, def] : keys) {
        EXPECT_EQ(*key, text);
        EXPECT_EQ(user()->getStringData(text), def) << text;
    }
    EXPECT_TRUE(user()->getBoolData(WSave::OptionsMusic));

    // Only the first episode is open, in every language; no stars anywhere.
    for (const std::string lang : {"en", "ru"}) {
        game->setLang(lang);
        for (int i = 0; i < db()->getEpisodeCount(); ++i) {
            const WEpisodeSave* save = user()->getEpisodeSave(db()->getEpisode(i));
            // No levels in this language means no save, which is a normal state and not an error:
            // e_animals is skipped this way in "ru".
            if (save == nullptr) continue;
            EXPECT_EQ(save->locked, i != 0) << lang << " " << i;
            // The expected vector takes its length from the save itself, so this line checks only
            // that the stars are zero; the length is checked against the level count on its own.
            EXPECT_EQ(save->stars, std::vector<int>(save->stars.size(), 0));
            EXPECT_EQ(static_cast<int>(save->stars.size()), db()->getEpisode(i)->getDifficultCount(lang));
        }
        EXPECT_EQ(user()->getStarCount(), 0);
    }
    EXPECT_EQ(saveOf(nature(), "ru")->stars.size(), 2u);
    EXPECT_EQ(saveOf(animals(), "ru"), nullptr);
}

TEST_F(ProfileTest, TypedValuesAreTextAndMissingOnesReadEmpty) {
    launch("en");
    struct Case {
        const char* text;
        int asInt;
        bool asBool;
        float asFloat;
    };
    // A number is read from the front of the text, past leading spaces, up to the first character
    // that does not fit: "12abc" gives 12 and "abc" gives 0. The boolean is true when that number
    // is not zero, so "-5" counts as true.
    const std::vector<Case> cases = {
        {"abc", 0, false, 0.f}, {"12abc", 12, true, 12.f}, {"  7", 7, true, 7.f}, {"-5", -5, true, -5.f},
        {"0", 0, false, 0.f},   {"2.5", 2, true, 2.5f},    {"", 0, false, 0.f},
    };
    for (const Case& c : cases) {
        user()->setStringData("K", c.text);
        EXPECT_EQ(user()->getIntData("K"), c.asInt) << c.text;
        EXPECT_EQ(user()->getBoolData("K"), c.asBool) << c.text;
        EXPECT_FLOAT_EQ(user()->getFloatData("K"), c.asFloat) << c.text;
    }
    // Floats are stored with six decimals, so one third comes back as 0.333333, and precision
    // beyond that is lost once the value is set.
    user()->setFloatData("F", 1.f / 3);
    EXPECT_EQ(user()->getStringData("F"), "0.333333");
    user()->setBoolData("B", true);
    EXPECT_EQ(user()->getStringData("B"), "1");
    user()->setBoolData("B", false);
    EXPECT_EQ(user()->getStringData("B"), "0");
    EXPECT_EQ(user()->getStringData("NOTHING"), "");
    EXPECT_EQ(user()->getIntData("NOTHING"), 0);
    EXPECT_FALSE(user()->getBoolData("NOTHING"));

    // A default written explicitly is a value of its own, and saved.
    user()->setIntData(WSave::Energy, 50);
    user()->update();
    EXPECT_NE(readFile(savePath()).find(R"("ENERGY":"50")"), std::string::npos);
}

TEST_F(ProfileTest, CurrenciesHaveNoBounds) {
    launch("en");
    // The starting value is the default of 50 although nothing was stored yet, so 50 - 60 gives
    // -10 and is not stopped at zero.
    user()->addEnergy(-60);
    EXPECT_EQ(user()->getIntData(WSave::Energy), -10);
    user()->setEnergy(7);
    user()->addEnergy(0);
    EXPECT_EQ(user()->getIntData(WSave::Energy), 7);
    // Each call adds to the total and to the session's score alike, and both start at 0, so 5 and
    // 6 make 11 in both.
    user()->addCrownScore(5);
    user()->addCrownScore(6);
    EXPECT_EQ(user()->getIntData(WSave::CrownScore), 11);
    EXPECT_EQ(user()->getIntData(WSave::CrownScoreLastSession), 11);
}

// --- The file ------------------------------------------------------------------------------------------

TEST_F(ProfileTest, TheDocumentedExampleComesOutByteForByte) {
    // Written with an "en" section only, unlike writeContent(), because a second language or
    // episode would add entries of its own to the output and break the exact comparison.
    writeEpisode("e_nature", wordList({"$en", "A", "@1", "B", "@2", "C", "@3"}));
    writeFile(savePath(), kExample);
    // The two init() calls are used in place of launch(), which would also store achievement
    // counts and O_LANG and so add vars the example does not have. The database goes first, since
    // saved entries are matched against its episodes and levels.
    db()->init();
    user()->init();
    // Reading a well-formed save must not count as a change, otherwise each start would rewrite
    // the file.
    EXPECT_FALSE(user()->isChanged());
    EXPECT_EQ(user()->toJSON(), kExample);
    user()->save();
    EXPECT_EQ(readFile(savePath()), kExample);
}

TEST_F(ProfileTest, TextBuiltFromPlayHasTheExactLayout) {
    db()->init();
    user()->init();
    // Defaults are not written out: an untouched profile has empty vars, and with no episode
    // content on disk there are no entries either.
    EXPECT_EQ(user()->toJSON(), R"({ "vars":{}, "episodes":[] })");

    writeEpisode("e_nature", wordList({"$en", "A", "@1", "B", "@2", "C", "@3"}));
    // The database loaded above saw no episodes, so a new game is needed to pick up the file just
    // written.
    newGame();
    launch("en");  // the achievement counts and "O_LANG" become vars too
    user()->setIntData(WSave::Energy, 45);
    user()->setEpisodeStars(nature(), 0, 3);
    user()->setEpisodeStars(nature(), 1, 1);
    user()->update();

    const std::string text = readFile(savePath());
    const std::string head = R"({ "vars":{)";
    const std::string tail =
        R"(}, "episodes":[{"id":"e_nature","lang":"en","locked":"0","stars":[3,1,0],"complete":[true,true,false]}] })";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    // Without this check a text shorter than the two parts would make the unsigned subtractions
    // below wrap to huge values.
    ASSERT_GE(text.size(), head.size() + tail.size());
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // The order of the vars is not fixed, so the part between head and tail is cut at its commas
    // and compared as a set. That works because no value stored here holds a comma itself.
    std::set<std::string> vars;
    for (const std::string& var : WUtils::split(text.substr(head.size(), text.size() - head.size() - tail.size()), ','))
        vars.insert(var);
    EXPECT_EQ(vars.count(R"("ENERGY":"45")"), 1u);
    EXPECT_EQ(vars.count(R"("O_LANG":"en")"), 1u);
    // The balance is the sum of the two results above, 3 + 1.
    EXPECT_EQ(vars.count(R"("STARS_COUNT":"4")"), 1u);
    EXPECT_EQ(vars.count(R"("ACH_completed_words":"0")"), 1u);
    // Three are the vars checked by name with the play above, ENERGY, O_LANG and STARS_COUNT; the
    // other eight are the achievement counts stored at launch.
    EXPECT_EQ(vars.size(), 3u + 8u);
}

TEST_F(ProfileTest, TextsWithQuotesBackslashesAndControlsSurviveTheFile) {
    launch("en");
    const std::string key = "K\"\\\n";
    // The space after \x01 ends the escape. Without it the "e" of "end" would be taken as one more
    // hex digit and the byte would become 0x1e.
    const std::string value = "v\"\\\t\x01 end";
    user()->setStringData(key, value);
    user()->update();

    // The file is first read with a plain parser, so a writer and a loader that share the same
    // escaping mistake cannot pass together; the restart further down then checks the loader.
    rapidjson::Document document;
    const std::string text = readFile(savePath());
    ASSERT_FALSE(document.Parse(text.c_str()).HasParseError()) << text;
    ASSERT_TRUE(document["vars"].HasMember(key.c_str()));
    EXPECT_EQ(document["vars"][key.c_str()].GetString(), value);

    newGame();
    launch("en");
    EXPECT_EQ(user()->getStringData(key), value);
}

TEST_F(ProfileTest, ProgressOfEveryLanguageSurvivesARestart) {
    writeContent();
    launch("en");
    user()->setEpisodeStars(nature(), 1, 2);
    user()->unlockEpisoed(animals());
    // A result of zero stars still marks the level as complete, which is what the {true, false}
    // after the restart shows.
    user()->setEpisodeStars(animals(), 0, 0);
    // From here on results go to the "ru" progress; the "en" stars set above must stay as they
    // are.
    game->setLang("ru");
    user()->setEpisodeStars(nature(), 0, 3);
    user()->setFloatData("F", 0.25f);
    user()->update();
    const std::string before = readFile(savePath());

    newGame();
    launch("ru");
    // The balance is shared by the languages: 2 stars from "en", 0 from e_animals and 3 from "ru"
    // make 5, while getStarCount() gives 3 in "ru" and 2 in "en".
    EXPECT_EQ(user()->getIntData(WSave::StarsCount), 5);
    EXPECT_FLOAT_EQ(user()->getFloatData("F"), 0.25f);
    EXPECT_EQ(user()->getStringData(WSave::OptionsLang), "ru");
    EXPECT_EQ(saveOf(nature(), "ru")->stars, (std::vector<int>{3, 0}));
    EXPECT_EQ(saveOf(nature(), "en")->stars, (std::vector<int>{0, 2, 0}));
    EXPECT_FALSE(saveOf(animals(), "en")->locked);
    EXPECT_EQ(saveOf(animals(), "en")->complete, (std::vector<bool>{true, false}));
    EXPECT_TRUE(saveOf(db()->getEpisode(7), "en")->locked);
    EXPECT_EQ(user()->getStarCount(), 3);
    game->setLang("en");
    EXPECT_EQ(user()->getStarCount(), 2);
    EXPECT_TRUE(user()->isEpisodeLevelComplete(animals(), 0));

    user()->update();
    const std::string after = readFile(savePath());
    // Only the text from "episodes" on is compared. The vars differ between the two files, since
    // O_LANG was "ru" in the first and is "en" in the second.
    const auto episodesOf = [](const std::string& text) { return text.substr(text.find("\"episodes\"")); };
    EXPECT_EQ(episodesOf(after), episodesOf(before));
}

TEST_F(ProfileTest, EntriesForGoneEpisodesAndLanguagesAreDropped) {
    writeContent();
    // The first three entries name an unknown episode, an unknown language, and a known episode
    // without levels in that language. Only the fourth has a place to go, and its single star is
    // filled up to three levels.
    writeFile(savePath(), R"({ "vars":{}, "episodes":[)"
                          R"({"id":"e_gone","lang":"en","locked":"0","stars":[3],"complete":[true]},)"
                          R"({"id":"e_nature","lang":"xx","locked":"0","stars":[3],"complete":[true]},)"
                          R"({"id":"e_animals","lang":"ru","locked":"0","stars":[3],"complete":[true]},)"
                          R"({"id":"e_nature","lang":"en","locked":"1","stars":[1],"complete":[true]}] })");
    launch("en");
    // A saved lock wins over the default, which would have the first episode open.
    EXPECT_TRUE(saveOf(nature(), "en")->locked);
    EXPECT_EQ(saveOf(nature(), "en")->stars, (std::vector<int>{1, 0, 0}));
    // The three stars in each dropped entry are not counted.
    EXPECT_EQ(user()->getStarCount(), 1);
    user()->update();
    const std::string text = readFile(savePath());
    EXPECT_EQ(text.find("e_gone"), std::string::npos);
    EXPECT_EQ(text.find("\"xx\""), std::string::npos);
    EXPECT_EQ(text.find(R"({"id":"e_animals","lang":"ru")"), std::string::npos);
}

TEST_F(ProfileTest, SavedArraysLongerOrShorterThanTheLevels) {
    writeContent();
    // Arrays are fitted to the levels of the content: five stars for three levels are cut to
    // {3,2,1}, one star for two levels becomes {2,0}, and 250 is brought down to 3. A "complete"
    // that is no array counts as no level completed, yet the stars beside it are still used.
    writeFile(savePath(),
              R"({ "vars":{}, "episodes":[)"
              R"({"id":"e_nature","lang":"en","locked":"0","stars":[3,2,1,3,3],"complete":[true,false,true,true]},)"
              R"({"id":"e_animals","lang":"en","locked":"0","stars":[2],"complete":[true]},)"
              R"({"id":"e_city","lang":"en","locked":"0","stars":[250],"complete":[true]},)"
              R"({"id":"e_nature","lang":"ru","locked":"0","stars":[1],"complete":"yes"}] })");
    launch("en");
    const WEpisodeSave* natureEn = saveOf(nature(), "en");
    EXPECT_EQ(natureEn->stars, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(natureEn->complete, (std::vector<bool>{true, false, true}));
    // The sum is taken after the cut, 3 + 2 + 1; with the two surplus entries it would be 12.
    EXPECT_EQ(natureEn->starCount, 6);
    const WEpisodeSave* animalsEn = saveOf(animals(), "en");
    EXPECT_EQ(animalsEn->stars, (std::vector<int>{2, 0}));
    EXPECT_EQ(animalsEn->complete, (std::vector<bool>{true, false}));
    EXPECT_FALSE(animalsEn->locked);
    EXPECT_EQ(saveOf(db()->getEpisode(7), "en")->stars, (std::vector<int>{3})) << "no level holds more than three";
    // The "en" total of the fitted arrays: 6 from e_nature, 2 from e_animals and 3 from e_city.
    EXPECT_EQ(user()->getStarCount(), 11);
    EXPECT_EQ(saveOf(nature(), "ru")->stars, (std::vector<int>{1, 0}));
    EXPECT_EQ(saveOf(nature(), "ru")->complete, (std::vector<bool>{false, false}));
}

TEST_F(ProfileTest, UnreadableFileIsKeptAsideAndTheGameStartsFresh) {
    writeContent();
    const std::string broken = R"({ "vars":{"ENERGY":"3"}, "episodes":[{"id":"e_na)";
    writeFile(savePath(), broken);
    launch("en");
    // The ENERGY of 3 stands before the point where the text breaks off, but nothing is taken from
    // a file that does not parse as a whole, so the default applies.
    EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
    EXPECT_TRUE(saveOf(animals(), "en")->locked);

    const auto copies = brokenCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), broken);

    user()->update();
    rapidjson::Document document;
    EXPECT_FALSE(document.Parse(readFile(savePath()).c_str()).HasParseError());
    EXPECT_EQ(readFile(brokenCopies().at(0)), broken);

    // A second broken file does not replace the first copy.
    writeFile(savePath(), "garbage");
    newGame();
    launch("en");
    // Both copies are made within moments of each other, so their names must differ even then.
    EXPECT_EQ(brokenCopies().size(), 2u);
}

// What a save holds out of shape is read as far as it means something, each entry on its own, and the
// file as it was is kept aside before the next save writes over it.
TEST_F(ProfileTest, ValuesOfTheWrongTypeAreReadAsFarAsTheyGoAndTheFileKept) {
    writeContent();
    struct Case {
        const char* name;
        const char* text;
        int energy;
        int starsBalance;
        bool natureLocked;
        std::vector<int> natureStars;
        std::vector<bool> natureComplete;
        bool keptAside;
    };
    // Each value is judged alone. In "bad elements" the array for vars leaves energy at 50, the
    // entries 5, "x" and the one with id 7 are skipped, and in the e_nature entry "2" is read as
    // 2, while 1.5 gives 0. A star of 2147483648, one past the int range, ends at 3 like other
    // large ones. The balance comes from STARS_COUNT alone and is not rebuilt from the stars of
    // the levels.
    const std::vector<Case> cases = {
        {"numbers where texts belong",
         R"({"vars":{"ENERGY":45,"STARS_COUNT":"7"},"episodes":"none"})",
         45,
         7,
         false,
         {0, 0, 0},
         {false, false, false},
         true},
        {"bad elements",
         R"({"vars":[1],"episodes":[5,"x",{"id":7,"lang":"en"},{"id":"e_nature","lang":"en","locked":true,"stars":[3,"2",1.5],"complete":[1,true]}]})",
         50,
         0,
         true,
         {3, 2, 0},
         {true, true, false},
         true},
        {"objects for arrays",
         R"({"episodes":[{"id":"e_nature","lang":"en","locked":"1x","stars":{"0":3},"complete":null}]})",
         50,
         0,
         true,
         {0, 0, 0},
         {false, false, false},
         true},
        {"a star too big for an int",
         R"({"episodes":[{"id":"e_nature","lang":"en","stars":[2,2147483648,1]}]})",
         50,
         0,
         false,
         {2, 3, 1},
         {false, false, false},
         true},
        {"as the game writes it",
         R"({ "vars":{"ENERGY":"45"}, "episodes":[{"id":"e_nature","lang":"en","locked":"0","stars":[2,0,1],"complete":[true,false,true]}] })",
         45,
         0,
         false,
         {2, 0, 1},
         {true, false, true},
         false},
        {"root is an array", "[1,2,3]", 50, 0, false, {0, 0, 0}, {false, false, false}, true},
        {"root is a string", R"("user")", 50, 0, false, {0, 0, 0}, {false, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies left by the previous case would be counted in this one.
        for (const fs::path& copy : brokenCopies()) fs::remove(copy);
        writeFile(savePath(), c.text);
        newGame();
        launch("en");
        EXPECT_EQ(user()->getIntData(WSave::Energy), c.energy);
        EXPECT_EQ(user()->getIntData(WSave::StarsCount), c.starsBalance);
        EXPECT_EQ(saveOf(nature(), "en")->locked, c.natureLocked);
        EXPECT_EQ(saveOf(nature(), "en")->stars, c.natureStars);
        EXPECT_EQ(saveOf(nature(), "en")->complete, c.natureComplete);
        EXPECT_EQ(brokenCopies().size(), c.keptAside ? 1u : 0u);
    }
}

TEST_F(ProfileTest, ChangesOfOneFrameCostOneWriteAndNoChangeNone) {
    writeContent();
    launch("en");
    // Loading alone writes nothing; the achievement counts stored at launch do, after the first frame.
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    game->update(1.f / 60);
    ASSERT_TRUE(std::filesystem::exists(savePath()));

    // The file is removed before each step, so finding it again proves a new write and its absence
    // proves none.
    std::filesystem::remove(savePath());
    user()->setIntData(WSave::Energy, 1);
    user()->setIntData(WSave::Energy, 2);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    game->update(1.f / 60);
    EXPECT_NE(readFile(savePath()).find(R"("ENERGY":"2")"), std::string::npos);

    // An unlock is a change of its own, saved even when nothing else changed in its frame.
    std::filesystem::remove(savePath());
    user()->unlockEpisoed(animals());
    game->update(1.f / 60);
    EXPECT_NE(readFile(savePath()).find(R"({"id":"e_animals","lang":"en","locked":"0")"), std::string::npos);

    std::filesystem::remove(savePath());
    game->update(1.f / 60);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

// --- Stars ---------------------------------------------------------------------------------------------

TEST_F(ProfileTest, BestStarsStayAndOnlyImprovementsReachTheBalance) {
    writeContent();
    launch("en");
    // Clears the changes that launching made, so that isChanged() below speaks of the win alone.
    user()->update();

    // A first win without stars marks the level but changes nothing that is saved.
    user()->setEpisodeStars(nature(), 2, 0);
    EXPECT_TRUE(user()->isEpisodeLevelComplete(nature(), 2));
    // The mark is kept in memory without raising the change flag, so it reaches the file only
    // together with a later change.
    EXPECT_FALSE(user()->isChanged());

    // Each row is the result, the best kept and the balance after it. Raising 2 to 3 adds only the
    // difference of 1, and the lower results 1 and 0 change neither number.
    const std::vector<std::tuple<int, int, int>> results = {{2, 2, 2}, {1, 2, 2}, {3, 3, 3}, {0, 3, 3}};
    for (const auto& [stars, best, balance] : results) {
        user()->setEpisodeStars(nature(), 0, stars);
        EXPECT_EQ(user()->getEpisodeStars(nature(), 0), best) << stars;
        EXPECT_EQ(user()->getIntData(WSave::StarsCount), balance) << stars;
    }
    // The episode is still locked here; storing a result does not ask for the lock.
    user()->setEpisodeStars(animals(), 1, 1);
    EXPECT_EQ(user()->getEpisodeStars(nature()), 3);
    EXPECT_EQ(user()->getEpisodeStars(animals()), 1);
    EXPECT_EQ(user()->getStarCount(), 4);
    EXPECT_TRUE(user()->isEpisodeLevelComplete(nature(), 0));
    EXPECT_FALSE(user()->isEpisodeLevelComplete(nature(), 1));

    // Progress is per language; the balance is shared.
    game->setLang("ru");
    EXPECT_EQ(user()->getEpisodeStars(nature(), 0), 0);
    EXPECT_EQ(user()->getStarCount(), 0);
    // No save in this language: nothing is stored, yet the balance grows by every star.
    user()->setEpisodeStars(animals(), 0, 3);
    EXPECT_EQ(user()->getEpisodeStars(animals(), 0), 0);
    // The balance stood at 4, and with no stored best to subtract, the full 3 stars are added.
    EXPECT_EQ(user()->getIntData(WSave::StarsCount), 7);
    // Unlocking without a save does nothing and must not create one.
    user()->unlockEpisoed(animals());
    EXPECT_EQ(user()->getEpisodeSave(animals()), nullptr);
}

}  // namespace
