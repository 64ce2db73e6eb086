#pragma once
// Which entries of a dictionary's word list are words of a language's set, and in which tiles. wordsetc
// builds the sets with it, and wordscan asks it which of Debian's words a board ought to take, so both
// judge an entry by the same rules:
//   - it is written in lower case: capitalised entries are names. With nouns (German, which capitalises
//     its nouns) a capitalised entry counts too, unless every names-in list knows it (or, for a genitive
//     in -s, its stem) only capitalised: names travel between languages, nouns mostly do not;
//   - it is spelled with the language's letters only (no digits, apostrophes, hyphens or full stops);
//   - it has a vowel: entries without one are abbreviations (mph, кг) far more often than words;
//   - it is kShortestWord to kLongestWord tiles long;
//   - with dropNumerals (Italian, whose dictionary derives them), it is no Roman numeral (mcmxc);
//   - it is no word of the leave-out list of offensive words, unless the keep file lists it: a few of
//     those lists' words are everyday words first (Italian pesce, fish) and stay.

#include "contentgen/Catalog.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wordset {

// The shortest answer row the content asks for, and the most tiles a board lays out (three rows of five).
constexpr std::size_t kShortestWord = 3;
constexpr std::size_t kLongestWord = 15;

// A word list, one entry a line; written "latin1:PATH" on a command line when it is ISO-8859-1, not UTF-8.
struct WordList {
    std::string path;
    bool latin1 = false;
};
WordList parseWordList(std::string_view arg);

// Calls f with every entry of the list in UTF-8, cut at the first "/", CR, tab or space (unmunch leaves a
// few entries' flags after a "/"); false when the list cannot be read.
bool forEachEntry(const WordList& list, const std::function<void(const std::string&)>& f);

struct FilterOptions {
    bool nouns = false;
    std::vector<WordList> nameLists;
    bool dropNumerals = false;
    // A JSON array of offensive words and phrases (the naughty-words package's format); phrases of
    // several words never fit a row and are passed over.
    std::string leaveOut;
    // Lines "LANG WORD [what it means]"; "#" starts a comment.
    std::string keep;
};

// Takes one of the filter's command-line options at argv[i] (and its value, moving i past it); false when
// argv[i] is none of them. A missing value sets error.
bool parseFilterOption(int& i, int argc, char** argv, FilterOptions& options, std::string& error);
// The options' usage text, for a tool's usage line.
constexpr std::string_view kFilterUsage =
    "[--nouns [--names-in LIST]...] [--drop-numerals] [--leave-out WORDS.json [--keep KEPT.txt]]";

class WordFilter {
public:
    // Reads the lists the options name; nullopt, with the file in error, when one cannot be read.
    static std::optional<WordFilter> create(const contentgen::LanguageRule& rule, const FilterOptions& options,
                                            std::string& error);

    // The entry's tiles when the entry is a word of the set; one UTF-16 unit a tile.
    std::optional<std::u16string> accept(const std::string& entry) const;

    // Whether the entry is a word by every rule but is left out as offensive.
    bool isLeftOut(const std::string& entry) const;
    // How many words the leave-out list holds, less the kept ones.
    std::size_t leftOutCount() const { return mLeftOut.size(); }

private:
    explicit WordFilter(const contentgen::LanguageRule& rule) : mRule(&rule) {}
    bool isName(const std::string& word) const;
    // The entry's tiles by every rule but the leave-out list.
    std::optional<std::u16string> wordTiles(const std::string& entry) const;

    const contentgen::LanguageRule* mRule;
    bool mNouns = false;
    bool mDropNumerals = false;
    // Per names-in list, the lower-cased forms it holds only capitalised.
    std::vector<std::unordered_set<std::string>> mNames;
    std::unordered_set<std::u16string> mLeftOut;
};

// The tile forms of the one-word entries of an offensive-words list for a language (an entry that is not
// spelled with the language's letters, such as a transliteration, is no word of its boards); nullopt when
// the file cannot be read or is not a JSON array of strings, with the reason in error.
std::optional<std::unordered_set<std::u16string>> readOffensiveWords(const contentgen::LanguageRule& rule,
                                                                     const std::string& path, std::string& error);
// The tile forms of the kept words of the language; nullopt when the file cannot be read.
std::optional<std::unordered_set<std::u16string>> readKeptWords(const contentgen::LanguageRule& rule,
                                                                const std::string& path, std::string& error);

// UTF-8 tiles, one code point a tile, as UTF-16: every tile letter is one UTF-16 unit.
std::u16string toTileUnits(std::string_view utf8Tiles);

}  // namespace wordset
