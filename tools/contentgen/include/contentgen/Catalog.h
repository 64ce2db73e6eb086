#pragma once
// What content the game ships: the episode folders, the language codes the game knows, and the
// languages whose words we ship with their tile rules. Adding a language means adding one row to
// shippedLanguages() in Catalog.cpp; the generator and the content checks follow that table.

#include <span>
#include <string_view>

namespace contentgen {

// A letter written differently on the tiles than in the word's correct spelling.
struct TileFold {
    std::string_view from;  // one lower-case letter, UTF-8
    std::string_view to;    // lower-case letters it becomes before upper-casing (may be empty)
};

struct LanguageRule {
    std::string_view code;        // "en"
    std::string_view dictionary;  // hunspell dictionary name, e.g. "en_US"
    std::string_view letters;     // the lower-case letters a word may be spelled with, UTF-8
    std::span<const TileFold> folds;
};

// The ten themed episodes in game order, then the time-attack list.
std::span<const std::string_view> episodeIds();
constexpr std::string_view kTimeAttackId = "time_attack";

// Every language code the game supports, in its table order; episode names exist for all of them.
std::span<const std::string_view> gameLanguages();

// The languages whose words and texts are shipped, in the order of the data.txt sections.
std::span<const LanguageRule> shippedLanguages();
const LanguageRule* findShippedLanguage(std::string_view code);

}  // namespace contentgen
