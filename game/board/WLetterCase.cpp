#include "board/WLetterCase.h"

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
    switch (const char16_t upper = toUpper(c)) {
        case u'À':
        case u'Á':
        case u'Â':
        case u'Ã':
        case u'Ä':
        case u'Å':
        case u'Æ': return u'A';
        case u'È':
        case u'É':
        case u'Ê':
        case u'Ë': return u'E';
        case u'Ì':
        case u'Í':
        case u'Î':
        case u'Ï': return u'I';
        case u'Ò':
        case u'Ó':
        case u'Ô':
        case u'Õ':
        case u'Ö':
        case u'Ø': return u'O';
        case u'Ù':
        case u'Ú':
        case u'Û':
        case u'Ü': return u'U';
        case u'Ý':
        case u'Ÿ': return u'Y';
        case u'Ç': return u'C';
        case u'Ñ': return u'N';
        case u'Й': return u'И';
        case u'Ё': return u'Е';
        default: return upper;
    }
}

}  // namespace WLetterCase
