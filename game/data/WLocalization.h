#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

// Reader of the game's key-value text files: episode facts, episode names and localization tables.
namespace WLocalization {

using Table = std::unordered_map<std::string, std::string>;
using Names = std::unordered_set<std::string>;

// The members of a JSON object whose values are strings. Text that does not parse, or whose root is not
// an object, gives an empty table; members of any other type are skipped; a repeated name keeps its last
// value. When source names the text's file, a text that is not empty and does not parse is logged with
// the file and the byte offset, and each member skipped with the file and its name. The names of the
// members skipped for their type go into notTexts when it is given.
Table parseLocalizateMap(const std::string& text, const std::string& source = {}, Names* notTexts = nullptr);

// The table of the file at an asset path. A missing file gives an empty table, logged only when the file
// is required; an unreadable, oversized or unparsable one gives an empty table and a log line. notTexts as
// for parseLocalizateMap.
Table loadLocalizateMap(const std::string& path, bool required = false, Names* notTexts = nullptr);

}  // namespace WLocalization
