// wordscan LANG SET.words WORDS_DIR TABLE.txt [filter options] [--not-words LIST]... [--fail-above PERCENT]
//          LIST...
//
// How often a shipped board refuses a real word: deals every word of the language's levels and time
// attack (the readable sources in WORDS_DIR) onto kDealsPerWord boards, its decoys drawn as the game
// draws them (from its pool, else from the ALPHABET of the localization table TABLE.txt), and counts the
// boards on which some entry of the LISTs fits the row, the tiles allow it, and the game would judge it
// wrong: it is in neither the game's own words nor the set. Entries are taken by the rules that build the
// sets (WordFilter.h, with the same options), so names, abbreviations and the offensive words left out on
// purpose are not counted; nor are the entries of a --not-words list (SCOWL's abbreviations, which
// Debian's English lists hold among their words). Prints one line of figures and the refused words met
// most often, each with the first board it was met on (the word asked: the board's tiles in order). With
// --fail-above, exits with 1 when a greater share of the boards refuses a real word.

#include "WordFilter.h"
#include "contentgen/Catalog.h"
#include "contentgen/Tiles.h"
#include "contentgen/WordSource.h"
#include "data/WLocalization.h"
#include "data/WWordSet.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Four deals of each word: boards whose decoys come from the alphabet differ from deal to deal.
constexpr int kDealsPerWord = 4;
// A fixed seed, so two runs over the same sources give the same figures.
constexpr unsigned kSeed = 20240101;
constexpr std::size_t kExamples = 12;

std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string toUtf8(std::u16string_view tiles) {
    std::string out;
    for (const char16_t c : tiles) engine::utf8::append(out, c);
    return out;
}

struct Word {
    std::u16string tiles, pool;
    int decoys = 0;
};

// The board's tiles: the word's and its decoys, as the game deals them.
std::u16string deal(const Word& word, const std::u16string& alphabet, std::mt19937& random) {
    std::u16string tiles = word.tiles;
    if (word.decoys <= 0) return tiles;
    if (!word.pool.empty()) {
        std::u16string pool = word.pool;
        std::shuffle(pool.begin(), pool.end(), random);
        for (int i = 0; i < word.decoys; ++i) tiles.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
    } else if (!alphabet.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        for (int i = 0; i < word.decoys; ++i) tiles.push_back(alphabet[pick(random)]);
    }
    return tiles;
}

