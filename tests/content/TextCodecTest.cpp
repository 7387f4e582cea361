/*
 * Checks the conversions between Windows-1251 and UTF-8, the case folding and length helpers, and
 * the check that bytes are well-formed UTF-8. Bytes go in as hex escapes and results are compared
 * with literals typed as text, so the source has to be compiled as UTF-8. Well-formedness is
 * tested twice: on whole strings through isValidUtf8, and on a Utf8Validator fed in pieces, which
 * keeps its state from one add to the next. No test leaves anything behind for another.
 */
#include "content/TextCodec.h"
#include "content/Utf8Validator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trainer::text {
namespace {

TEST(TextCodec, windows1251RoundTripsEveryDefinedByte)
{
    std::string all;
    // Byte 0x98 has no character in Windows-1251 and decodes to U+FFFD, which is not in the code
    // page, so it could not make the round trip. The counter is an int because an unsigned char
    // would never reach 256.
    for (int b = 1; b < 256; ++b)
        if (b != 0x98)
            all += static_cast<char>(b);
    const std::string utf8 = decodeWindows1251(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8Length(utf8), all.size());
    EXPECT_EQ(encodeWindows1251(utf8), all);
}

TEST(TextCodec, windows1251KnownLetters)
{
    EXPECT_EQ(decodeWindows1251("\xF3\xE4.bmp"), "уд.bmp");
    // These three lie outside the unbroken run of letters from 0xC0 to 0xFF, and № takes three
    // bytes in UTF-8 where the letters take two.
    EXPECT_EQ(decodeWindows1251("\xA8\xB8\xB9"), "Ёё№");
    EXPECT_EQ(encodeWindows1251("уд.bmp"), std::string("\xF3\xE4.bmp"));
    EXPECT_EQ(encodeWindows1251("日本"), std::nullopt);
    EXPECT_EQ(encodeWindows1251("\u0080"), std::nullopt);  // the first character past ASCII is not in the code page
    EXPECT_EQ(encodeWindows1251("\xD0" "A"), std::nullopt);  // not UTF-8
}

TEST(TextCodec, decodesToComparesWithoutDecoding)
{
    EXPECT_TRUE(decodesTo("", ""));
    EXPECT_TRUE(decodesTo("\xF3\xE4.bmp", "уд.bmp"));
    EXPECT_TRUE(decodesTo("\x98", "\uFFFD"));
    EXPECT_FALSE(decodesTo("\xF3\xE4", "у"));     // text shorter
    EXPECT_FALSE(decodesTo("\xF3", "уд"));         // text longer
    // "у" is D1 83 in UTF-8, so the text matches the first byte and then ends; a matching start is
    // not enough.
    EXPECT_FALSE(decodesTo("\xF3", "\xD1"));       // half of a character
    EXPECT_FALSE(decodesTo("\xF3\xE4", "уе"));    // one letter differs
    EXPECT_FALSE(decodesTo("\xD1\x83", "у"));      // UTF-8 bytes are not Windows-1251 ones
}

TEST(TextCodec, undefinedByteIsReportedAtItsOffset)
{
    std::vector<std::size_t> offsets;
    // The lengths are given because the text starts with a zero byte. Offsets count input bytes:
    // the second 0x98 is byte 5 of the input, though its U+FFFD starts at byte 7 of the output.
    EXPECT_EQ(decodeWindows1251(std::string("\0ab\x98" "c\x98\xFF", 7), &offsets),
              std::string("\0ab\uFFFD" "c\uFFFD" "я", 12));
    EXPECT_EQ(offsets, (std::vector<std::size_t>{3, 5}));
}

TEST(TextCodec, longTextIsDecodedWholeWithItsUndefinedBytes)
{
    std::vector<std::size_t> offsets;
    std::string expected;
    for (int i = 0; i < 600; ++i)
        expected += "а";
    EXPECT_EQ(decodeWindows1251(std::string(600, '\xE0') + "\x98", &offsets), expected + "\uFFFD");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{600}));
    std::string appended = "x";
    appendWindows1251(appended, "\xE0\x98");
    EXPECT_EQ(appended, "xа\uFFFD");
    EXPECT_TRUE(hasUndecodableWindows1251("ab\x98"));
    EXPECT_FALSE(hasUndecodableWindows1251("ab\xE0"));
}

