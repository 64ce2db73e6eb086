/*
 * Runs one table of byte strings through the UTF-8 readers, so that the strict and the replacing
 * ones cannot drift apart on what is well formed. Valid rows also go back through both encoders
 * and must give the same bytes. A second test covers the UTF-16 side and values that are not code
 * points.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr char32_t R = utf8::kReplacement;

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string replaced;  // what decodeReplacing gives
    bool valid;               // whether decode, toUtf16 and isValid take it
};

// A cut-off sequence gives one replacement for its good beginning: e2 d0 81 becomes one R, then d0
// 81 is read as a letter. Bytes that cannot continue a sequence count singly, so the surrogate ed
// a0 80 gives three. Literals are split after some escapes because a following a or b would be
// read as another hex digit.
const DecodeCase kDecodeCases[] = {
    {"empty", "", U"", true},
    {"ascii", "Ab\x7f", U"Ab\x7f", true},
    {"two bytes, first and last", "\xc2\x80\xdf\xbf", U"\u0080\u07ff", true},
    {"three bytes, first and last", "\xe0\xa0\x80\xef\xbf\xbf", U"\u0800\uffff", true},
    {"around the surrogates", "\xed\x9f\xbf\xee\x80\x80", U"\ud7ff\ue000", true},
    {"four bytes, first and last", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", U"\U00010000\U0010ffff", true},
    {"Cyrillic and an emoji", "Ёжик 🦔", U"Ёжик 🦔", true},
    {"a U+FFFD in the text is text", "\xef\xbf\xbd", U"\ufffd", true},
    {"a lone continuation byte",
     "a\x80"
     "b",
     {U'a', R, U'b'},
     false},
    {"bytes that never start a sequence", "\xc0\xc1\xf5\xff", {R, R, R, R}, false},
    {"truncated at the end", "a\xe2\x82", {U'a', R}, false},
    {"truncated before another byte",
     "\xf0\x9f\xa6"
     "a\xc3"
     "b",
     {R, U'a', R, U'b'},
     false},
    {"truncated before another lead", "\xe2\xd0\x81", {R, U'Ё'}, false},
    {"overlong, two bytes", "\xc0\xaf", {R, R}, false},
    {"overlong, three bytes", "\xe0\x80\xaf", {R, R, R}, false},
    {"overlong, four bytes", "\xf0\x80\x80\xaf", {R, R, R, R}, false},
    {"a surrogate",
     "\xed\xa0\x80"
     "a",
     {R, R, R, U'a'},
     false},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}, false},
};

}  // namespace

TEST(Utf8, DecodesOneRuleForEveryReader) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::decodeReplacing(c.bytes), c.replaced);
        EXPECT_EQ(utf8::isValid(c.bytes), c.valid);
        const auto strict = utf8::decode(c.bytes);
        const auto utf16 = utf8::toUtf16(c.bytes);
        // These two stop the test on a mismatch, since the lines below dereference both optionals.
        ASSERT_EQ(strict.has_value(), c.valid);
        ASSERT_EQ(utf16.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(*strict, c.replaced);
        // Well-formed text comes back byte for byte, through code points and through UTF-16.
        EXPECT_EQ(utf8::encode(*strict), c.bytes);
        EXPECT_EQ(utf8::fromUtf16(*utf16), c.bytes);
    }
}

TEST(Utf8, Utf16PairsAndWhatIsNoCodePoint) {
    EXPECT_EQ(utf8::toUtf16("Ёж🦔"), u"Ёж🦔");
    // U+1F994 less 0x10000 is 0xF994. Its upper ten bits, 0x3E, give D83E and its lower ten,
    // 0x194, give DD94.
    EXPECT_EQ(*utf8::toUtf16("\xf0\x9f\xa6\x94"), (std::u16string{0xD83E, 0xDD94}));
    const std::string replacement = "\xef\xbf\xbd";
    // A surrogate alone, high or low, or a pair in the wrong order.
    EXPECT_EQ(utf8::fromUtf16(std::u16string{0xD83E, u'a'}), replacement + "a");
    EXPECT_EQ(utf8::fromUtf16(std::u16string{0xDD94}), replacement);
    EXPECT_EQ(utf8::fromUtf16(std::u16string{0xDD94, 0xD83E}), replacement + replacement);
    // Both a surrogate and a value above 0x10FFFF cost one replacement, and encoding goes on with
    // the z.
    EXPECT_EQ(utf8::encode(std::u32string{0xD800, 0x110000, U'z'}), replacement + replacement + "z");
}
