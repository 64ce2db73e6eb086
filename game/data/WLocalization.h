#pragma once

#include <string>
#include <unordered_map>

// Reader of the game's key-value text files: episode facts, episode names and localization tables.
namespace WLocalization {

// The members of a JSON object whose values are strings. Text that does not parse, or whose root is not
// an object, gives an empty table; members of any other type are skipped; a repeated name keeps its last
// value.
std::unordered_map<std::string, std::string> parseLocalizateMap(const std::string& text);

}  // namespace WLocalization
