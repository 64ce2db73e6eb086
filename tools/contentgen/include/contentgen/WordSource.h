#pragma once
// The readable word sources, assets/words/<episode>/<lang>.txt:
//
//   # a comment
//   == level 1
//   word [decoys [pool]]
//
// Words are written in their correct spelling, lower case. "decoys" is the number of extra letters
// on the board; "pool" is the run of letters they are taken from (otherwise the language's
// alphabet). A line starting with "==" opens the next level; blank lines and comments are ignored.

#include <string>
#include <string_view>
#include <vector>

#include "contentgen/Catalog.h"

namespace contentgen {

struct SourceWord {
    std::string word;  // correct spelling, as written
    int decoys = 0;
    std::string pool;   // correct spelling of the pool letters; empty for the alphabet
    std::string tiles;  // the word on the tiles
    std::string poolTiles;
    int line = 0;
};

struct SourceLevel {
    int line = 0;  // the "==" line
    std::vector<SourceWord> words;
};

struct WordSource {
    std::vector<SourceLevel> levels;
    std::vector<std::string> errors;  // "file:line: message"
};

WordSource parseWordSource(std::string_view text, const LanguageRule& rule, const std::string& fileName);

// Decoy counts above this are refused: a board holds at most fourteen tiles in three rows.
constexpr int kMaxDecoys = 5;

}  // namespace contentgen
