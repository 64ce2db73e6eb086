/*
 * Pins down how word lists turn into levels and a dictionary, and how episodes then hand out
 * words, letter sets and crown scores. The parser tests build a bare WDataBase and WEpisode and
 * feed text straight to parseWordList, then compare the levels in a flattened text form. The
 * fixture tests write files into the temporary asset root first and call launch() afterwards,
 * because loading happens there; later setLang() calls switch what the same loaded data answers.
 * Tests of random results seed the process-wide lrand48 generator, so a given seed gives the same
 * draws again.
 */
#include "game_test_support.h"

#include "core/WConsts.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "data/WLocalization.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace {

using gametest::GameTest;
using gametest::wordList;

// "word:count:pool" for each entry, per level, per language: the whole reading at a glance.
using Levels = std::map<std::string, std::vector<std::vector<std::string>>>;

// Flattens the levels so that one EXPECT_EQ compares them whole; "TWO 3" becomes "TWO:3:" and "SIX
// 3 abc" becomes "SIX:3:abc". A key is created only when a level is pushed, so a language with a
// null level list and one with an empty list look the same here: both are absent from the result.
Levels levelsOf(const WEpisode& episode, const std::vector<std::string>& langs) {
    Levels out;
    for (const std::string& lang : langs) {
        const auto* levels = episode.getLevels(lang);
        if (levels == nullptr) continue;
        for (const auto& level : *levels) {
            std::vector<std::string> words;
            for (const auto& w : level)
                words.push_back(w.word + ":" + std::to_string(w.extraCount) + ":" + w.extraLetters);
            out[lang].push_back(words);
        }
    }
    return out;
}

// The levels must match completely for the languages asked about, while the dictionary is only
// probed with the pairs given, so a word that matters there has to be named in known or unknown.
struct WordListCase {
    const char* name;
    std::string text;
    Levels levels;
    // (language, word) pairs that must be in the dictionary, and pairs that must not.
    std::vector<std::pair<std::string, std::string>> known;
    std::vector<std::pair<std::string, std::string>> unknown;
};

// Levels and dictionary follow different moments of the reading. For "$en", "CAT", "$ru", "КОТ",
// "@1" the dictionary takes CAT as "en" when its line is read, but the group is stored only at
// "@1", when the language is already "ru", so both words land in one "ru" level.
TEST(WordListTest, ReadsLevelsWordsAndDictionary) {
    // The end of the text closes an open group just as an "@" line does, which is why lists
    // without a final "@" still give a level. In the decoy case a count that is no number reads as
    // 0, a negative one is kept as -2, tokens after the third are ignored, and blank lines add no
    // word.
    const std::vector<WordListCase> cases = {
        {"last line without its line break",
         "$en\r\n@1\r\nCAT\r\nDOG",
         {{"en", {{"CAT:0:", "DOG:0:"}}}},
         {{"en", "DOG"}},
         {}},
        {"last line with CR but no LF", "$en\r\n@1\r\nCAT\r\nDOG\r", {{"en", {{"CAT:0:", "DOG:0:"}}}}, {}, {}},
        {"repeated @ and @ after $ add no empty level",
         wordList({"$en", "@1", "@2", "CAT", "@3", "@4", "DOG", "@5"}),
         {{"en", {{"CAT:0:"}, {"DOG:0:"}}}},
         {},
         {}},
        {"a lone @ is a word",
         wordList({"$en", "CAT", "@", "DOG", "@end"}),
         {{"en", {{"CAT:0:", "@:0:", "DOG:0:"}}}},
         {{"en", "@"}},
         {}},
        {"a lone $ is a word", wordList({"$en", "$", "@1"}), {{"en", {{"$:0:"}}}}, {{"en", "$"}}, {}},
        {"words before any $ belong to the empty language",
         wordList({"CAT", "@1", "$en", "DOG"}),
         {{"", {{"CAT:0:"}}}, {"en", {{"DOG:0:"}}}},
         {{"", "CAT"}},
         {{"en", "CAT"}}},
        {"a group open at a $ line is stored under the new language",
         wordList({"$en", "CAT", "$ru", "КОТ", "@1"}),
         {{"ru", {{"CAT:0:", "КОТ:0:"}}}},
         {{"en", "CAT"}, {"ru", "КОТ"}},
         {{"ru", "CAT"}}},
        {"tokens for decoys",
         wordList({"$en", "ONE", "TWO 3", "SIX 3 abc", "TEN x", "OWL 2 xy more", "ANT -2", "EEL\t4\tqrs", "", "   "}),
         {{"en", {{"ONE:0:", "TWO:3:", "SIX:3:abc", "TEN:0:", "OWL:2:xy", "ANT:-2:", "EEL:4:qrs"}}}},
         {{"en", "SIX"}, {"en", "EEL"}},
         {{"en", "abc"}, {"en", ""}}},
        {"words are kept exactly as written",
         wordList({"$en", "Cat", "@1"}),
         {{"en", {{"Cat:0:"}}}},
         {{"en", "Cat"}},
         {{"en", "cat"}, {"en", "CAT"}}},
        {"empty text", "", {}, {}, {}},
    };
    for (const WordListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case keeps dictionary words of one case from answering the known
        // and unknown probes of the next.
        WDataBase db;
        WEpisode episode(&db);
        episode.parseWordList(c.text);
        // The empty language is asked for too, since words before the first "$" line are stored
        // under it.
        EXPECT_EQ(levelsOf(episode, {"", "en", "ru"}), c.levels);
        for (const auto& [lang, word] : c.known) EXPECT_TRUE(db.hasWord(word, lang)) << lang << " " << word;
        for (const auto& [lang, word] : c.unknown) EXPECT_FALSE(db.hasWord(word, lang)) << lang << " " << word;
    }
}

