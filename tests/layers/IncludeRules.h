#pragma once

// The check of which part of the game may include which: the table is read from ARCHITECTURE.md, so the
// document and the check cannot drift apart.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace layers {

// One row of the table: the files it covers and the parts they may include besides their own.
struct Rule {
    // A folder ("core/") or a file or file stem below it ("launch/WGame.cpp", "services/WCallbacks").
    std::string part;
    std::vector<std::string> mayInclude;
    bool anyFolder = false;  // "every folder" in the second column
};

struct Table {
    std::vector<Rule> rules;
    std::vector<std::string> errors;  // rows that cannot be read
};

// The table under the heading "## Which folder may include which" of a Markdown text. The parts are the
// backticked names with a "/" in them; a row may cover several parts, each getting the same list.
Table readTable(const std::string& markdown);

// The row covering a path below game/ ("core/WUtils.cpp"): the longest part that is the path itself, a
// folder it is in, or its name up to a dot. Null when no row covers it.
const Rule* ruleOf(const Table& table, const std::string& path);

// Every include of one game file in another that the table forbids, as "game/<file>:<line>: ..." lines;
// also every file no row covers, every row that covers no file and every part named but not a row.
// files maps paths below game/ to their text.
std::vector<std::string> check(const Table& table, const std::map<std::string, std::string>& files);

// The sources below a game folder (.h, .cpp and .in templates), by path relative to it.
std::map<std::string, std::string> readSources(const std::filesystem::path& game);

}  // namespace layers
