#include "content/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trainer::text {
namespace {

TEST(TextCodec, windows1251RoundTripsEveryDefinedByte)
{
    std::string all;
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
    EXPECT_EQ(decodeWindows1251("\xA8\xB8\xB9"), "Ёё№");
    EXPECT_EQ(encodeWindows1251("уд.bmp"), std::string("\xF3\xE4.bmp"));
    EXPECT_EQ(encodeWindows1251("日本"), std::nullopt);
}

TEST(TextCodec, undefinedByteIsReportedAtItsOffset)
{
    std::vector<std::size_t> offsets;
    EXPECT_EQ(decodeWindows1251("ab\x98" "c\x98", &offsets), "ab\uFFFD" "c\uFFFD");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{2, 4}));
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

INSTANTIATE_TEST_SUITE_P(TextCodec, Utf8ValidityTest,
                         ::testing::Values(Utf8Case{"", true}, Utf8Case{"plain", true}, Utf8Case{"Ёж 日本 😀", true},
                                           Utf8Case{"\xC0\xAF", false},          // overlong "/"
                                           Utf8Case{"\xED\xA0\x80", false},      // surrogate
                                           Utf8Case{"\xF4\x90\x80\x80", false},  // above U+10FFFF
                                           Utf8Case{"\xD0", false},              // cut short
                                           Utf8Case{"\x80", false},              // stray continuation
                                           Utf8Case{"\xD1\xF2\xEE", false}));    // Windows-1251 "Сто"

TEST(TextCodec, prefixCountsCharactersNotBytes)
{
    EXPECT_EQ(utf8PrefixLength("абв", 2), 4u);
    EXPECT_EQ(utf8PrefixLength("ab", 30), 2u);
    EXPECT_EQ(utf8PrefixLength("a😀b", 2), 5u);
}

TEST(TextCodec, foldCaseFoldsLatinAndCyrillic)
{
    EXPECT_EQ(foldCase("УД.BMP"), "уд.bmp");
    EXPECT_EQ(foldCase("ЁЖИК Ъ"), "ёжик ъ");
    EXPECT_EQ(foldCase("already"), "already");
}

}  // namespace
}  // namespace trainer::text
