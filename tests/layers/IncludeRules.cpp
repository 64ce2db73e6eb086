/*
 * Turns a Markdown table into include rules and holds source text against them. readTable collects
 * rules and reading errors in one Table; check begins with those errors, then tests the rows
 * against each other and the files, and last the quoted includes against the rows. ruleOf picks
 * the row for the including file and for the included one, and the address of that row in the
 * table serves as its identity. readSources is the one step that touches the disk, so check works
 * just as well on a map built by hand.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

namespace layers {

namespace {

const char* const kHeading = "## Which folder may include which";

// The backticked names of a table cell that name parts (they hold a "/").
std::vector<std::string> partsIn(const std::string& cell) {
    std::vector<std::string> parts;
    static const std::regex tick("`([^`]*)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), tick); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (name.find('/') != std::string::npos) parts.push_back(name);
    }
    return parts;
}

// Drops everything up to the first bar, so cell 0 is the first column, and getline adds no empty
// cell after a closing bar: "| `low/` | nothing |" gives two cells. A lone "|" gives none, which
// is why readTable tests for an empty list before it takes cell 0.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line.substr(line.find('|') + 1));
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    return cells;
}

// After a matching prefix the part must end at a boundary: "mid/WHigh" covers "mid/WHigh.cpp" but
// not "mid/WHighest.cpp". The character at part.size() exists, because a path shorter than the
// part has already failed the comparison and an equal one has returned true.
bool covers(const std::string& part, const std::string& path) {
    if (path.compare(0, part.size(), part) != 0) return false;
    return path.size() == part.size() || part.back() == '/' || path[part.size()] == '.';
}

}  // namespace

Table readTable(const std::string& markdown) {
    Table table;
    std::istringstream in(markdown);
    std::string line;
    bool inSection = false;
    int row = 0;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            // The whole line must equal the heading, and any other "## " line ends the section. A
            // "### " line does neither.
            inSection = line == kHeading;
            continue;
        }
        if (!inSection || line.rfind('|', 0) != 0) continue;
        // The header and the line under it.
        if (++row <= 2) continue;
        const std::vector<std::string> cells = cellsOf(line);
        const std::vector<std::string> parts = cells.empty() ? std::vector<std::string>() : partsIn(cells[0]);
        if (cells.size() < 2 || parts.empty()) {
            table.errors.push_back("ARCHITECTURE.md: a row of the table names no part: " + line);
            continue;
        }
        for (const std::string& part : parts) {
            // A cell without backticked parts, such as "nothing else", gives an empty list, which
            // leaves a file only the includes within its own row.
            Rule rule{part, partsIn(cells[1]), cells[1].find("every folder") != std::string::npos};
            table.rules.push_back(rule);
        }
    }
    // Without this error a renamed heading would leave a table that complains about nothing on an
    // empty set of files.
    if (table.rules.empty())
        table.errors.push_back(std::string("ARCHITECTURE.md: no table under \"") + kHeading + "\"");
    return table;
}

// For "mid/WHigh.cpp" both "mid/" and "mid/WHigh" match, and the longer one wins whatever the
// order of the rows. Between equal parts the first stays, so check reports a repeated row as
// covering no file. The result points into table.rules and lives only as long as that vector is
// unchanged.
const Rule* ruleOf(const Table& table, const std::string& path) {
    const Rule* best = nullptr;
    for (const Rule& rule : table.rules) {
        if (covers(rule.part, path) && (best == nullptr || rule.part.size() > best->part.size())) best = &rule;
    }
    return best;
}

std::vector<std::string> check(const Table& table, const std::map<std::string, std::string>& files) {
    std::vector<std::string> errors = table.errors;
    std::set<std::string> folders;
    // The first folder with its slash, "low/A.h" giving "low/", in the same form as the second
    // group of the include pattern below.
    for (const auto& [path, text] : files) folders.insert(path.substr(0, path.find('/') + 1));

    std::set<std::string> rows;
    for (const Rule& rule : table.rules) rows.insert(rule.part);
    for (const Rule& rule : table.rules) {
        for (const std::string& named : rule.mayInclude) {
            if (!rows.count(named))
                errors.push_back("ARCHITECTURE.md: " + rule.part + " may include " + named +
                                 ", which is no row of the table");
        }
        // Compares addresses, so a folder row whose files all belong to longer rows counts as
        // unused.
        const bool used = std::any_of(files.begin(), files.end(),
                                      [&](const auto& file) { return ruleOf(table, file.first) == &rule; });
        if (!used) errors.push_back("ARCHITECTURE.md: the row " + rule.part + " covers no file of game/");
    }

    // Group 1 is the whole target and group 2 its first folder, so a name without a folder does
    // not match. The backslash before the last quote keeps the raw string from ending there, since
    // a bracket followed directly by a quote would close it.
    static const std::regex include(R"(^\s*#\s*include\s*"(([^/"]+/)[^"]*)\")");
    for (const auto& [path, text] : files) {
        const Rule* from = ruleOf(table, path);
        if (from == nullptr) {
            errors.push_back("game/" + path + ": no row of the table in ARCHITECTURE.md covers it");
            continue;
        }
        std::istringstream in(text);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            // Only includes of other game files count; the engine's and the system's are below everything.
            if (!std::regex_search(line, m, include) || !folders.count(m[2])) continue;
            const std::string target = m[1];
            // The target is judged by its path alone and need not be among the files.
            const Rule* to = ruleOf(table, target);
            const std::string where = "game/" + path + ":" + std::to_string(number) + ": #include \"" + target + "\"";
            if (to == nullptr) {
                errors.push_back(where + ": no row of the table covers it");
                continue;
            }
            if (to == from || from->anyFolder) continue;
            const auto& allowed = from->mayInclude;
            // Only the exact name of the target's row counts: a list with "mid/" does not allow a
            // file that the row "mid/WHigh" covers, not even for other files of mid/.
            if (std::find(allowed.begin(), allowed.end(), to->part) == allowed.end())
                errors.push_back(where + ": " + from->part + " may not include " + to->part);
        }
    }
    return errors;
}

std::map<std::string, std::string> readSources(const std::filesystem::path& game) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
        // generic_string gives forward slashes on every platform, which the matching of parts
        // relies on.
        const std::string path = fs::relative(entry.path(), game).generic_string();
        if (path.find('/') == std::string::npos) continue;  // the build file at the top is no part
        std::ifstream in(entry.path(), std::ios::binary);
        files[path] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

}  // namespace layers
