// Checks of the committed tables: localization, episode facts and episode names.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "contentgen/Catalog.h"
#include "contentgen/Tiles.h"
#include "contentgen/WordSource.h"
#include "engine/Utf8.h"

namespace {

using content::KeyValueFile;

// When readFile yields nothing, the result is a table with no members and one error, so callers
// need no separate check. Of the tests that load tables through here, only
// EveryTableIsAnObjectOfStrings reports the errors; the others see a failed load as absent keys,
// which their value_or defaults turn into failures of their own.
KeyValueFile loadTable(const std::string& relative) {
    const auto text = content::readFile(content::sourcePath(relative));
    if (!text) {
        KeyValueFile missing;
        missing.errors.push_back(relative + ": missing");
        return missing;
    }
    return content::readKeyValue(*text, relative);
}

std::string localizationFile(std::string_view lang) { return "assets/localization/" + std::string(lang) + ".txt"; }

// Keeps the order of episodeIds(). The price test depends on that, since it takes an episode's
// index as the number of episodes a player can have finished before it.
std::vector<std::string> themedEpisodes() {
    std::vector<std::string> ids;
    for (const std::string_view id : contentgen::episodeIds()) {
        if (id != contentgen::kTimeAttackId) ids.emplace_back(id);
    }
    return ids;
}

// Number of printf conversions in text, and whether anything other than one "%s" uses "%".
struct Conversions {
    int strings = 0;
    int others = 0;
};

Conversions conversionsIn(const std::string& text) {
    Conversions found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // The bound comes first so that a "%" ending the text falls through to others instead of
        // being compared with a character past the end.
        if (i + 1 < text.size() && text[i + 1] == 's') {
            ++found.strings;
            ++i;
        } else {
            // Only the "%" is consumed here, so "%%" is counted twice, once for each sign. "50%%
            // off %s" therefore gives others = 2 and strings = 1, and the reminder test refuses
            // it.
            ++found.others;  // "%%", "%d", a lone "%": the reminder formatter would misread each
        }
    }
    return found;
}

TEST(Tables, EveryTableIsAnObjectOfStrings) {
    std::vector<std::string> files;
    for (const auto& rule : contentgen::shippedLanguages()) files.push_back(localizationFile(rule.code));
    for (const std::string_view id : contentgen::episodeIds()) {
        files.push_back("assets/data/episodes/" + std::string(id) + "/interface.txt");
        // The time attack is held to interface.txt alone; the price and crown tests read info.txt
        // through themedEpisodes(), which leaves it out as well.
        if (id != contentgen::kTimeAttackId) files.push_back("assets/data/episodes/" + std::string(id) + "/info.txt");
    }
    for (const std::string& file : files) {
        const KeyValueFile table = loadTable(file);
        for (const std::string& error : table.errors) ADD_FAILURE() << error;
        EXPECT_FALSE(table.members.empty()) << file << " is empty";
        for (const auto& [key, value] : table.members)
            EXPECT_FALSE(value.empty()) << file << ": \"" << key << "\" is empty";
    }
}

TEST(Tables, ReaderRefusesWhatTheGameCannotUse) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"a": "1",})", "not JSON"},
        {R"(["a"])", "not an object"},
        {R"({"price": 5})", "not a string"},
        {R"({"a": "1", "a": "2"})", "appears twice"},
    };
    for (const auto& c : cases) {
        const KeyValueFile table = content::readKeyValue(c.text, "t.txt");
        // This has to stop the test on a mismatch, because the next line indexes errors[0]. It
        // also fixes that one fault gives one message, not a chain of follow-up errors.
        ASSERT_EQ(table.errors.size(), 1u) << c.text;
        EXPECT_NE(table.errors[0].find(c.fault), std::string::npos) << table.errors[0];
    }
}

