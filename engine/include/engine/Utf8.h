#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 in and out, with one rule for bytes that are not UTF-8, shared by the fonts, the game's texts
// and the content tools. Decoding takes at each position the longest start of a well-formed sequence
// (Unicode's recommended practice, which browsers follow), and each piece that is not one is a bad unit:
// - a byte that cannot start a sequence (80..BF, C0, C1, F5..FF) is a bad unit of one byte;
// - a truncated sequence, a lead byte followed by fewer continuation bytes than it needs (at the end or
//   before another byte), is one bad unit of the lead and the continuations it has;
// - an overlong form (C0 AF, E0 80 AF, F0 80 80 AF), a surrogate (ED A0 80) and a code point beyond
//   U+10FFFF (F4 90 80 80) fail at their first wrong byte: a bad unit of the lead, then one per byte left.
// A bad unit decodes to U+FFFD where text must go on (decodeReplacing) and rejects the whole text where
// only well-formed text is taken (decode, toUtf16, isValid). Encoding writes U+FFFD for what is no
// code point (a surrogate, a value beyond U+10FFFF), so everything written is well-formed.
namespace engine::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// One unit read at a position: the code point (kReplacement when bad) and how many bytes it took (>= 1).
struct Unit {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

// The unit starting at text[at]; at must be below text.size().
inline Unit decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t extra = 0;
    char32_t cp = 0;
    // The second byte's range excludes overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacement, 1, false};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if (at + k >= text.size()) return {kReplacement, k, false};
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next < low || next > high) return {kReplacement, k, false};
        low = 0x80, high = 0xBF;
        cp = (cp << 6) | (next & 0x3F);
    }
    return {cp, extra + 1, true};
}

// Calls each(unit) for the units of the text in turn; with stopAtBad, stops at the first bad unit
// (which each does not see) and returns false.
template <class Each>
bool forEachUnit(std::string_view text, bool stopAtBad, Each&& each) {
    for (std::size_t i = 0; i < text.size();) {
        const Unit unit = decodeAt(text, i);
        if (stopAtBad && !unit.valid) return false;
        each(unit);
        i += unit.length;
    }
    return true;
}

// The code points of the text, each bad unit as U+FFFD.
inline std::u32string decodeReplacing(std::string_view text) {
    std::u32string out;
    forEachUnit(text, false, [&](const Unit& unit) { out.push_back(unit.codePoint); });
    return out;
}

// The code points of the text, or nothing when it holds a bad unit.
inline std::optional<std::u32string> decode(std::string_view text) {
    std::u32string out;
    if (!forEachUnit(text, true, [&](const Unit& unit) { out.push_back(unit.codePoint); })) return std::nullopt;
    return out;
}

inline bool isValid(std::string_view text) {
    return forEachUnit(text, true, [](const Unit&) {});
}

// Appends the code point's UTF-8 bytes.
inline void append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

inline std::string encode(std::u32string_view text) {
    std::string out;
    for (const char32_t cp : text) append(out, cp);
    return out;
}

// UTF-16 code units of the text (pairs beyond U+FFFF), or nothing when it holds a bad unit.
inline std::optional<std::u16string> toUtf16(std::string_view text) {
    std::u16string out;
    const bool valid = forEachUnit(text, true, [&](const Unit& unit) {
        if (unit.codePoint >= 0x10000) {
            const char32_t v = unit.codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(unit.codePoint));
        }
    });
    if (!valid) return std::nullopt;
    return out;
}

// UTF-8 of UTF-16 code units; a surrogate without its partner becomes U+FFFD.
inline std::string fromUtf16(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        append(out, cp);
    }
    return out;
}

}  // namespace engine::utf8
