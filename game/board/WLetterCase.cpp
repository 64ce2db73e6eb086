#include "board/WLetterCase.h"

#include <string_view>
#include <utility>

namespace WLetterCase {

char16_t toUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    // à … þ, except the division sign in the middle of them.
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return static_cast<char16_t>(c - 0x20);
    if (c == 0x00FF) return 0x0178;                                          // ÿ
    if (c == 0x0153) return 0x0152;                                          // œ
    if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);  // а … я
    if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);  // ѐ … џ, ё among them
    return c;
}

bool sameLetter(char16_t a, char16_t b) { return toUpper(a) == toUpper(b); }

char16_t plainLetter(char16_t c) {
    // Each accented capital the game languages write, under its plain letter.
    static constexpr std::pair<std::u16string_view, char16_t> kAccented[] = {
        {u"ÀÁÂÃÄÅÆ", u'A'}, {u"ÈÉÊË", u'E'}, {u"ÌÍÎÏ", u'I'}, {u"ÒÓÔÕÖØ", u'O'}, {u"ÙÚÛÜ", u'U'},
        {u"ÝŸ", u'Y'},      {u"Ç", u'C'},    {u"Ñ", u'N'},    {u"Й", u'И'},      {u"Ё", u'Е'},
    };
    const char16_t upper = toUpper(c);
    for (const auto& [accented, plain] : kAccented) {
        if (accented.find(upper) != std::u16string_view::npos) return plain;
    }
    return upper;
}

}  // namespace WLetterCase
