// Real words of the language that the game's own lists lack, judged on a board played by taps.
#include "LevelFixture.h"

#include "core/WConsts.h"
#include "data/WDataBase.h"
#include "data/WWordSet.h"

#include <string>
#include <vector>

namespace {

class WordSetLevelTest : public LevelFixture {
protected:
    // Opens a level of one word in lang, e.g. "NET 2 DI": the word and its decoys from a pool.
    void openBoard(const std::string& lang, const std::string& wordLine) {
        writeAsset("data/episodes/e_nature/data.txt", "$" + lang + "\r\n" + wordLine + "\r\n@@\r\n");
        openLevel(0, false, lang);
    }
    // Spells word (tile letters) in the answer row; true when the row was judged right.
    bool judgedRight(const std::string& word) {
        const int done = mScene->getCompleteWords();
        spell(word);
        EXPECT_TRUE(mScene->getPlane()->isFull()) << word << " does not fit the board";
        settle();
        return mScene->getCompleteWords() > done;
    }
    void writeWordSet(const std::string& lang, const std::vector<std::u16string>& words) {
        const auto bytes = WWordSet::encode(words);
        ASSERT_TRUE(bytes);
        writeAsset(WDataBase::wordSetPath(lang), std::string(bytes->begin(), bytes->end()));
    }
};

TEST_F(WordSetLevelTest, ALanguageChangeLoadsThatLanguagesSetInPlaceOfTheOld) {
    writeWordSet("en", {u"TEN"});
    writeWordSet("fr", {u"ETE"});
    openBoard("en", "NET 2 DI");
    WDataBase* db = mGame->getDataBase();
    EXPECT_TRUE(judgedRight("TEN"));
    EXPECT_FALSE(judgedRight("TIN")) << "only the test's own set is loaded";

    mGame->setLang("fr");
    EXPECT_EQ(db->wordSetLang(), "fr");
    EXPECT_TRUE(db->hasWord("ETE"));
    EXPECT_FALSE(db->hasWord("TEN", "en")) << "one language's set at a time";
    EXPECT_TRUE(db->hasWord("NET", "en")) << "the game's own words stay";
}

struct RealWordsCase {
    const char* lang;
    const char* board;  // the word asked and its decoys
    std::vector<const char*> right, wrong;
};

void PrintTo(const RealWordsCase& c, std::ostream* out) { *out << c.lang << " " << c.board; }

class RealWordSetTest : public WordSetLevelTest, public ::testing::WithParamInterface<RealWordsCase> {};

// The sets built from Debian's dictionaries, each word in the tiles its language's rule gives.
TEST_P(RealWordSetTest, RealWordsOutsideTheGameListsCountAndNonWordsDoNot) {
    const RealWordsCase& c = GetParam();
    useBuiltWordSets();
    openBoard(c.lang, c.board);
    ASSERT_EQ(mGame->getDataBase()->wordSetError(), "");
    for (const char* word : c.right) EXPECT_TRUE(judgedRight(word)) << word;
    for (const char* word : c.wrong) EXPECT_FALSE(judgedRight(word)) << word;
}

// Per case: the board (the word asked, its decoys and pool), the words typed on it and what the game says.
const RealWordsCase kRealWords[] = {
    {"en", "NET 2 DI", {"TEN", "DEN", "TIN"}, {"ETN", "NTE"}},
    // été: the accents fold into the tiles
    {"fr", "TES 1 E", {"ETE"}, {"TSE"}},
    // año: Ñ keeps its tile
    {"es", "ANO 1 Ñ", {"AÑO"}, {"ÑAO"}},
    // Bär: a noun, capitalised in the list; Ä keeps its tile
    {"de", "BAR 1 Ä", {"BÄR"}, {"RÄB"}},
    // ёлка: played with Е
    {"ru", "КЛАД 1 Е", {"ЕЛКА"}, {"КЛЕА"}},
    // British spellings and the common variants of every spelling
    {"en", "GOAL", {"GAOL"}, {"GLAO"}},
    {"en", "YOGA 1 S", {"SOYA"}, {"SAYO"}},
    {"en", "CORONA", {"RACOON"}, {"ACORON"}},
    {"en", "ALIEN", {"ALINE"}, {"ELAIN"}},
    // élan, piñata: English loans play their accents as plain letters
    {"en", "LANE", {"ELAN"}, {"NELA"}},
    {"en", "PATINA", {"PINATA"}, {"TAPINA"}},
    // words of the Spanish list that es_ES lacks
    {"es", "DECORA", {"CODERA"}, {"CORDEA"}},
    {"es", "AGUDO", {"GUADO"}, {"GOUDA"}},
    {"es", "HARINA 1 F", {"FARINA"}, {"FRAINA"}},
    {"es", "PALOMO 1 N", {"POLONA"}, {"PLONAO"}},
    // fôrets (the fodder's), bifôr: Norwegian plays Ô as O
    {"no", "STROFE", {"FORETS"}, {"TSEROF"}},
    {"no", "FORBI", {"BIFOR"}, {"BOFRI"}},
    // offensive words are left out, but everyday words the lists hold for a slang sense stay
    {"en", "SOCK 2 UF", {"SUCK"}, {"FUCK"}},
    {"en", "SHIP 1 T", {}, {"SHIT"}},
    {"ru", "ЛАДЬЯ 1 Б", {}, {"БЛЯДЬ"}},
    {"es", "MADERA 1 I", {}, {"MIERDA"}},
};

INSTANTIATE_TEST_SUITE_P(Languages, RealWordSetTest, ::testing::ValuesIn(kRealWords),
                         [](const auto& test) { return std::string(test.param.lang) + std::to_string(test.index); });

}  // namespace

// A word set file that cannot be read leaves the game playing with its own words, and says why.
class BrokenWordSetTest : public LevelFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenWordSetTest, TheGamePlaysWithItsOwnWords) {
    const std::string how = GetParam();
    const auto good = WWordSet::encode({u"TCA", u"CAT", u"OWL"});
    ASSERT_TRUE(good);
    std::string bytes(good->begin(), good->end());
    std::string expected;
    if (how == "missing") {
        expected = "dictionary/en.words: missing";
    } else if (how == "empty") {
        bytes.clear();
        expected = "dictionary/en.words: offset 0: the file is empty";
    } else if (how == "truncated") {
        bytes.resize(bytes.size() - 2);
        expected = "dictionary/en.words: offset " + std::to_string(bytes.size()) + ": the file ends early";
    } else {
        bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 0x01);
        expected = "dictionary/en.words: offset 16: the checksum does not match";
    }
    if (how != "missing") writeAsset(WDataBase::wordSetPath("en"), bytes);

    openLevel(2);  // asks "ACT" again and again
    const WDataBase* db = mGame->getDataBase();
    EXPECT_EQ(db->wordSet(), nullptr);
    EXPECT_EQ(db->wordSetError().rfind(expected, 0), 0u) << db->wordSetError();
    EXPECT_FALSE(db->hasWord("TCA")) << "nothing of the broken set counts";

    spellAsked();
    settle();
    spell("CAT");  // a word of another episode
    settle();
    EXPECT_EQ(mScene->getCompleteWords(), 2);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenWordSetTest, ::testing::Values("missing", "empty", "truncated", "corrupted"));
