/*
 * Turns words into the upper-case letters shown on tiles, and names the letter that rules a word
 * out. Text is decoded from UTF-8 to code points, checked against the language's letters, folded,
 * upper-cased and encoded again. Typed input is lower-cased first and then takes the same path.
 * Nothing is kept between calls.
 */
#include "contentgen/Tiles.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace contentgen {

char32_t upperLetter(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
    if (c == 0xFF) return 0x178;                               // ÿ
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower; the block changes parity at Ĺ..ň and Ź..ž.
        const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x131) return U'I';  // dotless ı
        if (c == 0x138 || c == 0x149 || c == 0x17F || c == 0x130) return c;
        // In most of the block the odd code is the lower-case one, so ā (0x101) gives Ā (0x100);
        // in the two shifted runs it is the even one, so ź (0x17A) gives Ź (0x179).
        if (evenLower ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
        return c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;  // Greek α..ω, final ς kept
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;                // ѐ..џ
    return c;
}

char32_t lowerLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À..Þ, not ×
    if (c == 0x178) return 0xFF;                               // Ÿ
    if (c >= 0x100 && c <= 0x17F) {
        const char32_t lower = c + 1;
        // Asking upperLetter keeps the parity rules in one place. A code that is already lower
        // case, or has no partner, fails the test and stays: İ (0x130) does, as 0x131 maps to I.
        return lower <= 0x17F && upperLetter(lower) == c ? lower : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;  // Greek Α..Ω
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
    return c;
}

std::optional<std::string> typedToTiles(const LanguageRule& rule, std::string_view typed) {
    auto letters = engine::utf8::decode(typed);
    if (!letters) return std::nullopt;
    // The rule's letters and folds are lower case, so a capital left here would be refused by
    // toTiles.
    for (char32_t& c : *letters) c = lowerLetter(c);
    return toTiles(rule, engine::utf8::encode(*letters));
}

namespace {

bool isLetterOf(const std::u32string& letters, char32_t c) { return letters.find(c) != std::u32string::npos; }

}  // namespace

std::optional<std::string> firstForeignLetter(const LanguageRule& rule, std::string_view word) {
    const auto letters = engine::utf8::decode(rule.letters);
    const auto decoded = engine::utf8::decode(word);
    // Undecodable input has no character to name, so its first byte is returned as it stands.
    if (!decoded) return std::string(word.substr(0, 1));
    for (const char32_t c : *decoded) {
        if (!letters || !isLetterOf(*letters, c)) return engine::utf8::encode(std::u32string(1, c));
    }
    return std::nullopt;
}

std::optional<std::string> toTiles(const LanguageRule& rule, std::string_view word) {
    const auto letters = engine::utf8::decode(rule.letters);
    const auto decoded = engine::utf8::decode(word);
    if (!letters || !decoded || decoded->empty()) return std::nullopt;
    // Each fold decoded once per word, not once per letter: word sets turn millions of words into tiles.
    std::vector<std::pair<char32_t, std::u32string>> folds;
    for (const TileFold& fold : rule.folds) {
        const auto from = engine::utf8::decode(fold.from);
        if (from && from->size() == 1) folds.emplace_back((*from)[0], engine::utf8::decode(fold.to).value_or(U""));
    }
    std::u32string tiles;
    for (const char32_t c : *decoded) {
        // Checked before folding, so a fold applies only if its source letter is also in the
        // rule's letters.
        if (!isLetterOf(*letters, c)) return std::nullopt;
        const auto fold = std::find_if(folds.begin(), folds.end(), [c](const auto& f) { return f.first == c; });
        if (fold == folds.end()) {
            tiles.push_back(upperLetter(c));
        } else {
            // One letter may give several tiles or none: German "straße" becomes STRASSE, six
            // letters on seven tiles.
            for (const char32_t f : fold->second) tiles.push_back(upperLetter(f));
        }
    }
    if (tiles.empty()) return std::nullopt;
    return engine::utf8::encode(tiles);
}

std::size_t tileCount(std::string_view tiles) {
    const auto decoded = engine::utf8::decode(tiles);
    // Counts code points, not bytes; undecodable text counts as 0.
    return decoded ? decoded->size() : 0;
}

}  // namespace contentgen
