#include "contentgen/Tiles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace contentgen {

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (extra > 0 && i + extra >= text.size()) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are not text we write.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

char32_t upperLetter(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
    if (c == 0xFF) return 0x178;                               // ÿ
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower; the block changes parity at Ĺ..ň and Ź..ž.
        const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x131) return U'I';  // dotless ı
        if (c == 0x138 || c == 0x149 || c == 0x17F || c == 0x130) return c;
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
        return lower <= 0x17F && upperLetter(lower) == c ? lower : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;  // Greek Α..Ω
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
    return c;
}

std::optional<std::string> typedToTiles(const LanguageRule& rule, std::string_view typed) {
    auto letters = decodeUtf8(typed);
    if (!letters) return std::nullopt;
    for (char32_t& c : *letters) c = lowerLetter(c);
    return toTiles(rule, encodeUtf8(*letters));
}

namespace {

bool isLetterOf(const std::u32string& letters, char32_t c) { return letters.find(c) != std::u32string::npos; }

}  // namespace

std::optional<std::string> firstForeignLetter(const LanguageRule& rule, std::string_view word) {
    const auto letters = decodeUtf8(rule.letters);
    const auto decoded = decodeUtf8(word);
    if (!decoded) return std::string(word.substr(0, 1));
    for (const char32_t c : *decoded) {
        if (!letters || !isLetterOf(*letters, c)) return encodeUtf8(std::u32string(1, c));
    }
    return std::nullopt;
}

std::optional<std::string> toTiles(const LanguageRule& rule, std::string_view word) {
    const auto letters = decodeUtf8(rule.letters);
    const auto decoded = decodeUtf8(word);
    if (!letters || !decoded || decoded->empty()) return std::nullopt;
    // Each fold decoded once per word, not once per letter: word sets turn millions of words into tiles.
    std::vector<std::pair<char32_t, std::u32string>> folds;
    for (const TileFold& fold : rule.folds) {
        const auto from = decodeUtf8(fold.from);
        if (from && from->size() == 1) folds.emplace_back((*from)[0], decodeUtf8(fold.to).value_or(U""));
    }
    std::u32string tiles;
    for (const char32_t c : *decoded) {
        if (!isLetterOf(*letters, c)) return std::nullopt;
        const auto fold = std::find_if(folds.begin(), folds.end(), [c](const auto& f) { return f.first == c; });
        if (fold == folds.end()) {
            tiles.push_back(upperLetter(c));
        } else {
            for (const char32_t f : fold->second) tiles.push_back(upperLetter(f));
        }
    }
    if (tiles.empty()) return std::nullopt;
    return encodeUtf8(tiles);
}

std::size_t tileCount(std::string_view tiles) {
    const auto decoded = decodeUtf8(tiles);
    return decoded ? decoded->size() : 0;
}

}  // namespace contentgen
