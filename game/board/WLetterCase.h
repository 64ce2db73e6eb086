#pragma once

// Case of the letters the nine game languages use, for matching typed keys against tiles.
namespace WLetterCase {

// The capital of a Latin (with the Latin-1 accents, œ and ÿ) or Cyrillic small letter; anything else
// comes back as it is.
char16_t toUpper(char16_t c);
bool sameLetter(char16_t a, char16_t b);
// The plain capital under an accented letter: what a keyboard without a letter a game language keeps apart
// types in its place (Ä, Å, Æ: A; Ö, Ø: O; Ü: U; Ç: C; Ñ: N; Й: И), and what a board that spells a word
// without its accents shows for a typed accented letter (é: E, ё: Е); else the letter's own capital.
char16_t plainLetter(char16_t c);

}  // namespace WLetterCase
