// contentgen's rules: the tile form of a word, the source format and the data.txt it writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "ContentFiles.h"
#include "contentgen/Catalog.h"
#include "contentgen/DataFile.h"
#include "contentgen/Tiles.h"
#include "contentgen/WordSource.h"
#include "engine/Utf8.h"

namespace {

const contentgen::LanguageRule& rule(std::string_view code) {
    const auto* found = contentgen::findShippedLanguage(code);
    if (!found) throw std::runtime_error("language not shipped");
    return *found;
}

TEST(TileRules, WordsBecomeTheirTiles) {
    const struct {
        const char* lang;
        const char* word;
        const char* tiles;  // nullptr: refused
    } cases[] = {
        {"en", "river", "RIVER"},
        {"ru", "ёж", "ЕЖ"},                       // no Ё tile
        {"ru", "съезд", "СЪЕЗД"},                 // hard sign is a letter of its own
        {"ru", "йод", "ЙОД"},                     // Й is not folded
        {"en", "River", nullptr},                 // sources are lower case
        {"en", "café", "CAFE"},                   // loans play their accents as plain letters
        {"en", "encyclopædia", "ENCYCLOPAEDIA"},  // Æ and Œ as two tiles
        {"en", "straße", nullptr},                // not an English letter
        {"en", "ёж", nullptr},
        {"ru", "tree", nullptr},
        {"ru", "ёлка ", nullptr},
        {"de", "straße", "STRASSE"},  // no ß tile: one tile longer
        {"de", "müsli", "MÜSLI"},     // umlauts are tiles of their own
        {"de", "café", nullptr},
        {"sv", "kafé", "KAFE"},  // no É tile
        {"sv", "blåbär", "BLÅBÄR"},
        {"sv", "bjørn", nullptr},  // Norwegian letter
        {"no", "blåbær", "BLÅBÆR"},
        {"no", "björn", nullptr},  // Swedish letter
        {"no", "fôr", "FOR"},      // accents that tell words apart
        {"no", "karrière", "KARRIERE"},
        {"it", "città", "CITTA"},  // no accented tiles
        {"it", "perché", "PERCHE"},
        {"fr", "forêt", "FORET"},
        {"fr", "garçon", "GARCON"},
        {"fr", "cœur", "COEUR"},  // Œ is typed as two letters
        {"fr", "niño", nullptr},
        {"es", "canción", "CANCION"},
        {"es", "pingüino", "PINGUINO"},
        {"es", "niño", "NIÑO"},  // Ñ is a letter of its own
        {"es", "maçã", nullptr},
        {"pt", "maçã", "MAÇA"},  // Ç is a letter of its own, the tilde is dropped
        {"pt", "avô", "AVO"},
        {"pt", "niño", nullptr},
        {"en", "", nullptr},
    };
    for (const auto& c : cases) {
        const auto tiles = contentgen::toTiles(rule(c.lang), c.word);
        if (c.tiles) {
            EXPECT_EQ(tiles.value_or("<refused>"), c.tiles) << c.lang << " " << c.word;
        } else {
            EXPECT_FALSE(tiles) << c.lang << " \"" << c.word << "\" gave " << *tiles;
        }
    }
}

// The languages still to come write accented letters; their upper case must be right before any
// of them ships.
TEST(TileRules, UpperCaseOfAccentedLetters) {
    const struct {
        char32_t lower, upper;
    } cases[] = {{U'é', U'É'}, {U'å', U'Å'}, {U'ø', U'Ø'}, {U'ñ', U'Ñ'}, {U'ç', U'Ç'}, {U'ÿ', U'Ÿ'}, {U'ą', U'Ą'},
                 {U'ł', U'Ł'}, {U'ž', U'Ž'}, {U'ő', U'Ő'}, {U'я', U'Я'}, {U'ё', U'Ё'}, {U'æ', U'Æ'}, {U'ä', U'Ä'},
                 {U'ö', U'Ö'}, {U'ü', U'Ü'}, {U'É', U'É'}, {U'÷', U'÷'}, {U'ß', U'ß'}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(contentgen::upperLetter(c.lower)), static_cast<std::uint32_t>(c.upper))
            << engine::utf8::encode(std::u32string(1, c.lower));
    }
}

