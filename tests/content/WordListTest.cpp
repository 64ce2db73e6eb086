// Checks of the shipped word lists: the readable sources and contentgen's data.txt made from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "WordFilter.h"
#include "contentgen/Catalog.h"
#include "contentgen/Tiles.h"
#include "contentgen/WordSource.h"
#include "data/WWordSet.h"
#include "engine/Utf8.h"

namespace {

using contentgen::LanguageRule;

constexpr int kEpisodeLevels = 12;
constexpr std::size_t kMinLevelWords = 12;  // a level asks for ten, and a few spare keep it fresh
constexpr std::size_t kMaxLevelWords = 15;
constexpr std::size_t kMinTimeAttackWords = 300;

struct Shipped {
    std::string episode;
    const LanguageRule* rule = nullptr;
    std::string sourceFile;
    contentgen::WordSource source;
    bool isTimeAttack() const { return episode == contentgen::kTimeAttackId; }
};

const std::vector<Shipped>& shipped() {
    static const std::vector<Shipped> all = [] {
        std::vector<Shipped> out;
        for (const std::string_view id : contentgen::episodeIds()) {
            for (const LanguageRule& rule : contentgen::shippedLanguages()) {
                Shipped item{std::string(id),
                             &rule,
                             "assets/words/" + std::string(id) + "/" + std::string(rule.code) + ".txt",
                             {}};
                const auto text = content::readFile(content::sourcePath(item.sourceFile));
                if (text) {
                    item.source = contentgen::parseWordSource(*text, rule, item.sourceFile);
                } else {
                    item.source.errors.push_back(item.sourceFile + ": missing");
                }
                out.push_back(std::move(item));
            }
        }
        return out;
    }();
    return all;
}

std::string at(const Shipped& item, const contentgen::SourceWord& word) {
    return item.sourceFile + ":" + std::to_string(word.line) + ": \"" + word.word + "\"";
}

std::vector<const contentgen::SourceWord*> wordsOf(const Shipped& item) {
    std::vector<const contentgen::SourceWord*> words;
    for (const auto& level : item.source.levels) {
        for (const auto& word : level.words) words.push_back(&word);
    }
    return words;
}

std::string localized(const std::string& lang, const std::string& key) {
    const std::string file = "assets/localization/" + lang + ".txt";
    const auto text = content::readFile(content::sourcePath(file));
    return text ? content::readKeyValue(*text, file).get(key).value_or("") : "";
}

// German capitalises its nouns and de_DE stores them so: it refuses "baum" and takes "Baum". The
// sources stay lower case like every language's (the tiles are capitals anyway), so a German word
// is also a word when the speller takes it with its first letter capitalised.
bool capitalisesNouns(const LanguageRule& rule) { return rule.code == "de"; }

std::string capitalised(const std::string& word) {
    auto letters = engine::utf8::decode(word).value_or(U"");
    if (!letters.empty()) letters[0] = contentgen::upperLetter(letters[0]);
    return engine::utf8::encode(letters);
}

bool isWordOf(const LanguageRule& rule, const std::string& word) {
    const content::Speller& speller = content::spellerFor(std::string(rule.dictionary));
    return speller.accepts(word) || (capitalisesNouns(rule) && speller.accepts(capitalised(word)));
}

// The capital lets names in too ("berlin" as "Berlin"), and de_DE marks names no differently from
// nouns. Names travel between languages and nouns mostly do not, so a word that de_DE knows only
// capitalised is taken for a name when the Swedish and Norwegian dictionaries also know it only
// capitalised (Berlin, Anna, Europa, Venus). Listed here are the nouns that are names up north.
bool looksLikeName(const LanguageRule& rule, const std::string& word) {
    static const std::set<std::string> kNounsNamedElsewhere = {"tor", "wiesel"};
    if (!capitalisesNouns(rule) || content::spellerFor(std::string(rule.dictionary)).accepts(word)) return false;
    if (kNounsNamedElsewhere.contains(word)) return false;
    for (const char* other : {"sv_SE", "nb_NO"}) {
        const content::Speller& speller = content::spellerFor(other);
        if (!speller.loaded() || speller.accepts(word) || !speller.accepts(capitalised(word))) return false;
    }
    return true;
}

TEST(Words, GermanTakesCapitalisedNounsButNoNames) {
    const auto* german = contentgen::findShippedLanguage("de");
    ASSERT_NE(german, nullptr);
    const struct {
        const char* word;
        bool isWord, isName;
    } cases[] = {
        {"baum", true, false},  {"straße", true, false}, {"schnell", true, false}, {"tor", true, false},
        {"berlin", true, true}, {"anna", true, true},    {"baumm", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWordOf(*german, c.word), c.isWord) << c.word;
        EXPECT_EQ(looksLikeName(*german, c.word), c.isName) << c.word;
    }
    // Only German capitalises nouns: a Swedish word lower-cased from a name stays refused.
    const auto* swedish = contentgen::findShippedLanguage("sv");
    ASSERT_NE(swedish, nullptr);
    EXPECT_FALSE(isWordOf(*swedish, "stockholm"));
}

TEST(WordFiles, SourcesParse) {
    for (const Shipped& item : shipped()) {
        for (const std::string& error : item.source.errors) ADD_FAILURE() << error;
    }
}

TEST(WordFiles, GeneratedDataIsStrictlyReadableAndMatchesTheSources) {
    for (const std::string_view id : contentgen::episodeIds()) {
        const std::string file = "data/episodes/" + std::string(id) + "/data.txt";
        const auto text = content::readFile(content::generatedPath(file));
        ASSERT_TRUE(text) << content::generatedPath(file) << " was not generated";
        const content::DataFile data = content::readDataStrict(*text, file);
        for (const std::string& error : data.errors) ADD_FAILURE() << error;

        std::set<std::string> expectedLanguages;
        for (const LanguageRule& rule : contentgen::shippedLanguages())
            expectedLanguages.insert(std::string(rule.code));
        std::set<std::string> languages;
        for (const auto& [lang, levels] : data.levels) languages.insert(lang);
        EXPECT_EQ(languages, expectedLanguages) << file;

        for (const Shipped& item : shipped()) {
            if (item.episode != id) continue;
            const auto found = data.levels.find(std::string(item.rule->code));
            const std::size_t generatedLevels = found == data.levels.end() ? 0 : found->second.size();
            ASSERT_EQ(generatedLevels, item.source.levels.size())
                << file << " [" << item.rule->code << "] is out of date with " << item.sourceFile;
            for (std::size_t l = 0; l < generatedLevels; ++l) {
                const auto& generated = found->second[l].words;
                const auto& source = item.source.levels[l].words;
                ASSERT_EQ(generated.size(), source.size())
                    << file << ":" << found->second[l].line << ": level " << l + 1;
                for (std::size_t w = 0; w < source.size(); ++w) {
                    EXPECT_EQ(generated[w].word, source[w].tiles)
                        << file << ":" << generated[w].line << " vs " << at(item, source[w]);
                    EXPECT_EQ(generated[w].extraCount, source[w].decoys)
                        << file << ":" << generated[w].line << " vs " << at(item, source[w]);
                    EXPECT_EQ(generated[w].pool, source[w].poolTiles)
                        << file << ":" << generated[w].line << " vs " << at(item, source[w]);
                }
            }
        }
    }
}

TEST(EpisodeWords, TwelveLevelsOfTwelveToFifteenWords) {
    for (const Shipped& item : shipped()) {
        if (item.isTimeAttack()) continue;
        EXPECT_EQ(item.source.levels.size(), static_cast<std::size_t>(kEpisodeLevels)) << item.sourceFile;
        for (std::size_t l = 0; l < item.source.levels.size(); ++l) {
            const auto& level = item.source.levels[l];
            EXPECT_GE(level.words.size(), kMinLevelWords)
                << item.sourceFile << ":" << level.line << ": level " << l + 1;
            EXPECT_LE(level.words.size(), kMaxLevelWords)
                << item.sourceFile << ":" << level.line << ": level " << l + 1;
        }
    }
}

// Short words with at most one decoy open an episode, long words with three to five decoys close
// it, and on average neither length nor decoys fall from one level to the next.
TEST(EpisodeWords, DifficultyRisesThroughTheEpisode) {
    struct Band {
        std::size_t minLength, maxLength;
        int minDecoys, maxDecoys;
    };
    const Band anyLevel{3, 9, 0, 5};
    const Band firstLevel{3, 4, 0, 1};
    const Band lastLevel{7, 9, 3, 5};

    for (const Shipped& item : shipped()) {
        if (item.isTimeAttack() || item.source.levels.empty()) continue;
        double lastMeanLength = 0;
        double lastMeanDecoys = 0;
        for (std::size_t l = 0; l < item.source.levels.size(); ++l) {
            const auto& level = item.source.levels[l];
            const Band& band = l == 0 ? firstLevel : l + 1 == item.source.levels.size() ? lastLevel : anyLevel;
            double lengths = 0;
            double decoys = 0;
            for (const auto& word : level.words) {
                const std::size_t length = contentgen::tileCount(word.tiles);
                EXPECT_TRUE(length >= band.minLength && length <= band.maxLength)
                    << at(item, word) << " has " << length << " letters in level " << l + 1;
                EXPECT_TRUE(word.decoys >= band.minDecoys && word.decoys <= band.maxDecoys)
                    << at(item, word) << " has " << word.decoys << " decoys in level " << l + 1;
                lengths += static_cast<double>(length);
                decoys += word.decoys;
            }
            if (level.words.empty()) continue;
            const double meanLength = lengths / static_cast<double>(level.words.size());
            const double meanDecoys = decoys / static_cast<double>(level.words.size());
            EXPECT_GE(meanLength, lastMeanLength) << item.sourceFile << ":" << level.line << ": level " << l + 1
                                                  << " has shorter words than the one before";
            EXPECT_GE(meanDecoys, lastMeanDecoys) << item.sourceFile << ":" << level.line << ": level " << l + 1
                                                  << " has fewer decoys than the one before";
            lastMeanLength = meanLength;
            lastMeanDecoys = meanDecoys;
        }
    }
}

TEST(TimeAttackWords, OneLevelOfShortWordsWithOneOrTwoDecoys) {
    for (const Shipped& item : shipped()) {
        if (!item.isTimeAttack()) continue;
        ASSERT_EQ(item.source.levels.size(), 1u) << item.sourceFile;
        EXPECT_GE(item.source.levels[0].words.size(), kMinTimeAttackWords) << item.sourceFile;
        for (const auto& word : item.source.levels[0].words) {
            const std::size_t length = contentgen::tileCount(word.tiles);
            EXPECT_TRUE(length >= 3 && length <= 7) << at(item, word) << " has " << length << " letters";
            EXPECT_TRUE(word.decoys >= 1 && word.decoys <= 2) << at(item, word) << " has " << word.decoys << " decoys";
        }
    }
}

// Compared on the tiles: two spellings that fold to the same tiles are the same word in play.
TEST(Words, NoWordTwiceInAnEpisodeAndLanguage) {
    for (const Shipped& item : shipped()) {
        std::map<std::string, const contentgen::SourceWord*> seen;
        for (const auto* word : wordsOf(item)) {
            const auto [it, fresh] = seen.emplace(word->tiles, word);
            EXPECT_TRUE(fresh) << at(item, *word) << " repeats line " << it->second->line;
        }
    }
}

// Lower case goes to the speller, so a name that the dictionary only knows capitalised is refused;
// German nouns go capitalised as well, and names among them are caught by looksLikeName.
TEST(Words, EveryWordIsACommonWordOfItsDictionary) {
    for (const Shipped& item : shipped()) {
        const content::Speller& speller = content::spellerFor(std::string(item.rule->dictionary));
        ASSERT_TRUE(speller.loaded()) << "no hunspell dictionary " << item.rule->dictionary;
        for (const auto* word : wordsOf(item)) {
            EXPECT_TRUE(isWordOf(*item.rule, word->word)) << at(item, *word) << " is not in " << item.rule->dictionary;
            EXPECT_FALSE(looksLikeName(*item.rule, word->word)) << at(item, *word) << " looks like a name";
        }
    }
}

TEST(Words, TilesAndPoolsUseOnlyTheAlphabet) {
    for (const Shipped& item : shipped()) {
        const auto alphabet = engine::utf8::decode(localized(std::string(item.rule->code), "ALPHABET"));
        ASSERT_TRUE(alphabet && !alphabet->empty()) << "no ALPHABET for " << item.rule->code;
        for (const auto* word : wordsOf(item)) {
            for (const std::string* tiles : {&word->tiles, &word->poolTiles}) {
                for (const char32_t c : engine::utf8::decode(*tiles).value_or(U"?")) {
                    EXPECT_NE(alphabet->find(c), std::u32string::npos)
                        << at(item, *word) << ": tile \"" << engine::utf8::encode(std::u32string(1, c))
                        << "\" is not in the ALPHABET";
                }
            }
        }
    }
}

// A level asks for no word that a list of offensive words holds, unless kept-words.txt keeps it for its
// everyday meaning: the set leaves such words out, and the game's own lists must not bring them back.
TEST(Words, NoWordIsOffensive) {
    for (const LanguageRule& rule : contentgen::shippedLanguages()) {
        const std::string file = std::string(ORVELLO_OFFENSIVE_WORDS_DIR) + "/" + std::string(rule.code) + ".json";
        std::string error;
        auto offensive = wordset::readOffensiveWords(rule, file, error);
        ASSERT_TRUE(offensive) << error;
        EXPECT_FALSE(offensive->empty()) << file;
        const auto kept = wordset::readKeptWords(rule, ORVELLO_KEPT_WORDS, error);
        ASSERT_TRUE(kept) << error;
        for (const std::u16string& word : *kept) {
            EXPECT_TRUE(offensive->erase(word))
                << ORVELLO_KEPT_WORDS << " keeps " << engine::utf8::encode(std::u32string(word.begin(), word.end()))
                << ", which " << file << " lacks";
        }
        for (const Shipped& item : shipped()) {
            if (item.rule != &rule) continue;
            for (const auto* word : wordsOf(item)) {
                EXPECT_FALSE(offensive->contains(wordset::toTileUnits(word->tiles)))
                    << at(item, *word) << " is on " << file;
            }
        }
    }
}

// The spellings a player can read on the board after swapping one letter of word for a pool
// letter. A tile stands for every letter that folds to it: a French U tile is also Û, so "biche"
// with a pool U can be read as "bûche".
std::vector<std::string> poolSpellings(const LanguageRule& rule, const std::string& word, const std::string& pool) {
    const auto letters = engine::utf8::decode(rule.letters).value_or(U"");
    const auto spelled = engine::utf8::decode(word).value_or(U"");
    std::vector<std::string> out;
    for (const char32_t poolLetter : engine::utf8::decode(pool).value_or(U"")) {
        const auto tile = contentgen::toTiles(rule, engine::utf8::encode(std::u32string(1, poolLetter)));
        for (const char32_t letter : letters) {
            if (contentgen::toTiles(rule, engine::utf8::encode(std::u32string(1, letter))) != tile) continue;
            for (std::size_t i = 0; i < spelled.size(); ++i) {
                std::u32string other = spelled;
                other[i] = letter;
                out.push_back(engine::utf8::encode(other));
            }
        }
    }
    return out;
}

TEST(Words, PoolSpellingsReadAccentsIntoTheTiles) {
    const struct {
        const char* lang;
        const char* word;
        const char* pool;
        const char* reading;  // a real word only with the accent its tile hides
    } cases[] = {
        {"fr", "biche", "u", "bûche"},
        {"es", "ajo", "i", "ají"},
        {"it", "pub", "o", "può"},
        {"pt", "ano", "a", "anã"},
    };
    for (const auto& c : cases) {
        const auto* rule = contentgen::findShippedLanguage(c.lang);
        ASSERT_NE(rule, nullptr) << c.lang;
        const auto spellings = poolSpellings(*rule, c.word, c.pool);
        EXPECT_NE(std::find(spellings.begin(), spellings.end(), c.reading), spellings.end()) << c.lang << " " << c.word;
        EXPECT_TRUE(isWordOf(*rule, c.reading)) << c.reading;
    }
}

// A pool is meant to tempt, not to cheat: swapping one letter of the word for a pool letter must
// not give a real word that the game would then judge wrong. The game takes its own lists and the
// language's word set, so what is left to catch is a word the speller knows and neither holds.
TEST(Words, PoolLettersMakeNoRealWordTheGameRejects) {
    std::map<std::string, std::set<std::string>> gameWords;
    for (const Shipped& item : shipped()) {
        for (const auto* word : wordsOf(item)) gameWords[std::string(item.rule->code)].insert(word->tiles);
    }
    std::map<std::string, std::optional<WWordSet>> wordSets;
    for (const LanguageRule& rule : contentgen::shippedLanguages()) {
        const std::string file = std::string(ORVELLO_WORD_SETS) + "/" + std::string(rule.code) + ".words";
        const auto text = content::readFile(file);
        ASSERT_TRUE(text) << file << " was not built";
        std::string error;
        auto& set = wordSets[std::string(rule.code)];
        set = WWordSet::decode(reinterpret_cast<const std::uint8_t*>(text->data()), text->size(), &error);
        ASSERT_TRUE(set) << file << ": " << error;
    }
    for (const Shipped& item : shipped()) {
        const auto& known = gameWords[std::string(item.rule->code)];
        const WWordSet& set = *wordSets[std::string(item.rule->code)];
        for (const auto* word : wordsOf(item)) {
            if (word->pool.empty()) continue;
            for (const std::string& candidate : poolSpellings(*item.rule, word->word, word->pool)) {
                const auto tiles = contentgen::toTiles(*item.rule, candidate);
                if (!tiles || *tiles == word->tiles || known.contains(*tiles) || set.contains(std::string_view(*tiles)))
                    continue;
                EXPECT_FALSE(isWordOf(*item.rule, candidate))
                    << at(item, *word) << ": its pool spells \"" << candidate << "\"";
            }
        }
    }
}

}  // namespace
