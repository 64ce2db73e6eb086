/*
 * Decides which dictionary entries count as words of a language and turns them into tile strings.
 * WordFilter::create reads the name lists, then the offensive words, then takes the kept words out
 * of those, so a finished filter only answers lookups. Each entry passes through wordTiles, which
 * applies the spelling, length, vowel and numeral rules; accept and isLeftOut then differ only in
 * how they use the left-out set. Both sides of that lookup are upper-case tiles held one UTF-16
 * unit each, so the list readers and wordTiles must keep producing the same form.
 */
#include "WordFilter.h"

#include "contentgen/Tiles.h"
#include "core/WJSONReader.h"
#include "engine/Utf8.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace wordset {
namespace {

// Compared code point by code point with finished tiles, so only capitals are listed.
constexpr std::u32string_view kVowels = U"AEIOUYÅÄÖÆØÜАЕИОУЫЭЮЯ";

// Latin-1's bytes are the first 256 code points.
std::string latin1ToUtf8(std::string_view line) {
    std::string out;
    // Without the cast, a platform with signed char would turn byte 0xE9 (é) into a negative value
    // and then a huge code point instead of U+00E9.
    for (const char ch : line) engine::utf8::append(out, static_cast<unsigned char>(ch));
    return out;
}

// The entry with its first letter lower-cased, when only that letter is a capital; else empty.
std::string uncapitalised(const std::string& entry) {
    auto letters = engine::utf8::decode(entry);
    // Text that is not valid UTF-8 and single letters also give the empty result, which callers
    // read as "not a capitalised word".
    if (!letters || letters->size() < 2) return {};
    const char32_t first = contentgen::lowerLetter((*letters)[0]);
    if (first == (*letters)[0]) return {};
    for (std::size_t i = 1; i < letters->size(); ++i) {
        // A second capital refuses the entry, so "Berlin" gives "berlin" but "USA" gives nothing.
        if (contentgen::lowerLetter((*letters)[i]) != (*letters)[i]) return {};
    }
    (*letters)[0] = first;
    return engine::utf8::encode(*letters);
}

// The lower-cased forms of the entries that a list holds capitalised but never in lower case.
std::unordered_set<std::string> capitalisedOnly(const WordList& list, bool& ok) {
    // Two sets are needed because the lower-case form may come before or after the capitalised
    // one. A list with both "Rose" and "rose" ends up without "rose"; one with only "Berlin" keeps
    // "berlin". Entries such as "USA" go into the first set unchanged.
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
    // The thousands row fills four of its ten cells; the rest are empty views, which the search
    // below never picks.
    static constexpr std::u32string_view kPlaces[4][10] = {
        {U"", U"M", U"MM", U"MMM"},
        {U"", U"C", U"CC", U"CCC", U"CD", U"D", U"DC", U"DCC", U"DCCC", U"CM"},
        {U"", U"X", U"XX", U"XXX", U"XL", U"L", U"LX", U"LXX", U"LXXX", U"XC"},
        {U"", U"I", U"II", U"III", U"IV", U"V", U"VI", U"VII", U"VIII", U"IX"},
    };
    // Longest match first at each place, so MCM is M + CM rather than M + C + M.
    std::u32string_view rest = tiles;
    // MCMXC loses M, then CM, then XC, and nothing remains, so it is a numeral. IIII loses III and
    // keeps an I, so it is not. A place with no match removes nothing, which is how MIX passes as
    // M + IX.
    for (const auto& place : kPlaces) {
        std::u32string_view best;
        for (const std::u32string_view digit : place) {
            if (digit.size() > best.size() && rest.starts_with(digit)) best = digit;
        }
        rest.remove_prefix(best.size());
    }
    // Empty tiles would also leave nothing over, hence the first test.
    return !tiles.empty() && rest.empty();
}

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

WordList parseWordList(std::string_view arg) {
    // 7 is the length of "latin1:".
    if (arg.starts_with("latin1:")) return {std::string(arg.substr(7)), true};
    return {std::string(arg), false};
}

bool forEachEntry(const WordList& list, const std::function<void(const std::string&)>& f) {
    std::ifstream in(list.path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // The cut is made on raw bytes before any conversion. That works for both encodings, since
        // these ASCII bytes never occur inside a multi-byte UTF-8 letter. A line that starts with
        // a space becomes empty and is skipped.
        line = line.substr(0, line.find_first_of("/\r\t "));
        if (line.empty()) continue;
        f(list.latin1 ? latin1ToUtf8(line) : line);
    }
    return true;
}

// An option whose value is missing still returns true, so callers have to test error after their
// loop as well as when this returns false.
bool parseFilterOption(int& i, int argc, char** argv, FilterOptions& options, std::string& error) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a file";
            return {};
        }
        // Leaves i on the value, and the caller's own loop increment then steps past it.
        return argv[++i];
    };
    if (arg == "--nouns") {
        options.nouns = true;
    } else if (arg == "--drop-numerals") {
        options.dropNumerals = true;
    } else if (arg == "--names-in") {
        // Repeats add up here, while a second --leave-out or --keep replaces the first.
        options.nameLists.push_back(parseWordList(value()));
    } else if (arg == "--leave-out") {
        options.leaveOut = value();
    } else if (arg == "--keep") {
        options.keep = value();
    } else {
        return false;
    }
    return true;
}