TEST(Localization, EveryLanguageHasTheKeysOfEnglish) {
    const KeyValueFile english = loadTable(localizationFile("en"));
    std::set<std::string> englishKeys;
    for (const auto& member : english.members) englishKeys.insert(member.first);
    // Without this guard an English table that failed to load would agree with itself, empty
    // against empty, and each other language would be blamed for surplus keys.
    ASSERT_FALSE(englishKeys.empty());
    for (const auto& rule : contentgen::shippedLanguages()) {
        const std::string file = localizationFile(rule.code);
        std::set<std::string> keys;
        // The loop binds directly to a member of the returned table, which keeps the whole
        // temporary alive until the loop ends. Going through a function that returns a reference
        // into the table would not.
        for (const auto& member : loadTable(file).members) keys.insert(member.first);
        for (const std::string& key : englishKeys)
            EXPECT_TRUE(keys.contains(key)) << file << " lacks \"" << key << "\"";
        for (const std::string& key : keys)
            EXPECT_TRUE(englishKeys.contains(key)) << file << " has \"" << key << "\" that English lacks";
    }
}

// Comparing the languages with English cannot notice a key that all of them lack, English
// included, so the keys are listed here by name. An absent key and an empty value fail alike.
TEST(Localization, KeysTheCodeLooksUpArePresent) {
    const char* const keys[] = {"ALPHABET",
                                "LOC_PLAY",
                                "LOC_LAPY",
                                "LOC_VK_INVITE",
                                "LOC_VK_INVITE_DESC",
                                "LOC_VK_GAMES",
                                "LOC_VK_JOIN_DESC",
                                "LOC_RESET_TIME_ATTACK",
                                "LOC_ENERGY",
                                "LOC_DESC_ENERGY",
                                "NOTIFY1",
                                "NOTIFY2",
                                "NOTIFY3",
                                "NOTIFY4",
                                "NOTIFY5",
                                "NOTIFY6",
                                "NOTIFY7"};
    for (const auto& rule : contentgen::shippedLanguages()) {
        const KeyValueFile table = loadTable(localizationFile(rule.code));
        for (const char* key : keys)
            EXPECT_FALSE(table.get(key).value_or("").empty())
                << localizationFile(rule.code) << " lacks \"" << key << "\"";
    }
}

TEST(Localization, ReminderFormatsTakeExactlyOneString) {
    const struct {
        const char* text;
        bool ok;
    } checker[] = {{"Find %s!", true}, {"%s and %s", false},   {"%d crowns", false},
                   {"100%", false},    {"50%% off %s", false}, {"no placeholder", false}};
    // The counting helper is tried on known texts first, so a failure on a real table below points
    // at the table and not at the helper.
    for (const auto& c : checker) {
        const Conversions found = conversionsIn(c.text);
        EXPECT_EQ(found.strings == 1 && found.others == 0, c.ok) << c.text;
    }
    for (const auto& rule : contentgen::shippedLanguages()) {
        const KeyValueFile table = loadTable(localizationFile(rule.code));
        for (const char* key : {"NOTIFY5", "NOTIFY6", "NOTIFY7"}) {
            // A missing key becomes an empty text with no "%s", which fails the check below like
            // any other bad format.
            const std::string text = table.get(key).value_or("");
            const Conversions found = conversionsIn(text);
            EXPECT_TRUE(found.strings == 1 && found.others == 0)
                << localizationFile(rule.code) << ": " << key << " = \"" << text << "\"";
        }
    }
}

