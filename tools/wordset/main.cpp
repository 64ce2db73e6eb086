// wordsetc LANG OUT.words [--nouns [--names-in LIST]...] [--drop-numerals] LIST...
//
// Builds the word set of one shipped language from word lists, one word per line (a hunspell dictionary
// is expanded into such a list by unmunch first; unmunch leaves the flags of a few entries after a "/",
// which are cut off). A LIST written "latin1:PATH" is read as ISO-8859-1, otherwise as UTF-8. Every entry becomes its
// tile form by the language's rule of contentgen, and is kept when:
//   - it is written in lower case: capitalised entries are names. With --nouns (German, which
//     capitalises its nouns) a capitalised entry counts too, unless every --names-in list knows it (or,
//     for a genitive in -s, its stem) only capitalised: names travel between languages, nouns mostly do not;
//   - it is spelled with the language's letters only (no digits, apostrophes, hyphens or full stops);
//   - it has a vowel: entries without one are abbreviations (mph, кг) far more often than words;
//   - it is kShortestWord to kLongestWord tiles long;
//   - with --drop-numerals (Italian, whose dictionary derives them), it is no Roman numeral (mcmxc).
// Prints how many entries were read and how many words were kept.

#include "contentgen/Catalog.h"
#include "contentgen/Tiles.h"
#include "data/WWordSet.h"
#include "engine/Utf8.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// The shortest answer row the content asks for, and the most tiles a board lays out (three rows of five).
constexpr std::size_t kShortestWord = 3;
constexpr std::size_t kLongestWord = 15;

constexpr std::u32string_view kVowels = U"AEIOUYÅÄÖÆØÜАЕИОУЫЭЮЯ";

struct List {
    std::string path;
    bool latin1 = false;
};

List parseList(std::string_view arg) {
    if (arg.starts_with("latin1:")) return {std::string(arg.substr(7)), true};
    return {std::string(arg), false};
}

// Latin-1's bytes are the first 256 code points.
std::string latin1ToUtf8(std::string_view line) {
    std::string out;
    for (const char ch : line) engine::utf8::append(out, static_cast<unsigned char>(ch));
    return out;
}

// Calls f with every entry of the list, in UTF-8, without its line ending; false when it cannot be read.
template <typename F>
bool forEachEntry(const List& list, F&& f) {
    std::ifstream in(list.path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find_first_of("/\r\t "));
        if (line.empty()) continue;
        f(list.latin1 ? latin1ToUtf8(line) : line);
    }
    return true;
}

// The entry with its first letter lower-cased, when only that letter is a capital; else empty.
std::string uncapitalised(const std::string& entry) {
    auto letters = engine::utf8::decode(entry);
    if (!letters || letters->size() < 2) return {};
    const char32_t first = contentgen::lowerLetter((*letters)[0]);
    if (first == (*letters)[0]) return {};
    for (std::size_t i = 1; i < letters->size(); ++i) {
        if (contentgen::lowerLetter((*letters)[i]) != (*letters)[i]) return {};
    }
    (*letters)[0] = first;
    return engine::utf8::encode(*letters);
}

// The lower-cased forms of the entries that a list holds capitalised but never in lower case.
std::unordered_set<std::string> capitalisedOnly(const List& list, bool& ok) {
    std::unordered_set<std::string> lower, capitalised;
    ok = forEachEntry(list, [&](const std::string& entry) {
        const std::string down = uncapitalised(entry);
        if (down.empty()) {
            lower.insert(entry);
        } else {
            capitalised.insert(down);
        }
    });
    for (const std::string& word : lower) capitalised.erase(word);
    return capitalised;
}