TEST(Utf8Validator, charactersMayBeSplitBetweenPieces)
{
    Utf8Validator validator;
    EXPECT_TRUE(validator.add("a"));
    EXPECT_FALSE(validator.sawNonAscii());
    EXPECT_TRUE(validator.add("\xF0\x9F"));
    // The emoji is F0 9F 98 80. After two bytes add still returns true, as nothing is wrong yet;
    // only complete tells that a character is left open, so it has to be asked after the last
    // piece.
    EXPECT_FALSE(validator.complete());
    EXPECT_TRUE(validator.add("\x98"));
    EXPECT_TRUE(validator.add("\x80" "b"));
    EXPECT_TRUE(validator.complete());
    EXPECT_TRUE(validator.sawNonAscii());
}

TEST(Utf8Validator, staysBrokenOnceBroken)
{
    Utf8Validator validator;
    EXPECT_TRUE(validator.add("\xED"));
    // 0xED is a valid first byte, but only 80 to 9F may follow it, so the error shows one piece
    // later.
    EXPECT_FALSE(validator.add("\xA0"));  // a surrogate
    EXPECT_FALSE(validator.add("plain"));
    EXPECT_FALSE(validator.complete());
}

// ASCII is skipped eight bytes at a time; what follows a run is still checked.
TEST(Utf8Validator, checksWhatFollowsLongAsciiRuns)
{
    // Seventeen is two steps of eight and one byte over, so the character after the run does not
    // start on a multiple of eight.
    const std::string run(17, 'a');
    EXPECT_TRUE(isValidUtf8(run + "ж" + run + "日本"));
    EXPECT_FALSE(isValidUtf8(run + "\xC0\xAF" + run));
    EXPECT_FALSE(isValidUtf8(run + run + "\xE2\x82"));
}

struct Utf8Case {
    std::string bytes;
    bool valid;
};

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, acceptsOnlyWellFormedText)
{
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

// The cases have no names, so a failure shows only the position, counted from 0; a case put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(TextCodec, Utf8ValidityTest,
                         ::testing::Values(Utf8Case{"", true}, Utf8Case{"plain", true}, Utf8Case{"Ёж 日本 😀", true},
                                           Utf8Case{"\xC0\xAF", false},          // overlong "/"
                                           Utf8Case{"\xED\xA0\x80", false},      // surrogate
                                           Utf8Case{"\xF4\x90\x80\x80", false},  // above U+10FFFF
                                           Utf8Case{"\xD0", false},              // cut short
                                           Utf8Case{"\x80", false},              // stray continuation
                                           Utf8Case{"\xD1\xF2\xEE", false},   // Windows-1251 "Сто"
                                           // The edges of each length, and the overlong forms just below them.
                                           Utf8Case{"\xC2\x80", true},          // U+0080
                                           Utf8Case{"\xDF\xBF", true},          // U+07FF
                                           Utf8Case{"\xC1\xBF", false},         // overlong U+007F
                                           Utf8Case{"\xE0\xA0\x80", true},      // U+0800
                                           Utf8Case{"\xE0\x9F\xBF", false},     // overlong U+07FF
                                           Utf8Case{"\xEF\xBF\xBF", true},      // U+FFFF
                                           Utf8Case{"\xF0\x90\x80\x80", true},  // U+10000
                                           Utf8Case{"\xF0\x8F\xBF\xBF", false}, // overlong U+FFFF
                                           Utf8Case{"\xF1\x80\x80\x80", true},  // U+40000
                                           Utf8Case{"\xF3\xBF\xBF\xBF", true},  // U+FFFFF
                                           Utf8Case{"\xF4\x8F\xBF\xBF", true})); // U+10FFFF

TEST(TextCodec, prefixCountsCharactersNotBytes)
{
    EXPECT_EQ(utf8PrefixLength("абв", 2), 4u);
    // A count beyond the end gives the length of the whole text.
    EXPECT_EQ(utf8PrefixLength("ab", 30), 2u);
    EXPECT_EQ(utf8PrefixLength("a😀b", 2), 5u);
}

TEST(TextCodec, foldCaseFoldsLatinAndCyrillic)
{
    EXPECT_EQ(foldCase("УД.BMP"), "уд.bmp");
    EXPECT_EQ(foldCase("ЁЖИК Ъ"), "ёжик ъ");
    EXPECT_EQ(foldCase("already"), "already");
    EXPECT_EQ(foldCase("Ω 日本 😀"), "Ω 日本 😀");
    // Ѐ and Џ are the ends of the range whose small letters lie 0x50 further on, while those of А
    // to Я lie 0x20 further. "@" and "[" are the neighbours of A to Z and stay as they are.
    EXPECT_EQ(foldCase("ЀЏАЯ@[Ѐ"), "ѐџая@[ѐ");
    EXPECT_EQ(foldCase("\xFF" "AB"), "\uFFFD" "ab");  // a byte that is no UTF-8 stands for one character
}

}  // namespace
}  // namespace trainer::text
