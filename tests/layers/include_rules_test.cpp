// Which part of the game may include which: the real tree against ARCHITECTURE.md's table, and the check
// itself on small trees.
#include "IncludeRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A table in the document's form: a bottom, a layer above it with a file row of its own, a top.
const std::string kTable = R"(# Doc

## Which folder may include which

| Files | May include |
|---|---|
| `low/` | nothing else |
| `mid/` | `low/` |
| `mid/WHigh` (above the rest of its folder) | `low/`, `mid/`, `top/` |
| `top/` | `low/`, `mid/` |
| `root/WRoot.cpp` (the composition root) | every folder |
| `root/` | `low/` |

## Next
| `ignored/` | `low/` |
)";

}  // namespace

// Both paths are string literals joined to ORVELLO_SOURCE_DIR at compile time, so the result does
// not depend on the working directory.
TEST(IncludeRulesTest, TheGameFollowsTheTableOfArchitectureMd) {
    std::ifstream doc(ORVELLO_SOURCE_DIR "/ARCHITECTURE.md");
    ASSERT_TRUE(doc) << "ARCHITECTURE.md not found";
    const layers::Table table = layers::readTable(std::string(std::istreambuf_iterator<char>(doc), {}));
    const auto files = layers::readSources(ORVELLO_SOURCE_DIR "/game");
    // With hardly any files, check would list row after row as covering nothing; this floor names
    // the real cause first.
    ASSERT_GT(files.size(), 50u) << "the game's sources were not found";
    const std::vector<std::string> errors = layers::check(table, files);
    EXPECT_TRUE(errors.empty()) << join(errors);
}

// Each case changes one file of a tree that passes and expects exactly one error, so a missed
// break and a surplus complaint both fail.
TEST(IncludeRulesTest, EachBreakIsNamedWithItsFileAndLine) {
    const layers::Table table = layers::readTable(kTable);
    ASSERT_TRUE(table.errors.empty()) << join(table.errors);
    // Every row of kTable covers a file here, or the unused-row check would speak up. The engine
    // include is skipped because no file lies under engine/, and "mid/B.h" is accepted although
    // only mid/B.cpp exists, since rules go by path.
    const std::map<std::string, std::string> base = {
        {"low/A.h", "#pragma once\n"},
        {"mid/B.cpp", "#include \"low/A.h\"\n#include \"engine/Node.h\"\n#include <string>\n"},
        {"mid/WHigh.cpp", "#include \"top/C.h\"\n"},
        {"top/C.h", "#include \"mid/B.h\"\n"},
        {"root/WRoot.cpp", "#include \"top/C.h\"\n"},
        {"root/D.cpp", "#include \"low/A.h\"\n"},
    };
    ASSERT_TRUE(layers::check(table, base).empty()) << join(layers::check(table, base));

    // clang-format off
    struct Case { const char* what; std::string path; const char* text; std::string expected; };
    // A null text removes the file from the tree; any other text replaces the file or adds it. The
    // first case puts its include on the third line, after a blank one and with spaces around the
    // "#", to test the line count and the pattern together.
    const Case cases[] = {
        {"an upward include", "low/A.h", "#pragma once\n\n  #  include \"mid/B.h\"\n",
         "game/low/A.h:3: #include \"mid/B.h\": low/ may not include mid/"},
        {"a file row does not widen its folder", "mid/B.cpp", "#include \"top/C.h\"\n",
         "game/mid/B.cpp:1: #include \"top/C.h\": mid/ may not include top/"},
        {"the folder row stays under a file row", "mid/WHigh.cpp", "#include \"root/D.h\"\n",
         "game/mid/WHigh.cpp:1: #include \"root/D.h\": mid/WHigh may not include root/"},
        {"only the root file is free in its folder", "root/D.cpp", "#include \"top/C.h\"\n",
         "game/root/D.cpp:1: #include \"top/C.h\": root/ may not include top/"},
        {"a file no row covers", "odd/E.cpp", "\n", "game/odd/E.cpp: no row of the table in ARCHITECTURE.md covers it"},
        {"a row with no file left", "root/WRoot.cpp", nullptr,
         "ARCHITECTURE.md: the row root/WRoot.cpp covers no file of game/"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy, so no case sees the change of the one before.
        auto files = base;
        if (c.text == nullptr)
            files.erase(c.path);
        else
            files[c.path] = c.text;
        const std::vector<std::string> errors = layers::check(table, files);
        ASSERT_EQ(errors.size(), 1u) << join(errors);
        EXPECT_EQ(errors[0], c.expected);
    }
}

// The first text lacks the heading. The second has a good row for low/ but lets it include gone/,
// which is no row. In the third, "low" has neither backticks nor a slash, so the row names no part
// and the table stays empty.
TEST(IncludeRulesTest, ATableThatCannotBeReadFailsTheCheck) {
    const std::map<std::string, std::string> files = {{"low/A.h", ""}};
    const std::string cases[] = {
        "# No such section\n",
        "## Which folder may include which\n\n| Files | May include |\n|---|---|\n| `low/` | `gone/` |\n",
        "## Which folder may include which\n\n| Files | May include |\n|---|---|\n| low | nothing |\n",
    };
    // The read errors travel inside the Table, so calling check alone is enough to see them.
    for (const std::string& doc : cases) {
        SCOPED_TRACE(doc);
        EXPECT_FALSE(layers::check(layers::readTable(doc), files).empty());
    }
}
