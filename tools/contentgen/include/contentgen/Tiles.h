#pragma once
// Turning a word's correct spelling into the letters on its tiles.

#include <optional>
#include <string>
#include <string_view>

#include "contentgen/Catalog.h"

namespace contentgen {

// Upper case of one letter for the scripts our languages use (Latin, Latin-1, Latin Extended-A,
// Greek, Cyrillic); other code points come back unchanged.
char32_t upperLetter(char32_t c);
// Lower case of one letter for the same scripts: the inverse of upperLetter.
char32_t lowerLetter(char32_t c);

// The tile form of a lower-case word: every letter must be one of the language's letters; folds
// apply first, then each letter is upper-cased. nullopt names no letter; use firstForeignLetter.
std::optional<std::string> toTiles(const LanguageRule& rule, std::string_view word);

// The tile form of a word typed in any case: lower-cased letter by letter, then as toTiles.
std::optional<std::string> typedToTiles(const LanguageRule& rule, std::string_view typed);

// The first character of word that is not one of the language's letters, or nullopt.
std::optional<std::string> firstForeignLetter(const LanguageRule& rule, std::string_view word);

// Number of tiles a tile-form word occupies (one per code point; all our letters are single
// UTF-16 units).
std::size_t tileCount(std::string_view tiles);

}  // namespace contentgen