// The limits follow from a board of 25 letters, as the 26 in the message for a word of maxLetters
// + 1 shows. A word that is too long or not UTF-8 is dropped with its line, whereas a bad count or
// bad decoy letters cost only that part and the word stays.
TEST(WordListTest, LinesTheBoardCannotPlayAreLoggedWithTheFileAndLine) {
    // Both words are plain ASCII, so their byte length equals their letter count and they sit
    // exactly one above and exactly on the limit.
    const std::string tooLong(WConsts::maxLetters + 1, 'A');
    const std::string fits(WConsts::maxLetters, 'B');
    struct Case {
        std::string line;
        std::string entry;   // what the level holds for it; empty: skipped
        const char* logged;  // a piece of the log line; null: nothing logged
    };
    // CAT uses 3 of 25 places, so 22 decoys fit: 2147483647 is cut to 22 and logged, while 22
    // itself passes silently. The word that fills the board leaves 25 - 25 = 0 places, so its 3
    // decoys become 0. An explicit 0 is a valid count and logs nothing.
    const std::vector<Case> cases = {
        {"CAT 2147483647", "CAT:22:", "2147483647 decoys do not fit on the board; 22 kept"},
        {"CAT 22", "CAT:22:", nullptr},
        {"\xff\xfeX 2", "", "not UTF-8; skipped"},
        {tooLong, "", "26 letters, more than a board holds"},
        {fits + " 3", fits + ":0:", "3 decoys do not fit"},
        {"DOG abc", "DOG:0:", "\"abc\" is not a number"},
        {"DOG 0", "DOG:0:", nullptr},
        {"EMU 2 \xc0\xaf", "EMU:2:", "decoy letters are not UTF-8"},
        {"ЁЖ 1 жж", "ЁЖ:1:жж", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WDataBase db;
        WEpisode episode(&db);
        // Has to exist before the parse to see its messages. It is destroyed at the end of each
        // round, which resets the sink, so lines of one case do not count for another.
        gametest::LogCapture log;
        episode.parseWordList(wordList({"$en", "OWL", c.line}), "data/episodes/e_test/data.txt");
        std::vector<std::string> expected = {"OWL:0:"};
        if (!c.entry.empty()) expected.push_back(c.entry);
        EXPECT_EQ(levelsOf(episode, {"en"}), (Levels{{"en", {expected}}}));
        if (c.logged == nullptr) {
            EXPECT_TRUE(log.lines().empty()) << log.all();
        } else {
            EXPECT_EQ(log.count({"data/episodes/e_test/data.txt:3: ", c.logged}), 1u) << log.all();
        }
    }
}

// These messages concern the file, not a single word: two words stand before the first "$" line,
// yet one message is expected, carrying the number of the first. The byte-order mark must not
// stick to "$en" either, or the line would no longer be read as a language and CAT would go to the
// empty one.
TEST(WordListTest, WholeFileFaultsAreLoggedOnce) {
    struct Case {
        const char* name;
        std::string text;
        Levels levels;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a byte-order mark",
         "\xEF\xBB\xBF" + wordList({"$en", "CAT"}),
         {{"en", {{"CAT:0:"}}}},
         "e.txt: starts with a byte-order mark"},
        {"words before any language",
         wordList({"CAT", "DOG", "@1", "$en", "OWL"}),
         {{"", {{"CAT:0:", "DOG:0:"}}}, {"en", {{"OWL:0:"}}}},
         "e.txt:1: words before the first \"$\" line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WDataBase db;
        WEpisode episode(&db);
        gametest::LogCapture log;
        episode.parseWordList(c.text, "e.txt");
        EXPECT_EQ(levelsOf(episode, {"", "en"}), c.levels);
        // Stops the test here when the count is wrong, because the next line reads element 0.
        ASSERT_EQ(log.lines().size(), 1u) << log.all();
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of the message may vary.
        EXPECT_EQ(log.lines()[0].rfind(c.logged, 0), 0u) << log.all();
    }
}

// Members that are not strings are passed over one by one, and the last of two equal keys wins.
// Text that does not parse as a whole, or whose root is no object, gives an empty map: {"A":"a"}
// followed by more text loses even the "A" already read.
TEST(LocalizationMapTest, ReadsStringMembersOnly) {
    using Map = std::unordered_map<std::string, std::string>;
    const std::vector<std::pair<std::string, Map>> cases = {
        {R"({"price":"15","crown":"5,6"})", {{"price", "15"}, {"crown", "5,6"}}},
        {R"({"A":"first","B":"b","A":"second"})", {{"A", "second"}, {"B", "b"}}},
        {R"({"A":"a","N":5,"O":{"x":"y"},"L":["z"],"T":true,"Z":null})", {{"A", "a"}}},
        {R"({"ru":"Животные"})", {{"ru", "Животные"}}},
        {"", {}},
        {"{\"A\":\"a\"", {}},
        {R"({"A":"a"} trailing)", {}},
        {R"(["A","a"])", {}},
        {R"("A")", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(WLocalization::parseLocalizateMap(text), expected) << text;
}

class DataBaseTest : public GameTest {};

// The ten episodes and their order do not depend on the files present: only e_nature and
// time_attack are written here, yet all ten ids exist. time_attack is reached through its own
// getter and is not counted among them.
TEST_F(DataBaseTest, LoadsEpisodesInOrderWithNamesInfoAndLanguages) {
    writeEpisode("e_nature", wordList({"$ru", "ДОМ", "@1", "ЛЕС", "@2", "$en", "TREE", "@1"}),
                 R"({"price":"0","crown":"5,10","note":"kept"})", R"({"en":"Nature","de":"Natur"})");
    writeEpisode("time_attack", wordList({"$en", "ZEBRA", "YAK"}));
    launch("en");

    ASSERT_EQ(db()->getEpisodeCount(), 10);
    const std::vector<std::string> ids = {"e_nature", "e_animals", "e_food", "e_human", "e_science",
                                          "e_music",  "e_space",   "e_city", "e_sport", "e_it"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(db()->getEpisode(i)->getId(), ids[static_cast<std::size_t>(i)]);
    EXPECT_EQ(db()->getEpisode(10), nullptr);
    EXPECT_EQ(db()->getTimeAttackEpisode()->getId(), "time_attack");

    WEpisode* nature = db()->getEpisode(0);
    EXPECT_EQ(nature->getPath(), "data/episodes/e_nature/");
    // A leftover entry shows that getEpisodeLangs replaces the content of the vector instead of
    // adding to it.
    std::vector<std::string> langs = {"stale"};
    nature->getEpisodeLangs(langs);
    // "$ru" comes first in the file, but the languages come back in sorted order. "de" is absent
    // although interface.txt has a German name, since languages are taken from the word list.
    EXPECT_EQ(langs, (std::vector<std::string>{"en", "ru"}));
    EXPECT_TRUE(nature->hasLang("ru"));
    EXPECT_FALSE(nature->hasLang("de"));
    // Without an argument the count follows the game language, here "en" with one level; "ru" has
    // two because two "@" lines close two groups.
    EXPECT_EQ(nature->getDifficultCount(), 1);
    EXPECT_EQ(nature->getDifficultCount("ru"), 2);
    EXPECT_EQ(nature->getDifficultCount("de"), 0);
    EXPECT_EQ(nature->getInfo("price"), "0");
    EXPECT_EQ(nature->getInfo("note"), "kept");
    EXPECT_EQ(nature->getInfo("missing"), "");

    // Names: an empty language follows the game's; a language the file lacks has an empty name.
    EXPECT_EQ(nature->getName(""), "Nature");
    EXPECT_EQ(nature->getName("de"), "Natur");
    EXPECT_EQ(nature->getName("ru"), "");
    EXPECT_EQ(nature->getDesc(""), "");
    game->setLang("de");
    EXPECT_EQ(nature->getName(""), "Natur");
    EXPECT_EQ(nature->getName("en"), "Nature");

    // An episode without files has nothing, and nothing breaks.
    WEpisode* it = db()->getEpisode(9);
    // langs still holds "en" and "ru" from above, so an empty result proves that it was cleared.
    it->getEpisodeLangs(langs);
    EXPECT_TRUE(langs.empty());
    EXPECT_EQ(it->getName("en"), "");
    EXPECT_EQ(it->getCrownScore(), 0);
}

// hasWord without a language asks for the game's current one, so setLang alone changes the answers
// with no new load. The words come from the ordinary episodes and from time_attack alike, and
// upper and lower case are different words.
TEST_F(DataBaseTest, DictionaryHoldsEveryListOfTheGameLanguageOnly) {
    writeEpisode("e_nature", wordList({"$en", "TREE", "@1", "$ru", "ДОМ", "@1"}));
    writeEpisode("e_it", wordList({"$en", "CODE", "@1"}));
    writeEpisode("time_attack", wordList({"$en", "ZEBRA"}));
    launch("en");

    EXPECT_TRUE(db()->hasWord("TREE"));
    EXPECT_TRUE(db()->hasWord("CODE"));
    EXPECT_TRUE(db()->hasWord("ZEBRA"));
    EXPECT_FALSE(db()->hasWord("ДОМ"));
    EXPECT_FALSE(db()->hasWord("tree"));
    game->setLang("ru");
    EXPECT_TRUE(db()->hasWord("ДОМ"));
    EXPECT_FALSE(db()->hasWord("TREE"));

    // Loading again does not keep words of files that are gone.
    writeEpisode("e_it", "");
    // init() has to rebuild the dictionary from nothing. If it only added to the old one, CODE
    // would still be found although its list is now empty.
    db()->init();
    game->setLang("en");
    EXPECT_FALSE(db()->hasWord("CODE"));
    EXPECT_TRUE(db()->hasWord("TREE"));
}

// A key missing in the current language reads as an empty text even when another language has it.
// The same holds for a file that is not JSON ("ru") and for a language without a file ("ja").
TEST_F(DataBaseTest, LocalizationHasNoFallbackAndSwitchesWithTheLanguage) {
    writeAsset("localization/en.txt", R"({"ONLY_EN":"english","BOTH":"en","ALPHABET":"AB"})");
    writeAsset("localization/de.txt", R"({"BOTH":"de","BOTH":"de2"})");
    writeAsset("localization/ru.txt", "not json");
    launch("de");

    EXPECT_EQ(db()->localizate("ONLY_EN"), "");
    EXPECT_EQ(db()->localizate("BOTH"), "de2");
    game->setLang("en");
    EXPECT_EQ(db()->localizate("ONLY_EN"), "english");
    // "xx" has no file of its own, yet the call gives the ALPHABET of "en", the language set at
    // this moment.
    EXPECT_EQ(WUtils::getAlphabete("xx"), u"AB");
    game->setLang("ru");
    EXPECT_EQ(db()->localizate("BOTH"), "");
    game->setLang("ja");
    EXPECT_EQ(db()->localizate("BOTH"), "");
}

// --- Word choice ---------------------------------------------------------------------------------------

class WordChoiceTest : public GameTest {
protected:
    // The entries are lines of the file, so "@1" among them closes a level. The files must be on
    // disk before launch() reads them, and the episode returned belongs to the database of the
    // current game.
    WEpisode* loadLevel(const std::vector<std::string>& words) {
        std::vector<std::string> lines = {"$en"};
        lines.insert(lines.end(), words.begin(), words.end());
        writeEpisode("e_nature", wordList(lines));
        launch("en");
        return db()->getEpisode(0);
    }
    // Reads the stored order, which suffleDifficult rearranges in place, so calls before and after
    // a shuffle differ. The episode must have "en" levels and the index must lie within them.
    static std::vector<std::string> wordsOf(const WEpisode* episode, int level) {
        std::vector<std::string> out;
        for (const auto& w : (*episode->getLevels("en"))[static_cast<std::size_t>(level)]) out.push_back(w.word);
        return out;
    }
};

// By length in code units the order is OX (2), ДОМ (3), then CATS (4). Counted in bytes, CATS with
// 4 would push ДОМ with 6 out of second place.
TEST_F(WordChoiceTest, TwoShortestWordsComeFirstCountedInCodeUnits) {
    // "ДОМ" is 6 bytes but 3 code units, so it is shorter than "CATS".
    const std::vector<std::string> words = {"PLANET", "CATS", "ДОМ", "HORSE", "OX", "FOREST", "GIRAFFE", "MOUSE"};
    WEpisode* episode = loadLevel(words);
    std::set<std::string> firsts;
    // The level is not reloaded between rounds, so each shuffle starts from the order the one
    // before left. The two leading words must come out right from whatever order that is.
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        episode->suffleDifficult(0);
        const auto order = wordsOf(episode, 0);
        EXPECT_EQ(order[0], "OX");
        EXPECT_EQ(order[1], "ДОМ");
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), words.begin(), words.end()));
        firsts.insert(order[2]);
    }
    // The rest really is shuffled.
    EXPECT_GT(firsts.size(), 3u);
}

