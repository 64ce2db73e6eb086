// The strict data.txt reader the checks rely on: it must read what the game reads and flag what
// the game would take silently but wrongly.

#include <gtest/gtest.h>

#include "ContentFiles.h"

namespace {

TEST(StrictDataReader, ReadsLevelsPerLanguageAsTheGameDoes) {
    const content::DataFile data =
        content::readDataStrict("$en\r\nSUN\r\nSKY 2\r\n@@\r\nRIVER 3 ABC\r\n@ end\r\n$ru\r\nЛЕС x\r\n@@\r\n", "d.txt");
    EXPECT_EQ(data.errors.size(), 1u);  // the count "x", which the game would read as 0
    ASSERT_EQ(data.levels.at("en").size(), 2u);
    EXPECT_EQ(data.levels.at("en")[0].words[1].extraCount, 2);
    EXPECT_EQ(data.levels.at("en")[1].words[0].pool, "ABC");
    EXPECT_EQ(data.levels.at("en")[1].words[0].line, 5);
    EXPECT_EQ(data.levels.at("ru")[0].words[0].word, "ЛЕС");
}

TEST(StrictDataReader, FlagsWhatTheGameWouldMisread) {
    const struct {
        const char* text;
        int line;
        const char* fault;
    } cases[] = {
        {"$en\nSUN\r\n@@\r\n", 1, "CR LF"},
        {"$en\r\nSUN\r\n@@", 3, "no line break"},
        {"SUN\r\n$en\r\n@@\r\n", 1, "before any \"$\""},
        {"$en\r\nSUN\r\n@\r\n", 3, "alone is read as a word"},
        {"$en\r\nSUN\r\n$ru\r\n@@\r\n", 3, "while a level is open"},
        {"$en\r\nSUN\r\n", 2, "file ends inside a level"},
        {"$en\r\n@@\r\n", 2, "closer without words"},
        {"$en\r\nSUN  1\r\n@@\r\n", 2, "badly spaced"},
        {"$en\r\nSUN 1 AB C\r\n@@\r\n", 2, "ignored by the game"},
    };
    for (const auto& c : cases) {
        const content::DataFile data = content::readDataStrict(c.text, "d.txt");
        ASSERT_FALSE(data.errors.empty()) << c.text;
        EXPECT_NE(data.errors[0].find("d.txt:" + std::to_string(c.line) + ": "), std::string::npos) << data.errors[0];
        EXPECT_NE(data.errors[0].find(c.fault), std::string::npos) << data.errors[0];
    }
}

}  // namespace
