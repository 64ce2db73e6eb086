// wordsetc: which entries of a dictionary's list become words of the set, and in which tiles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/WWordSet.h"

namespace fs = std::filesystem;

namespace {

class WordSetBuilder : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time out of each other's directory.
    WordSetBuilder() : mDir(fs::temp_directory_path() / ("orvello-wordsetc-" + std::to_string(::getpid()))) {
        fs::create_directories(mDir);
    }
    ~WordSetBuilder() override {
        std::error_code error;
        // The error_code overload is used because an exception leaving a destructor would end the
        // whole test program.
        fs::remove_all(mDir, error);
    }

    std::string writeList(const std::string& name, const std::vector<std::string>& lines) {
        const fs::path path = mDir / name;
        // Opening truncates, so a loop can reuse one name without keeping lines of the previous
        // case.
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << "\n";
        return path.string();
    }

    // Runs wordsetc with args after LANG OUT; the exit status.
    int run(const std::string& lang, const std::string& args) {
        return runTool(std::string("'") + ORVELLO_WORDSETC + "' " + lang + " '" + out() + "' " + args);
    }
    // Runs a tool's command line, under the build's emulator where it has one; the exit status.
    int runTool(const std::string& command) {
        const std::string line = std::string(ORVELLO_TOOL_LAUNCHER) + " " + command;
        const int status = std::system((line + " > '" + (mDir / "log").string() + "' 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string bytes() const {
        std::ifstream in(out(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::optional<WWordSet> built() {
        std::ifstream in(out(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto set = WWordSet::decode(bytes.data(), bytes.size(), &error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded and the empty result still goes back.
        EXPECT_TRUE(set) << error;
        return set;
    }

    std::string log() {
        std::ifstream in(mDir / "log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string out() const { return (mDir / "set.words").string(); }

    fs::path mDir;
};

TEST_F(WordSetBuilder, KeepsLowerCaseWordsOfTheBoardsLengthsInTheirTiles) {
    const struct {
        const char* lang;
        std::vector<std::string> entries;
        std::vector<const char*> kept;     // tile forms in the set
        std::vector<const char*> dropped;  // tile forms that must not be
    } cases[] = {
        {"en",
         {"ten", "act", "Paris", "NASA", "mph", "don't", "e-mail", "ox", "antidisestablishment", "rhythms"},
         {"TEN", "ACT", "RHYTHMS"},
         {"PARIS", "NASA", "MPH", "DONT", "DON'T", "EMAIL", "OX", "ANTIDISESTABLISHMENT"}},
        {"ru", {"ёлка", "котами", "Москва", "млн", "ёж"}, {"ЕЛКА", "КОТАМИ"}, {"ЁЛКА", "МОСКВА", "МЛН", "ЕЖ"}},
        {"fr", {"été", "cœur", "forêt"}, {"ETE", "COEUR", "FORET"}, {"ÉTÉ"}},
        {"es", {"año", "pingüino"}, {"AÑO", "PINGUINO"}, {"ANO"}},
        // English loans keep their accents in the lists and lose them on the tiles
        {"en", {"café", "naïve", "piñata", "encyclopædia"}, {"CAFE", "NAIVE", "PINATA", "ENCYCLOPAEDIA"}, {"CAFÉ"}},
        {"de", {"straße", "müde"}, {"STRASSE", "MÜDE"}, {"STRAßE", "MUDE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        ASSERT_EQ(run(c.lang, "'" + writeList("list.txt", c.entries) + "'"), 0) << log();
        const auto set = built();
        ASSERT_TRUE(set);
        EXPECT_EQ(set->wordCount(), c.kept.size());
        for (const char* word : c.kept) EXPECT_TRUE(set->contains(std::string_view(word))) << word;
        for (const char* word : c.dropped) EXPECT_FALSE(set->contains(std::string_view(word))) << word;
    }
}

// German capitalises nouns: a capitalised entry is a noun unless every other list knows it only capitalised.
TEST_F(WordSetBuilder, GermanNounsCountAndNamesDoNot) {
    // "Berlins" and "Tors" stand in neither northern list, so each must follow its base form: one
    // goes with Berlin, the other stays with Tor.
    const std::string german = writeList("de.txt", {"Bär", "Berlin", "Berlins", "Anna", "Tor", "Tors", "ABC", "gehen"});
    // Latin-1 lists, as Debian ships the Swedish and Norwegian ones: "Tor" is a word up north.
    const std::string swedish = writeList("sv.txt", {"Berlin", "Anna", "tor", "bj\xf6rn"});
    // Tor is only capitalised here, so the lower-case Swedish entry alone must be enough to keep
    // it.
    const std::string norwegian = writeList("no.txt", {"Berlin", "Anna", "Tor"});
    ASSERT_EQ(
        run("de", "--nouns --names-in 'latin1:" + swedish + "' --names-in 'latin1:" + norwegian + "' '" + german + "'"),
        0)
        << log();
    const auto set = built();
    ASSERT_TRUE(set);
    for (const char* word : {"BÄR", "TOR", "TORS", "GEHEN"}) EXPECT_TRUE(set->contains(std::string_view(word))) << word;
    for (const char* word : {"BERLIN", "BERLINS", "ANNA", "ABC"})
        EXPECT_FALSE(set->contains(std::string_view(word))) << word;

    // Latin-1 is read as such.
    ASSERT_EQ(run("sv", "'latin1:" + swedish + "'"), 0) << log();
    // The byte F6 is ö in Latin-1 but no valid UTF-8 in this place.
    EXPECT_TRUE(built()->contains(std::string_view("BJÖRN")));
}

// Italian's dictionary derives Roman numerals; words spelled with the same letters stay.
TEST_F(WordSetBuilder, RomanNumeralsCanBeDropped) {
    const std::string list = writeList("it.txt", {"mcmxc", "xiv", "cdxliv", "mix", "dici", "civil", "vivi"});
    ASSERT_EQ(run("it", "--drop-numerals '" + list + "'"), 0) << log();
    const auto set = built();
    ASSERT_TRUE(set);
    for (const char* word : {"DICI", "CIVIL", "VIVI"}) EXPECT_TRUE(set->contains(std::string_view(word))) << word;
    for (const char* word : {"MCMXC", "XIV", "CDXLIV", "MIX"})
        EXPECT_FALSE(set->contains(std::string_view(word))) << word;
    ASSERT_EQ(run("it", "'" + list + "'"), 0) << log();
    EXPECT_TRUE(built()->contains(std::string_view("XIV"))) << "only when asked";
}

// An offensive list's one-word entries are left out in any case and with any accents; its phrases take
// none of their words with them, a transliteration matches nothing, and the keep file brings words back.
TEST_F(WordSetBuilder, OffensiveWordsAreLeftOutButKeptOnesStay) {
    const std::string list = writeList("es.txt", {"mierda", "cabron", "culo", "asno", "hijo", "puta", "martillo"});
    const std::string offensive = writeList(
        "es.json", {R"(["Mierda", "Cabrón", "culo", "asno", "hijo de puta", "pendejo", "martillo", "mi3rda"])"});
    const std::string kept = writeList("kept.txt", {"# LANG WORD meaning", "es martillo  a hammer", "en asno"});
    ASSERT_EQ(run("es", "--leave-out '" + offensive + "' --keep '" + kept + "' '" + list + "'"), 0) << log();
    const auto set = built();
    ASSERT_TRUE(set);
    for (const char* word : {"HIJO", "PUTA", "MARTILLO"}) EXPECT_TRUE(set->contains(std::string_view(word))) << word;
    for (const char* word : {"MIERDA", "CABRON", "CULO", "ASNO"})
        EXPECT_FALSE(set->contains(std::string_view(word))) << word;
    EXPECT_NE(log().find("4 offensive entries left out"), std::string::npos) << log();

    // A kept word must be one of the language's words; a list must be an array of strings.
    ASSERT_EQ(
        run("es", "--leave-out '" + offensive + "' --keep '" + writeList("bad.txt", {"es ma11o"}) + "' '" + list + "'"),
        1);
    EXPECT_NE(log().find("bad.txt:1: \"ma11o\" is not spelled with the letters of es"), std::string::npos) << log();
    ASSERT_EQ(run("es", "--leave-out '" + writeList("bad.json", {R"({"culo": 1})"}) + "' '" + list + "'"), 1);
    EXPECT_NE(log().find("not a JSON array"), std::string::npos) << log();
}

// The file is a function of the words alone: their order, repeats and a leave-out list that holds none
// of them change no byte, so a set whose sources did not change stays the same file.
TEST_F(WordSetBuilder, TheSameWordsGiveTheSameBytes) {
    ASSERT_EQ(run("en", "'" + writeList("a.txt", {"ten", "act", "cat", "tens"}) + "'"), 0) << log();
    const std::string first = bytes();
    ASSERT_FALSE(first.empty());
    const std::string reordered = writeList("b.txt", {"tens", "cat", "ten", "act", "cat"});
    const std::string unrelated = writeList("o.json", {R"(["dog", "hot dog"])"});
    ASSERT_EQ(run("en", "--leave-out '" + unrelated + "' '" + reordered + "'"), 0) << log();
    EXPECT_EQ(bytes(), first);
}

// wordscan deals each word of the sources onto boards and counts those where a listed word that the game
// refuses fits the row.
TEST_F(WordSetBuilder, TheScanCountsBoardsThatRefuseARealWord) {
    fs::create_directories(mDir / "words/e_nature");
    writeList("words/e_nature/en.txt", {"== level 1", "net 2 di", "== level 2", "owl"});
    const std::string table = writeList("en.table", {R"({"ALPHABET": "ABC"})"});
    ASSERT_EQ(run("en", "'" + writeList("set.txt", {"ten"}) + "'"), 0) << log();
    const std::string lists = writeList("list.txt", {"ten", "tin", "den", "dent", "low", "Paris"});
    const std::string scan = std::string("'") + ORVELLO_WORDSCAN + "' en '" + out() + "' '" +
                             (mDir / "words").string() + "' '" + table + "' ";
    ASSERT_EQ(runTool(scan + "'" + lists + "'"), 0) << log();
    // NET's four boards (N E T D I) take TIN and DEN; OWL's take LOW; DENT is longer than any row.
    EXPECT_NE(log().find("en: 8 boards, 8 refuse a real word (100.00 %); 4 real words refused, 3 of them on a board"),
              std::string::npos)
        << log();
    EXPECT_NE(log().find("DEN (4 boards, e.g. NET: DEINT)"), std::string::npos) << log();
    // Words the game takes, and entries a --not-words list names, are not counted.
    ASSERT_EQ(runTool(scan + "--not-words '" + writeList("abbr.txt", {"low"}) + "' '" + lists + "'"), 0) << log();
    EXPECT_NE(log().find("en: 8 boards, 4 refuse a real word (50.00 %); 3 real words refused"), std::string::npos)
        << log();
}

TEST_F(WordSetBuilder, FaultsAreReported) {
    // The list itself is readable, which leaves the language code as the only fault.
    EXPECT_EQ(run("xx", "'" + writeList("l.txt", {"ten"}) + "'"), 2);
    EXPECT_NE(log().find("\"xx\" is not a shipped language"), std::string::npos) << log();
    EXPECT_EQ(run("en", "'" + (mDir / "absent.txt").string() + "'"), 1);
    EXPECT_NE(log().find("cannot read"), std::string::npos) << log();
}

}  // namespace
