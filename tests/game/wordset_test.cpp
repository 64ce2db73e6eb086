// The word set file: what goes in comes out, nothing else does, and a broken file is refused with the offset.
#include "core/WUtils.h"
#include "data/WWordSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// A failed encode is reported without ending the test and gives an empty vector, which decode then
// refuses as an empty file.
std::vector<std::uint8_t> encoded(const std::vector<std::u16string>& words) {
    std::string error;
    const auto bytes = WWordSet::encode(words, &error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Aborts when decoding fails, since there is no set to return; the expectation before it has
// already recorded the reason. Callers pass a temporary vector, so the returned set must not
// depend on these bytes.
WWordSet decoded(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto set = WWordSet::decode(bytes.data(), bytes.size(), &error);
    EXPECT_TRUE(set) << error;
    if (!set) std::abort();
    return *std::move(set);
}

// Writes the lowest byte first, whatever the byte order of the machine: 0x3f becomes 3f 00 00 00.
// The vector must already hold four bytes from at.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t getU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The cast comes before the shift because a byte would otherwise be promoted to int, and
    // shifting it by 24 could reach the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}
// Rewrites the checksum so that a structural fault is met rather than the damage check.
void reseal(std::vector<std::uint8_t>& bytes) {
    // The checksum covers what follows the header, so its own field at offset 16 is not part of
    // the sum.
    std::vector<std::uint8_t> rest(bytes.begin() + WWordSet::kHeaderSize, bytes.end());
    // Pads the copy with zeros to whole 32-bit words and leaves the file's length alone: 42 bytes
    // become 44.
    rest.resize((rest.size() + 3) / 4 * 4, 0);
    std::uint32_t hash = 2166136261u;
    // Has to match the encoder's sum step for step, or the sealed cases below would stop at the
    // checksum. Unsigned arithmetic wraps, as the sum needs.
    for (std::size_t i = 0; i < rest.size(); i += 4) hash = (hash ^ getU32(rest, i)) * 16777619u;
    putU32(bytes, 16, hash);
}

TEST(WordSet, HoldsExactlyItsWords) {
    // Prefixes of each other, shared endings, repeats, a Cyrillic and a kept accented letter.
    const std::vector<std::u16string> words = {u"CAT", u"CATS", u"ACT",  u"ACTS", u"AT",  u"BAT", u"BATS",
                                               u"CAT", u"ДОМ",  u"ДОМА", u"AÑO",  u"TEN", u"NET", u""};
    const WWordSet set = decoded(encoded(words));
    EXPECT_EQ(set.wordCount(), 12u) << "the repeat and the empty word do not count";
    // The misses are chosen near the words: bare prefixes, a word with one letter too many, an
    // ending, a lost accent, Latin letters that look like Cyrillic ones, lower case and a byte
    // that is not valid UTF-8.
    const struct {
        const char* word;
        bool in;
    } cases[] = {
        {"CAT", true},  {"CATS", true}, {"AT", true},   {"ДОМА", true},   {"AÑO", true},
        {"TEN", true},  {"CA", false},  {"C", false},   {"CATSS", false}, {"ACTSS", false},
        {"ANO", false}, {"TNE", false}, {"DOM", false}, {"ДО", false},    {"cat", false},
        {"", false},    {"BA", false},  {"ATS", false}, {"\xff", false},
    };
    for (const auto& c : cases) {
        // Both overloads are asked the same question, so the UTF-8 and UTF-16 lookups cannot drift
        // apart.
        EXPECT_EQ(set.contains(std::string_view(c.word)), c.in) << c.word;
        EXPECT_EQ(set.contains(std::u16string_view(WUtils::toU16String(c.word))), c.in) << c.word;
    }
}

// Many words over few letters share most prefixes and endings: every fold of the automaton is exercised.
TEST(WordSet, AgreesWithASortedSetOnRandomWords) {
    // A fixed seed gives the same words on each run with the same C library.
    std::srand(11);
    auto randomWord = [] {
        std::u16string w;
        // One to seven letters out of four allow 21844 different words, so 3000 draws leave plenty
        // of both members and strangers to ask about.
        const int length = 1 + std::rand() % 7;
        for (int i = 0; i < length; ++i) w.push_back(static_cast<char16_t>(u'A' + std::rand() % 4));
        return w;
    };
    // The set drops repeated draws, so its size is the word count to expect.
    std::set<std::u16string> reference;
    for (int i = 0; i < 3000; ++i) reference.insert(randomWord());
    const WWordSet set = decoded(encoded({reference.begin(), reference.end()}));
    EXPECT_EQ(set.wordCount(), reference.size());
    for (int i = 0; i < 20000; ++i) {
        // Continues the same random sequence with new draws instead of asking for the inserted
        // words again.
        const std::u16string w = randomWord();
        ASSERT_EQ(set.contains(std::u16string_view(w)), reference.count(w) == 1) << WUtils::toU8String(w);
    }
}

TEST(WordSet, AnEmptySetHoldsNothing) {
    // A set without words still encodes to a file that decodes, unlike a file of zero bytes, which
    // is refused.
    const WWordSet set = decoded(encoded({}));
    EXPECT_EQ(set.wordCount(), 0u);
    EXPECT_FALSE(set.contains(std::string_view("A")));
}

TEST(WordSet, TooManyLettersAreRefused) {
    std::u16string word;
    // 64 different letters, U+0400 to U+043F. One word is enough, because the limit is on distinct
    // letters and not on words.
    for (int i = 0; i < 64; ++i) word.push_back(static_cast<char16_t>(0x400 + i));
    std::string error;
    EXPECT_FALSE(WWordSet::encode({word}, &error));
    EXPECT_NE(error.find("64 letters"), std::string::npos) << error;
}

TEST(WordSet, BrokenFilesAreRefusedWithTheirOffset) {
    const std::vector<std::uint8_t> good = encoded({u"CAT", u"CATS", u"DOG"});
    // The offsets and sizes below are worked out for seven letters, so the test stops here if the
    // table differs.
    ASSERT_EQ(good[6], 7) << "seven letters: A C D G O S T";
    // The letter table follows the header with two bytes a letter, so the edges start 14 bytes
    // after it.
    const std::size_t firstEdge = WWordSet::kHeaderSize + 2 * 7;
    // An edge takes four bytes; the file is 62 bytes long, so the last edge starts at 58.
    const std::size_t lastEdge = good.size() - 4;

    using Change = void (*)(std::vector<std::uint8_t>&);
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer. Each changes
        // the bytes in place.
        Change change;
        const char* error;  // a part of the message
    } cases[] = {
        {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, "offset 0: the file is empty"},
        {"cut in the header", [](std::vector<std::uint8_t>& b) { b.resize(11); }, "offset 11: the file ends inside"},
        {"cut in the letters", [](std::vector<std::uint8_t>& b) { b.resize(25); }, "offset 25: the file ends early"},
        {"cut in the edges", [](std::vector<std::uint8_t>& b) { b.pop_back(); }, "offset 61: the file ends early"},
        {"bytes after the end", [](std::vector<std::uint8_t>& b) { b.push_back(0); },
         "offset 62: 1 bytes after the last edge"},
        {"another format", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }, "offset 0: not a word set"},
        {"a later version", [](std::vector<std::uint8_t>& b) { b[4] = 2; }, "offset 4: version 2"},
        {"too many letters", [](std::vector<std::uint8_t>& b) { b[6] = 64; }, "offset 6: letter count 64"},
        {"a damaged edge", [](std::vector<std::uint8_t>& b) { b[b.size() - 3] ^= 0x10; }, "offset 16: the checksum"},
        {"a damaged letter", [](std::vector<std::uint8_t>& b) { b[21] ^= 0x01; }, "offset 16: the checksum"},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so faults do not add up.
        std::vector<std::uint8_t> bytes = good;
        c.change(bytes);
        std::string error;
        EXPECT_FALSE(WWordSet::decode(bytes.data(), bytes.size(), &error)) << c.name;
        // rfind from position 0 matches at the very start, so the message has to begin with the
        // offset.
        EXPECT_EQ(error.rfind("offset ", 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }

    // Faults that a damaged writer could seal with a right checksum: still refused, at the edge that is wrong.
    const struct {
        const char* name;
        // Both the place that is overwritten and the offset the message has to name.
        std::size_t at;
        // Any 32-bit word to write, not always an edge. The last case covers two letters of the
        // table: the low half turns the second letter into another A, and the high half keeps the
        // third, so A C D becomes A A D.
        std::uint32_t edge;
        const char* error;
    } sealed[] = {
        {"a letter outside the table", firstEdge, 0x3f, "names no letter"},
        {"a way past the last edge", firstEdge, 0xffff00u | 0x80u, "leads past the last edge"},
        {"an open last node", lastEdge, getU32(good, lastEdge) & ~0x80u, "the last edge does not close its node"},
        {"a letter named twice", WWordSet::kHeaderSize + 2,
         static_cast<std::uint32_t>(u'A') | (getU32(good, WWordSet::kHeaderSize + 2) & 0xffff0000u),
         "letter 1 is zero or named twice"},
    };
    for (const auto& c : sealed) {
        std::vector<std::uint8_t> bytes = good;
        putU32(bytes, c.at, c.edge);
        // Must follow the change, or the old checksum would no longer match and decode would
        // report offset 16 instead.
        reseal(bytes);
        std::string error;
        EXPECT_FALSE(WWordSet::decode(bytes.data(), bytes.size(), &error)) << c.name;
        // The expected text borrows the message's own tail, so this compares just the leading
        // offset, exactly. The next check looks at the wording.
        EXPECT_EQ(error, "offset " + std::to_string(c.at) + ": " + error.substr(error.find(": ") + 2)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