// A well-formed Roman numeral in tiles: thousands, hundreds, tens and units, each written the usual way.
bool isRomanNumeral(std::u32string_view tiles) {
    static constexpr std::u32string_view kPlaces[4][10] = {
        {U"", U"M", U"MM", U"MMM"},
        {U"", U"C", U"CC", U"CCC", U"CD", U"D", U"DC", U"DCC", U"DCCC", U"CM"},
        {U"", U"X", U"XX", U"XXX", U"XL", U"L", U"LX", U"LXX", U"LXXX", U"XC"},
        {U"", U"I", U"II", U"III", U"IV", U"V", U"VI", U"VII", U"VIII", U"IX"},
    };
    // Longest match first at each place, so MCM is M + CM rather than M + C + M.
    std::u32string_view rest = tiles;
    for (const auto& place : kPlaces) {
        std::u32string_view best;
        for (const std::u32string_view digit : place) {
            if (digit.size() > best.size() && rest.starts_with(digit)) best = digit;
        }
        rest.remove_prefix(best.size());
    }
    return !tiles.empty() && rest.empty();
}

int usage() {
    std::fprintf(stderr, "usage: wordsetc LANG OUT.words [--nouns [--names-in LIST]...] [--drop-numerals] LIST...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const contentgen::LanguageRule* rule = contentgen::findShippedLanguage(argv[1]);
    if (rule == nullptr) {
        std::fprintf(stderr, "wordsetc: \"%s\" is not a shipped language\n", argv[1]);
        return 2;
    }
    const std::string outPath = argv[2];
    bool nouns = false;
    bool dropNumerals = false;
    std::vector<List> nameLists, lists;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--nouns") {
            nouns = true;
        } else if (arg == "--drop-numerals") {
            dropNumerals = true;
        } else if (arg == "--names-in") {
            if (++i >= argc) return usage();
            nameLists.push_back(parseList(argv[i]));
        } else {
            lists.push_back(parseList(arg));
        }
    }
    if (lists.empty()) return usage();

    // A name is capitalised-only in every other language's list.
    std::vector<std::unordered_set<std::string>> names;
    for (const List& list : nameLists) {
        bool ok = false;
        names.push_back(capitalisedOnly(list, ok));
        if (!ok) {
            std::fprintf(stderr, "wordsetc: cannot read %s\n", list.path.c_str());
            return 1;
        }
    }
    auto namedEverywhere = [&](const std::string& word) {
        if (names.empty()) return false;
        for (const auto& known : names) {
            if (!known.contains(word)) return false;
        }
        return true;
    };
    // A name's genitive (Berlins, Annas) is a name too.
    auto isName = [&](const std::string& word) {
        return namedEverywhere(word) ||
               (word.size() > 1 && word.back() == 's' && namedEverywhere(word.substr(0, word.size() - 1)));
    };

    std::vector<std::u16string> words;
    std::size_t entries = 0;
    for (const List& list : lists) {
        const bool ok = forEachEntry(list, [&](const std::string& entry) {
            ++entries;
            auto tiles = contentgen::toTiles(*rule, entry);
            if (!tiles && nouns) {
                const std::string noun = uncapitalised(entry);
                if (!noun.empty() && !isName(noun)) tiles = contentgen::toTiles(*rule, noun);
            }
            if (!tiles) return;
            const auto letters = engine::utf8::decode(*tiles).value_or(U"");
            if (letters.size() < kShortestWord || letters.size() > kLongestWord) return;
            if (letters.find_first_of(kVowels) == std::u32string::npos) return;
            if (dropNumerals && isRomanNumeral(letters)) return;
            std::u16string word;
            for (const char32_t c : letters) word.push_back(static_cast<char16_t>(c));
            words.push_back(std::move(word));
        });
        if (!ok) {
            std::fprintf(stderr, "wordsetc: cannot read %s\n", list.path.c_str());
            return 1;
        }
    }

    std::string error;
    const auto bytes = WWordSet::encode(std::move(words), &error);
    if (!bytes) {
        std::fprintf(stderr, "wordsetc: %s: %s\n", std::string(rule->code).c_str(), error.c_str());
        return 1;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "wordsetc: cannot write %s\n", outPath.c_str());
        return 1;
    }
    const auto set = WWordSet::decode(bytes->data(), bytes->size());
    std::printf("wordsetc: %s: %zu entries read, %u words kept, %zu bytes\n", std::string(rule->code).c_str(), entries,
                set ? set->wordCount() : 0u, bytes->size());
    return 0;
}