// Calls f with every distinct choice of length tiles of the sorted board, sorted.
template <typename F>
void forEachChoice(const std::vector<std::pair<char16_t, int>>& letters, std::size_t at, std::size_t length,
                   std::u16string& chosen, F&& f) {
    if (chosen.size() == length) {
        f(chosen);
        return;
    }
    if (at == letters.size()) return;
    const auto [letter, count] = letters[at];
    for (int n = 0; n <= count && chosen.size() + static_cast<std::size_t>(n) <= length; ++n) {
        chosen.append(static_cast<std::size_t>(n), letter);
        forEachChoice(letters, at + 1, length, chosen, f);
        chosen.resize(chosen.size() - static_cast<std::size_t>(n));
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: wordscan LANG SET.words WORDS_DIR TABLE.txt %s [--not-words LIST]... [--fail-above PERCENT] "
                 "LIST...\n",
                 wordset::kFilterUsage.data());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return usage();
    const contentgen::LanguageRule* rule = contentgen::findShippedLanguage(argv[1]);
    if (rule == nullptr) {
        std::fprintf(stderr, "wordscan: \"%s\" is not a shipped language\n", argv[1]);
        return 2;
    }
    const std::string lang(rule->code);
    const std::string setPath = argv[2], wordsDir = argv[3], tablePath = argv[4];
    wordset::FilterOptions options;
    std::vector<wordset::WordList> lists, notWordLists;
    double failAbove = 100;
    std::string error;
    for (int i = 5; i < argc; ++i) {
        if (wordset::parseFilterOption(i, argc, argv, options, error)) continue;
        if (!error.empty()) break;
        if (std::string_view(argv[i]) == "--not-words") {
            if (++i == argc) return usage();
            notWordLists.push_back(wordset::parseWordList(argv[i]));
        } else if (std::string_view(argv[i]) == "--fail-above") {
            if (++i == argc) return usage();
            char* end = nullptr;
            failAbove = std::strtod(argv[i], &end);
            if (end == argv[i] || *end != '\0') return usage();
        } else {
            lists.push_back(wordset::parseWordList(argv[i]));
        }
    }
    if (!error.empty() || lists.empty()) return usage();
    const auto filter = wordset::WordFilter::create(*rule, options, error);
    if (!filter) {
        std::fprintf(stderr, "wordscan: %s\n", error.c_str());
        return 1;
    }
    const auto setBytes = readText(setPath);
    const auto set =
        setBytes ? WWordSet::decode(reinterpret_cast<const std::uint8_t*>(setBytes->data()), setBytes->size(), &error)
                 : std::nullopt;
    if (!set) {
        std::fprintf(stderr, "wordscan: %s: %s\n", setPath.c_str(), setBytes ? error.c_str() : "cannot read");
        return 1;
    }
    const auto table = readText(tablePath);
    const std::u16string alphabet =
        wordset::toTileUnits(table ? WLocalization::parseLocalizateMap(*table)["ALPHABET"] : std::string());

    std::vector<Word> shipped;
    std::unordered_set<std::u16string> gameWords;
    for (const std::string_view id : contentgen::episodeIds()) {
        std::string file = wordsDir;
        file.append("/").append(id).append("/").append(lang).append(".txt");
        const auto text = readText(file);
        if (!text) continue;
        for (const auto& level : contentgen::parseWordSource(*text, *rule, file).levels) {
            for (const auto& word : level.words) {
                shipped.push_back(
                    {wordset::toTileUnits(word.tiles), wordset::toTileUnits(word.poolTiles), word.decoys});
                gameWords.insert(shipped.back().tiles);
            }
        }
    }

    std::unordered_set<std::string> notWords;
    for (const wordset::WordList& list : notWordLists) {
        if (!wordset::forEachEntry(list, [&](const std::string& entry) { notWords.insert(entry); })) {
            std::fprintf(stderr, "wordscan: cannot read %s\n", list.path.c_str());
            return 1;
        }
    }

    // The words the game refuses, by their sorted tiles: the rows a board could spell them in.
    std::unordered_map<std::u16string, std::vector<std::u16string>> refused;
    std::size_t refusedWords = 0;
    // Lower-case entries with a letter the language's tiles neither have nor fold (Norwegian fôr before Ô
    // folded): the rules pass them over, so no board counts them, but they may be words all the same.
    std::map<std::string, std::pair<int, std::string>> foreignLetters;
    for (const wordset::WordList& list : lists) {
        const bool ok = wordset::forEachEntry(list, [&](const std::string& entry) {
            const auto word = filter->accept(entry);
            if (!word) {
                const auto foreign = contentgen::firstForeignLetter(*rule, entry);
                const auto letter = engine::utf8::decode(foreign.value_or("")).value_or(U"");
                if (letter.size() == 1 && contentgen::upperLetter(letter[0]) != letter[0]) {
                    auto& [count, example] = foreignLetters[*foreign];
                    if (count++ == 0) example = entry;
                }
                return;
            }
            if (gameWords.contains(*word) || set->contains(std::u16string_view(*word)) || notWords.contains(entry))
                return;
            std::u16string key = *word;
            std::sort(key.begin(), key.end());
            auto& spellings = refused[key];
            if (std::find(spellings.begin(), spellings.end(), *word) != spellings.end()) return;
            spellings.push_back(*word);
            ++refusedWords;
        });
        if (!ok) {
            std::fprintf(stderr, "wordscan: cannot read %s\n", list.path.c_str());
            return 1;
        }
    }

    std::mt19937 random(kSeed);
    std::size_t boards = 0, refusing = 0;
    // Per refused word: on how many boards, and the first board's tiles.
    std::map<std::u16string, std::pair<int, std::u16string>> met;
    for (const Word& word : shipped) {
        for (int d = 0; d < kDealsPerWord; ++d) {
            std::u16string tiles = deal(word, alphabet, random);
            ++boards;
            std::sort(tiles.begin(), tiles.end());
            std::vector<std::pair<char16_t, int>> letters;
            for (const char16_t c : tiles) {
                if (letters.empty() || letters.back().first != c) letters.emplace_back(c, 0);
                ++letters.back().second;
            }
            bool refuses = false;
            std::u16string chosen;
            forEachChoice(letters, 0, word.tiles.size(), chosen, [&](const std::u16string& key) {
                const auto found = refused.find(key);
                if (found == refused.end()) return;
                refuses = true;
                for (const std::u16string& spelling : found->second) {
                    auto& [count, example] = met[spelling];
                    if (count++ == 0) example = word.tiles + u": " + tiles;
                }
            });
            if (refuses) ++refusing;
        }
    }

    std::vector<std::pair<std::u16string, std::pair<int, std::u16string>>> often(met.begin(), met.end());
    std::stable_sort(often.begin(), often.end(),
                     [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    const double percent = boards ? 100.0 * static_cast<double>(refusing) / static_cast<double>(boards) : 0.0;
    std::printf(
        "wordscan: %s: %zu boards, %zu refuse a real word (%.2f %%); %zu real words refused, %zu of them on a "
        "board; %zu offensive words on the leave-out list\n",
        lang.c_str(), boards, refusing, percent, refusedWords, met.size(), filter->leftOutCount());
    std::string examples;
    for (std::size_t i = 0; i < often.size() && i < kExamples; ++i) {
        examples += (i ? ", " : "") + toUtf8(often[i].first) + " (" + std::to_string(often[i].second.first) +
                    " boards, e.g. " + toUtf8(often[i].second.second) + ")";
    }
    if (!examples.empty()) std::printf("wordscan: %s: most often refused: %s\n", lang.c_str(), examples.c_str());
    std::string letters;
    for (const auto& [letter, seen] : foreignLetters) {
        letters += (letters.empty() ? "" : ", ") + letter + " " + std::to_string(seen.first) + " (" + seen.second + ")";
    }
    if (!letters.empty()) {
        std::printf("wordscan: %s: entries with a letter the tiles lack, passed over: %s\n", lang.c_str(),
                    letters.c_str());
    }
    if (percent > failAbove) {
        std::printf("wordscan: %s: more than %g %% of the boards refuse a real word\n", lang.c_str(), failAbove);
        return 1;
    }
    return 0;
}