// What a player types, in any case and with or without accents, as the tiles that spell it; lower case
// undoes upper case for the same letters.
TEST(TileRules, TypedWordsBecomeTheirTiles) {
    const struct {
        const char* lang;
        const char* typed;
        const char* tiles;  // nullptr: refused
    } cases[] = {
        {"en", "Ten", "TEN"},        {"fr", "ÉTÉ", "ETE"},       {"fr", "ete", "ETE"},   {"fr", "Œuf", "OEUF"},
        {"de", "Straße", "STRASSE"}, {"de", "BÄR", "BÄR"},       {"es", "NIÑO", "NIÑO"}, {"es", "nino", "NINO"},
        {"ru", "ЁЛКА", "ЕЛКА"},      {"no", "BLÅBÆR", "BLÅBÆR"}, {"pt", "MAÇÃ", "MAÇA"}, {"en", "Café", "CAFE"},
        {"en", "don't", nullptr},    {"ru", "ДОМ1", nullptr},
    };
    for (const auto& c : cases) {
        const auto tiles = contentgen::typedToTiles(rule(c.lang), c.typed);
        if (c.tiles) {
            EXPECT_EQ(tiles.value_or("<refused>"), c.tiles) << c.lang << " " << c.typed;
        } else {
            EXPECT_FALSE(tiles) << c.lang << " \"" << c.typed << "\" gave " << *tiles;
        }
    }
    for (char32_t c = 0; c < 0x500; ++c) {
        if (c == U'ı') continue;  // Turkish dotless i shares I with i
        const char32_t upper = contentgen::upperLetter(c);
        if (upper != c) {
            EXPECT_EQ(contentgen::lowerLetter(upper), c) << "U+" << std::hex << static_cast<std::uint32_t>(c);
        }
    }
}

TEST(WordSourceFormat, FaultsNameTheFileLineAndWord) {
    const struct {
        const char* text;
        int line;
        const char* fault;
    } cases[] = {
        {"river\n", 1, "before the first"},
        {"== level 1\nriver x\n", 2, "\"river\": decoy count \"x\""},
        {"== level 1\nriver 6\n", 2, "\"river\": decoy count \"6\""},
        {"== level 1\nriver 0 ab\n", 2, "\"river\": a pool without decoys"},
        {"== level 1\nriver 3 ab\n", 2, "\"river\": pool \"ab\" is shorter"},
        {"== level 1\nRiver\n", 2, "\"River\": \"R\" is not a lower-case letter"},
        {"== level 1\nriver 2 aß\n", 2, "pool letter \"ß\""},
        {"== level 1\nriver 2 ab c\n", 2, "more than word, decoys and pool"},
        {"== level 1\n# nothing yet\n== level 2\nriver\n", 1, "level has no words"},
    };
    for (const auto& c : cases) {
        const auto source = contentgen::parseWordSource(c.text, rule("en"), "w.txt");
        ASSERT_EQ(source.errors.size(), 1u) << c.text;
        EXPECT_NE(source.errors[0].find("w.txt:" + std::to_string(c.line) + ": "), std::string::npos)
            << source.errors[0];
        EXPECT_NE(source.errors[0].find(c.fault), std::string::npos) << source.errors[0];
    }
}

TEST(WordSourceFormat, ReadsLevelsCommentsAndPools) {
    const auto source = contentgen::parseWordSource(
        "# animals\r\n== level 1\r\n  ёж\r\nкот 1\r\n\r\n== level 2\r\nлиса 2 бкё  # no comment here\r\n", rule("ru"),
        "ru.txt");
    // A "#" after the word is not a comment: it is a fourth token and refused.
    ASSERT_EQ(source.errors.size(), 1u);
    EXPECT_NE(source.errors[0].find("ru.txt:7"), std::string::npos) << source.errors[0];

    const auto good = contentgen::parseWordSource("== 1\nёж\nкот 1\n== 2\nлиса 2 бкё\n", rule("ru"), "ru.txt");
    ASSERT_TRUE(good.errors.empty()) << good.errors[0];
    ASSERT_EQ(good.levels.size(), 2u);
    ASSERT_EQ(good.levels[0].words.size(), 2u);
    EXPECT_EQ(good.levels[0].words[0].word, "ёж");
    EXPECT_EQ(good.levels[0].words[0].tiles, "ЕЖ");
    EXPECT_EQ(good.levels[0].words[1].decoys, 1);
    EXPECT_EQ(good.levels[1].words[0].poolTiles, "БКЕ");
    EXPECT_EQ(good.levels[1].words[0].line, 5);
}

// What contentgen writes must read back, by the game's rules, as exactly the levels it was given.
TEST(DataFileWriter, WritesWhatTheGameReadsBack) {
    std::vector<contentgen::LanguageSection> sections;
    sections.push_back(
        {&rule("en"), contentgen::parseWordSource("== 1\nsun\nsky 1\n== 2\nriver 2 ab\n", rule("en"), "en.txt")});
    sections.push_back({&rule("ru"), contentgen::parseWordSource("== 1\nёж 1\n", rule("ru"), "ru.txt")});
    const std::string text = contentgen::writeDataFile(sections);
    EXPECT_EQ(text, "$en\r\nSUN\r\nSKY 1\r\n@@\r\nRIVER 2 AB\r\n@@\r\n$ru\r\nЕЖ 1\r\n@@\r\n");

    const content::DataFile data = content::readDataStrict(text, "data.txt");
    EXPECT_TRUE(data.errors.empty()) << data.errors[0];
    ASSERT_EQ(data.levels.at("en").size(), 2u);
    EXPECT_EQ(data.levels.at("en")[1].words[0].pool, "AB");
    EXPECT_EQ(data.levels.at("ru")[0].words[0].word, "ЕЖ");
}

}  // namespace