// The alphabet gives the decoys: every tile letter of the language, frequent letters repeated.
TEST(Localization, AlphabetHoldsEveryTileLetterWeightedByUse) {
    for (const auto& rule : contentgen::shippedLanguages()) {
        const std::string file = localizationFile(rule.code);
        const auto alphabet = engine::utf8::decode(loadTable(file).get("ALPHABET").value_or("")).value_or(U"");
        std::set<char32_t> tileLetters;
        for (const char32_t letter : engine::utf8::decode(rule.letters).value_or(U"")) {
            // Each letter goes through the same folding as the words do, so the set holds tiles
            // and not spellings. The German ß, for example, plays as SS and can add only S, while
            // Ü stays a tile of its own. A letter that toTiles refuses adds nothing.
            const auto tiles = contentgen::toTiles(rule, engine::utf8::encode(std::u32string(1, letter)));
            for (const char32_t t : engine::utf8::decode(tiles.value_or("")).value_or(U"")) tileLetters.insert(t);
        }
        std::map<char32_t, int> counts;
        for (const char32_t c : alphabet) {
            ++counts[c];
            EXPECT_TRUE(tileLetters.contains(c))
                << file << ": ALPHABET holds \"" << engine::utf8::encode(std::u32string(1, c))
                << "\", not a tile letter";
        }
        for (const char32_t c : tileLetters)
            EXPECT_TRUE(counts.contains(c))
                << file << ": ALPHABET lacks \"" << engine::utf8::encode(std::u32string(1, c)) << "\"";

        // The five letters the shipped words use most must be among the repeated ones.
        std::map<char32_t, int> used;
        // Use is summed over all episodes of the language, the time attack included, and counts
        // the tiles of the words but not their pool letters.
        for (const std::string_view id : contentgen::episodeIds()) {
            const std::string source = "assets/words/" + std::string(id) + "/" + std::string(rule.code) + ".txt";
            const auto text = content::readFile(content::sourcePath(source));
            // A missing source is skipped because SourcesParse in the word list tests already
            // reports it; here it would only thin out the tally.
            if (!text) continue;
            for (const auto& level : contentgen::parseWordSource(*text, rule, source).levels) {
                for (const auto& word : level.words) {
                    for (const char32_t c : engine::utf8::decode(word.tiles).value_or(U"")) ++used[c];
                }
            }
        }
        std::vector<std::pair<int, char32_t>> ranking;
        for (const auto& [c, n] : used) ranking.emplace_back(n, c);
        // The count is the first half of each pair, so sorting through reverse iterators puts the
        // most used letter first. Letters with equal counts are ordered by code point, the higher
        // one first, which keeps the choice of five repeatable.
        std::sort(ranking.rbegin(), ranking.rend());
        for (std::size_t i = 0; i < std::min<std::size_t>(5, ranking.size()); ++i) {
            // For a letter the alphabet lacks, operator[] yields 0, so it fails here as too rare.
            EXPECT_GE(counts[ranking[i].second], 3)
                << file << ": frequent letter \"" << engine::utf8::encode(std::u32string(1, ranking[i].second))
                << "\" is too rare in ALPHABET";
        }
    }
}

// The first-run puzzle spells LOC_PLAY from the tiles laid out as LOC_LAPY.
TEST(Localization, FirstRunWordIsAScrambleOfItsTiles) {
    for (const auto& rule : contentgen::shippedLanguages()) {
        const std::string file = localizationFile(rule.code);
        const KeyValueFile table = loadTable(file);
        auto word = engine::utf8::decode(table.get("LOC_PLAY").value_or("")).value_or(U"");
        auto tiles = engine::utf8::decode(table.get("LOC_LAPY").value_or("")).value_or(U"");
        const auto alphabet = engine::utf8::decode(table.get("ALPHABET").value_or("")).value_or(U"");
        ASSERT_FALSE(word.empty()) << file;
        // This must run before the sorts below, which make a correct pair equal. PLAY laid out as
        // LAPY differs here, and both become ALPY afterwards.
        EXPECT_NE(word, tiles) << file << ": LOC_LAPY is not scrambled";
        for (const char32_t c : word)
            EXPECT_NE(alphabet.find(c), std::u32string::npos) << file << ": LOC_PLAY has a letter outside ALPHABET";
        // Comparing sorted letters also compares how often each occurs, so a doubled letter in the
        // word needs two tiles.
        std::sort(word.begin(), word.end());
        std::sort(tiles.begin(), tiles.end());
        EXPECT_EQ(word, tiles) << file << ": LOC_LAPY does not hold the letters of LOC_PLAY";
    }
}

// The play menu's button and the episode list's card name the same mode: two names read as two modes.
TEST(Localization, TheTimeAttackHasOneNameInEachLanguage) {
    const std::string namesFile = "assets/data/episodes/" + std::string(contentgen::kTimeAttackId) + "/interface.txt";
    const KeyValueFile names = loadTable(namesFile);
    for (const auto& rule : contentgen::shippedLanguages()) {
        const std::string file = localizationFile(rule.code);
        // The two fallbacks differ on purpose: if both names were missing, equal defaults would
        // let the test pass.
        EXPECT_EQ(loadTable(file).get("LOC_MENU_TIME_ATTACK").value_or(""),
                  names.get(std::string(rule.code)).value_or("?"))
            << file << " and " << namesFile;
    }
}