std::optional<WordFilter> WordFilter::create(const contentgen::LanguageRule& rule, const FilterOptions& options,
                                             std::string& error) {
    // The filter stores a pointer to rule, so rule must outlive it.
    WordFilter filter(rule);
    filter.mNouns = options.nouns;
    filter.mDropNumerals = options.dropNumerals;
    for (const WordList& list : options.nameLists) {
        bool ok = false;
        filter.mNames.push_back(capitalisedOnly(list, ok));
        if (!ok) {
            error = "cannot read " + list.path;
            return std::nullopt;
        }
    }
    if (!options.leaveOut.empty()) {
        auto offensive = readOffensiveWords(rule, options.leaveOut, error);
        if (!offensive) return std::nullopt;
        filter.mLeftOut = std::move(*offensive);
    }
    // Has to follow the leave-out step, because it erases from the set filled there. Without a
    // leave-out list the keep file is still read, and can still fail, but changes nothing.
    if (!options.keep.empty()) {
        const auto kept = readKeptWords(rule, options.keep, error);
        if (!kept) return std::nullopt;
        for (const std::u16string& word : *kept) filter.mLeftOut.erase(word);
    }
    return filter;
}

bool WordFilter::isName(const std::string& word) const {
    // A name is capitalised-only in every other language's list.
    auto namedEverywhere = [&](const std::string& w) {
        // With no lists the loop below would find no objection and call every noun a name.
        if (mNames.empty()) return false;
        for (const auto& known : mNames) {
            if (!known.contains(w)) return false;
        }
        return true;
    };
    // A name's genitive (Berlins, Annas) is a name too.
    return namedEverywhere(word) ||
           (word.size() > 1 && word.back() == 's' && namedEverywhere(word.substr(0, word.size() - 1)));
}

std::optional<std::u16string> WordFilter::wordTiles(const std::string& entry) const {
    // Tried as written first; only a refused entry gets the noun treatment. With nouns on, "Haus"
    // is retried as "haus" unless isName knows it.
    auto tiles = contentgen::toTiles(*mRule, entry);
    if (!tiles && mNouns) {
        const std::string noun = uncapitalised(entry);
        if (!noun.empty() && !isName(noun)) tiles = contentgen::toTiles(*mRule, noun);
    }
    if (!tiles) return std::nullopt;
    // Decoded so that length counts letters, not bytes: Ä is one tile but two bytes. A failed
    // decode becomes empty and falls to the length test.
    const auto letters = engine::utf8::decode(*tiles).value_or(U"");
    if (letters.size() < kShortestWord || letters.size() > kLongestWord) return std::nullopt;
    if (letters.find_first_of(kVowels) == std::u32string::npos) return std::nullopt;
    if (mDropNumerals && isRomanNumeral(letters)) return std::nullopt;
    std::u16string word;
    for (const char32_t c : letters) word.push_back(static_cast<char16_t>(c));
    return word;
}

std::optional<std::u16string> WordFilter::accept(const std::string& entry) const {
    auto word = wordTiles(entry);
    if (word && mLeftOut.contains(*word)) return std::nullopt;
    return word;
}

// Tells apart the two reasons accept gives nullopt: true means only the leave-out list stood in
// the way, false covers accepted words and entries that break another rule.
bool WordFilter::isLeftOut(const std::string& entry) const {
    const auto word = wordTiles(entry);
    return word && mLeftOut.contains(*word);
}

std::optional<std::unordered_set<std::u16string>> readOffensiveWords(const contentgen::LanguageRule& rule,
                                                                     const std::string& path, std::string& error) {
    const auto text = readText(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    rapidjson::Document document;
    std::string why;
    if (!WJSONReader::parse(document, *text, &why) || !document.IsArray()) {
        // The parser's reason is used if there is one; valid JSON of another kind, such as an
        // object, gets the fixed text.
        error = path + ": " + (why.empty() ? "not a JSON array" : why);
        return std::nullopt;
    }
    std::unordered_set<std::u16string> words;
    for (const auto& item : document.GetArray()) {
        if (!item.IsString()) {
            error = path + ": an entry is not a string";
            return std::nullopt;
        }
        const std::string entry(item.GetString(), item.GetStringLength());
        if (entry.find(' ') != std::string::npos) continue;
        // The lists capitalise some entries (Spanish "Culo"): they are typed in any case.
        const auto tiles = contentgen::typedToTiles(rule, entry);
        // Length and vowels are not checked here, so the set, and with it leftOutCount, may hold
        // words that wordTiles would never produce.
        if (tiles) words.insert(toTileUnits(*tiles));
    }
    return words;
}

std::optional<std::unordered_set<std::u16string>> readKeptWords(const contentgen::LanguageRule& rule,
                                                                const std::string& path, std::string& error) {
    const auto text = readText(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::unordered_set<std::u16string> words;
    std::istringstream lines(*text);
    std::string line;
    // The count rises on skipped lines too, so the number in an error message matches the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Only the first two fields are read, so a note after the word needs no "#". Blank lines,
        // pure comments and other languages' lines fail the test below and are passed over.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string lang, word;
        if (!(fields >> lang >> word) || lang != rule.code) continue;
        const auto tiles = contentgen::toTiles(rule, word);
        // Unlike the offensive list, a word that cannot be spelled stops the read, since skipping
        // it would silently leave that word out of the set.
        if (!tiles) {
            std::ostringstream message;
            message << path << ':' << number << ": \"" << word << "\" is not spelled with the letters of " << lang;
            error = message.str();
            return std::nullopt;
        }
        words.insert(toTileUnits(*tiles));
    }
    return words;
}

// Text that is not valid UTF-8 gives an empty string, not an error.
std::u16string toTileUnits(std::string_view utf8Tiles) {
    std::u16string out;
    for (const char32_t c : engine::utf8::decode(utf8Tiles).value_or(U"")) out.push_back(static_cast<char16_t>(c));
    return out;
}

}  // namespace wordset