// When lengths are equal, bringing the shortest words to the front must not disturb the shuffle.
// The test repeats the shuffle by hand and expects the identical order, so the number and sequence
// of lrand48 draws are fixed as well: four for five words.
TEST_F(WordChoiceTest, EqualLengthsKeepTheShuffledOrder) {
    const std::vector<std::string> words = {"AAA", "BBB", "CCC", "DDD", "EEE"};
    WEpisode* episode = loadLevel(words);
    for (long seed = 1; seed <= 20; ++seed) {
        // The same forward Fisher-Yates on the same generator.
        srand48(seed);
        // Taken before suffleDifficult runs, because both shuffles must start from the same order.
        std::vector<std::string> expected = wordsOf(episode, 0);
        for (std::size_t i = 1; i < expected.size(); ++i)
            std::swap(expected[i], expected[static_cast<std::size_t>(lrand48()) % (i + 1)]);
        // The loop above used up draws. Seeding again rewinds the generator so that the episode
        // sees the same numbers.
        srand48(seed);
        episode->suffleDifficult(0);
        EXPECT_EQ(wordsOf(episode, 0), expected);
    }
}

// Word numbers wrap by the size of the level: with AB and LONGER, number 2 gives 2 % 2 = 0, AB
// again, and number 3 gives LONGER. A level of a single word can be shuffled too and answers that
// word for each number.
TEST_F(WordChoiceTest, ShortLevelsAndWordNumbersWrapAround) {
    WEpisode* episode = loadLevel({"ONE", "@1", "LONGER", "AB", "@2"});
    episode->suffleDifficult(0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(episode->getWord(0, k).word, "ONE");
    srand48(3);
    episode->suffleDifficult(1);
    EXPECT_EQ(wordsOf(episode, 1), (std::vector<std::string>{"AB", "LONGER"}));
    EXPECT_EQ(episode->getWord(1, 2).word, "AB");
    EXPECT_EQ(episode->getWord(1, 3).word, "LONGER");

    // Outside the levels: nothing happens and the word is empty.
    episode->suffleDifficult(7);
    episode->suffleDifficult(-1);
    EXPECT_EQ(episode->getWord(7, 0).word, "");
    EXPECT_EQ(episode->getWord(-1, 0).word, "");
    // The episode has no "ru" list, so even level 0, which exists in "en", gives an empty word.
    game->setLang("ru");
    EXPECT_EQ(episode->getWord(0, 0).word, "");
}

// --- Letter sets ---------------------------------------------------------------------------------------

std::multiset<char16_t> unitsOf(const std::u16string& s) { return {s.begin(), s.end()}; }

// The letters of a set that are not the word's own.
std::multiset<char16_t> decoysOf(const std::u16string& set, const std::string& word) {
    // A multiset keeps repeated letters apart. Erasing by iterator removes one copy for each
    // letter of the word, whereas erasing by value would also take decoys equal to it. From the
    // letters x, W, O, x, R, y, D the word WORD leaves {x, x, y}.
    std::multiset<char16_t> rest = unitsOf(set);
    for (char16_t c : WUtils::toU16String(word)) {
        const auto found = rest.find(c);
        // A letter of the word is missing from the set. The "!" is in no pool or alphabet used
        // here, so comparisons with the expected decoys fail instead of passing by chance.
        if (found == rest.end()) return {u'!'};
        rest.erase(found);
    }
    return rest;
}

class LetterTest : public GameTest {
protected:
    // Alphabets of one letter make decoys from the alphabet predictable whatever the shuffle does:
    // only Q in "en" and only Ж in "ru". The files are written before launch() because the loading
    // happens there.
    void SetUp() override {
        writeAsset("localization/en.txt", R"({"ALPHABET":"Q"})");
        writeAsset("localization/ru.txt", R"({"ALPHABET":"Ж"})");
        writeEpisode("e_nature", wordList({"$en", "WORD"}));
        launch("en");
        episode = db()->getEpisode(0);
    }
    // Builds the word entry directly instead of going through parseWordList, so counts that the
    // reader would cut can reach generateLetters.
    std::u16string letters(const std::string& word, int count, const std::string& pool) const {
        return episode->generateLetters({word, count, pool});
    }
    WEpisode* episode = nullptr;
};

// Each set holds the 4 letters of WORD plus 3 decoys, 7 in all. A pool of five must give three
// different letters; a pool of two runs out after x and y, and one of them comes a second time.
TEST_F(LetterTest, DecoysComeFromThePoolThenRepeatIt) {
    std::set<std::multiset<char16_t>> picks;
    std::set<std::multiset<char16_t>> repeats;
    for (long seed = 1; seed <= 30; ++seed) {
        srand48(seed);
        // Three distinct letters of a pool of five.
        auto set = letters("WORD", 3, "abcde");
        ASSERT_EQ(set.size(), 7u);
        auto decoys = decoysOf(set, "WORD");
        EXPECT_EQ(std::set<char16_t>(decoys.begin(), decoys.end()).size(), 3u);
        for (char16_t c : decoys) EXPECT_NE(std::u16string(u"abcde").find(c), std::u16string::npos);
        picks.insert(decoys);

        // A pool of two: both letters, then the first of the shuffled pool again.
        set = letters("WORD", 3, "xy");
        ASSERT_EQ(set.size(), 7u);
        decoys = decoysOf(set, "WORD");
        EXPECT_TRUE(decoys == (std::multiset<char16_t>{u'x', u'x', u'y'}) ||
                    decoys == (std::multiset<char16_t>{u'x', u'y', u'y'}));
        repeats.insert(decoys);
    }
    // The pool is shuffled before it is taken from.
    EXPECT_GT(picks.size(), 1u);
    // Both {x, x, y} and {x, y, y} must turn up over the seeds, so the letter that is repeated
    // depends on the shuffle and not on the order written in the pool.
    EXPECT_EQ(repeats.size(), 2u);
}

// An empty pool means the alphabet of the current game language, repeated when it is too short:
// four decoys from the alphabet "Q" are four Qs.
TEST_F(LetterTest, DecoysFromTheAlphabetOfTheGameLanguage) {
    EXPECT_EQ(decoysOf(letters("WORD", 4, ""), "WORD"), (std::multiset<char16_t>{u'Q', u'Q', u'Q', u'Q'}));
    game->setLang("ru");
    EXPECT_EQ(decoysOf(letters("КОТ", 2, ""), "КОТ"), (std::multiset<char16_t>{u'Ж', u'Ж'}));
    // No alphabet: no decoys, and no crash.
    game->setLang("de");
    EXPECT_EQ(letters("WORD", 3, "").size(), 4u);
}

TEST_F(LetterTest, DecoysNeverOverfillTheBoard) {
    // A count straight from a file, not cut by the reader: a loop of two billion letters once.
    for (const std::string pool : {"", "xyz"}) {
        // WORD takes 4 of 25 places, so 21 decoys are added at most, both from the alphabet (empty
        // pool) and from "xyz".
        EXPECT_EQ(letters("WORD", std::numeric_limits<std::int32_t>::max(), pool).size(),
                  static_cast<std::size_t>(WConsts::maxLetters))
            << pool;
    }
    // The word itself is not shortened: 26 letters come back as 26, with none of the 5 decoys
    // added.
    EXPECT_EQ(letters(std::string(WConsts::maxLetters, 'A') + "B", 5, "x").size(),
              static_cast<std::size_t>(WConsts::maxLetters) + 1);
}

// Compared as multisets because the tiles still come back in shuffled order.
TEST_F(LetterTest, NoDecoysForZeroOrNegativeCounts) {
    for (int count : {0, -3}) {
        const auto set = letters("WORD", count, "xyz");
        EXPECT_EQ(unitsOf(set), unitsOf(u"WORD")) << count;
    }
}

// In "ABA" only B may lead, and for ДОМ with two extra Д only О or М may. A plain shuffle of
// "AAAAAAAB" puts B in front just one time in eight, so 200 seeds would expose a missing rule.
TEST_F(LetterTest, FirstTileIsNeverTheWordsFirstLetter) {
    // The test compares letters: a first letter that comes again later must not lead either.
    for (long seed = 1; seed <= 200; ++seed) {
        srand48(seed);
        EXPECT_NE(letters("ABA", 0, "")[0], u'A');
        EXPECT_NE(letters("ДОМ", 2, "ДД")[0], u'Д');
        EXPECT_NE(letters("AAAAAAAB", 0, "")[0], u'A');
    }
}

// No other letter is available to lead here, so the rule for the first tile has to give way, and
// the call must return instead of shuffling on without end.
TEST_F(LetterTest, SetsOfOneLetterOnlyStillComeBack) {
    EXPECT_EQ(letters("A", 0, ""), u"A");
    EXPECT_EQ(letters("AAA", 0, ""), u"AAA");
    EXPECT_EQ(letters("AA", 3, "A"), u"AAAAA");
    EXPECT_EQ(letters("", 0, ""), u"");
}

// --- Crowns --------------------------------------------------------------------------------------------

class CrownTest : public GameTest {};

// A level past the end of the list takes the last value, so levels 3 and 7 both give 15, and the
// total over the four real levels is 5 + 10 + 15 + 15 = 45. Without a list, or with an empty one,
// each level counts 10. An entry that is no number, like the "x" in "7,x", counts 0.
TEST_F(CrownTest, CrownListWithLastValueForLaterLevelsAndDefault) {
    const std::string fourLevels = wordList({"$en", "A1", "@1", "B1", "@2", "C1", "@3", "D1", "@4"});
    writeEpisode("e_nature", fourLevels, R"({"crown":"5,10,15"})");
    writeEpisode("e_animals", fourLevels);
    writeEpisode("e_food", fourLevels, R"({"crown":""})");
    writeEpisode("e_human", fourLevels, R"({"crown":"7,x"})");
    launch("en");

    const WEpisode* listed = db()->getEpisode(0);
    const std::vector<std::pair<int, int>> levels = {{0, 5}, {1, 10}, {2, 15}, {3, 15}, {7, 15}};
    for (const auto& [level, crowns] : levels) EXPECT_EQ(listed->getCrownScore(level), crowns) << level;
    EXPECT_EQ(listed->getCrownScore(), 5 + 10 + 15 + 15);

    EXPECT_EQ(db()->getEpisode(1)->getCrownScore(2), 10);
    EXPECT_EQ(db()->getEpisode(1)->getCrownScore(), 40);
    EXPECT_EQ(db()->getEpisode(2)->getCrownScore(0), 10);
    EXPECT_EQ(db()->getEpisode(3)->getCrownScore(1), 0);
    // The total follows the game language's level count.
    game->setLang("ru");
    EXPECT_EQ(listed->getCrownScore(), 0);
}

}  // namespace