TEST(EpisodeInfo, PricesRiseFromAFreeFirstEpisodeToAReachableGoal) {
    const auto ids = themedEpisodes();
    constexpr int kStarsPerEpisode = 36;  // twelve levels of up to three stars
    // Starts below zero so that the free first episode, at price 0, still counts as a rise.
    int previous = -1;
    int spent = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string file = "assets/data/episodes/" + ids[i] + "/info.txt";
        const std::string price = loadTable(file).get("price").value_or("");
        ASSERT_FALSE(price.empty()) << file << " has no price";
        // std::stoi would take a sign or leading blanks and ignore trailing text such as the "x"
        // in "12x", so the price must be digits throughout before it is converted.
        ASSERT_TRUE(std::all_of(price.begin(), price.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << file << ": price \"" << price << "\"";
        const int value = std::stoi(price);
        if (i == 0) {
            EXPECT_EQ(value, 0) << file << ": the first episode must be open";
        }
        EXPECT_GT(value, previous) << file << ": price does not rise";
        // Unlocking spends stars, so all prices so far must fit in the stars the earlier episodes give.
        spent += value;
        // The limit is 0 for the first episode, 36 for the second and 72 for the third, and the
        // running sum is compared, not the single price. Prices 0, 30, 45 fail at the third: 45
        // alone would fit, but 75 stars are needed by then.
        EXPECT_LE(spent, kStarsPerEpisode * static_cast<int>(i))
            << file << ": cannot be reached with the stars of the episodes before it";
        previous = value;
    }
}

TEST(EpisodeInfo, OneRisingCrownScorePerLevel) {
    for (const std::string& id : themedEpisodes()) {
        const std::string file = "assets/data/episodes/" + id + "/info.txt";
        const std::string crown = loadTable(file).get("crown").value_or("");
        std::vector<int> values;
        std::size_t start = 0;
        // With <= the loop also runs for an empty crown and once more after a trailing comma, so
        // "100," gives the pieces "100" and "" and the empty one is reported. It also means values
        // holds at least one entry, which front() and back() below require.
        while (start <= crown.size()) {
            // After the last comma find returns npos; clamping it to the size makes the rest of
            // the text the last piece and lets start pass the end.
            const std::size_t comma = std::min(crown.find(',', start), crown.size());
            const std::string piece = crown.substr(start, comma - start);
            EXPECT_TRUE(!piece.empty() &&
                        std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
                << file << ": crown piece \"" << piece << "\"";
            values.push_back(piece.empty() ? 0 : std::stoi(piece));
            start = comma + 1;
        }
        for (const auto& rule : contentgen::shippedLanguages()) {
            const std::string source = "assets/words/" + id + "/" + std::string(rule.code) + ".txt";
            const auto text = content::readFile(content::sourcePath(source));
            // A missing source counts as zero levels, which can never match because values is not
            // empty.
            const std::size_t levels = text ? contentgen::parseWordSource(*text, rule, source).levels.size() : 0;
            EXPECT_EQ(values.size(), levels) << file << ": crown scores vs levels of " << source;
        }
        EXPECT_GT(values.front(), 0) << file;
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_GE(values[i], values[i - 1]) << file << ": crown " << i + 1 << " falls";
        // Neighbouring levels may share a score, so 100,100,200 passes, but a flat row such as
        // 100,100,100 is caught here.
        EXPECT_GT(values.back(), values.front()) << file << ": crowns do not rise";
    }
}

TEST(EpisodeInfo, EveryEpisodeIsNamedInEveryGameLanguage) {
    for (const std::string_view id : contentgen::episodeIds()) {
        const std::string file = "assets/data/episodes/" + std::string(id) + "/interface.txt";
        const KeyValueFile names = loadTable(file);
        // The names are checked against gameLanguages(), not the shippedLanguages() used by the
        // tests above, and in both directions: each game language needs a name, and each name must
        // belong to a game language.
        for (const std::string_view lang : contentgen::gameLanguages()) {
            EXPECT_FALSE(names.get(std::string(lang)).value_or("").empty())
                << file << " has no name in \"" << lang << "\"";
        }
        for (const auto& member : names.members) {
            // Held in a local so that begin() and end() below come from the same range.
            const auto langs = contentgen::gameLanguages();
            EXPECT_NE(std::find(langs.begin(), langs.end(), member.first), langs.end())
                << file << ": \"" << member.first << "\" is not a game language";
        }
    }
}

}  // namespace
