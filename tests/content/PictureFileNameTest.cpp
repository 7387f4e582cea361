/*
 * Checks how a picture's file name is made fit for Linux, Windows and Windows-1251, and how a
 * number is put into a name. The first part is a table: a NameCase holds a given name with the
 * exact result expected, and one parameterized test compares the two. Numbered names are checked
 * apart, against literals. The tests create no files; they compare strings.
 */
#include "content/PictureFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace trainer {
namespace {

// GoogleTest makes the first field part of the test's name, so it must be unique in the table and
// hold nothing but letters, digits and underscores.
struct NameCase {
    const char* name;
    std::string given;
    std::string safe;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Without it a failed case would be shown as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

// std::string(n, c) repeats a single byte and cannot build a run of Cyrillic letters, which take
// two bytes in UTF-8. repeat("ё", 64) gives 64 characters in 128 bytes.
std::string repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

class SafePictureFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafePictureFileNameTest, givesANameLinuxWindowsAndWindows1251AllTake)
{
    EXPECT_EQ(safePictureFileName(GetParam().given), GetParam().safe);
}

// The length limit applies to the stem: 70 letters before ".bmp" become 64 and the extension is
// added after them. A device name is what stands before the first dot, so "con.tar.png" gets the
// prefix and "кот.con.png" does not. The literal after "\x7F" is split because "c" would otherwise
// be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Names, SafePictureFileNameTest,
    ::testing::Values(NameCase{"plainNameStays", "кот.png", "кот.png"},
                      NameCase{"spacesAndCaseStay", "Мой Кот 2.JPG", "Мой Кот 2.JPG"},
                      NameCase{"charactersWindowsForbidsBecomeUnderscores", "a<b>c:d\"e|f?g*h\\i.bmp", "a_b_c_d_e_f_g_h_i.bmp"},
                      NameCase{"controlCharacters", "a\tb\x7F" "c.bmp", "a_b_c.bmp"},
                      NameCase{"charactersWindows1251Lacks", "日本.png", "__.png"},
                      NameCase{"trailingDotsAndSpacesGo", "кот. . ", "кот"},
                      NameCase{"deviceNameGetsAPrefix", "con.bmp", "_con.bmp"},
                      NameCase{"deviceNameWithANumber", "COM1.png", "_COM1.png"},
                      NameCase{"deviceNameWithoutAnExtension", "Aux", "_Aux"},
                      NameCase{"lastNumberedDeviceName", "lpt9.bmp", "_lpt9.bmp"},
                      NameCase{"portZeroIsNoDevice", "com0.bmp", "com0.bmp"},
                      NameCase{"deviceNameBeforeTwoExtensions", "NUL.tar.gz", "_NUL.tar.gz"},
                      NameCase{"deviceNameBeforeAnotherDot", "con.tar.png", "_con.tar.png"},
                      NameCase{"deviceNameBeforeDotsWithoutAPictureExtension", "COM1.x.y", "_COM1.x.y"},
                      NameCase{"deviceNameLaterIsNoDevice", "кот.con.png", "кот.con.png"},
                      NameCase{"aLongerNameIsNoDevice", "console.png", "console.png"},
                      NameCase{"emptyStemGetsAName", ".png", "картинка.png"},
                      NameCase{"nothingLeft", "...", "картинка"},
                      NameCase{"longStemCutBeforeTheExtension", std::string(70, 'x') + ".bmp",
                               std::string(64, 'x') + ".bmp"},
                      NameCase{"longCyrillicStemCutOnACharacter", std::string(140, 'a') + "ж.bmp",
                               std::string(64, 'a') + ".bmp"},
                      // 64 characters kept, a Cyrillic letter whole, though
                      // they take 65 bytes.
                      NameCase{"stemCutAtSixtyFourCharactersNotBytes", std::string(63, 'a') + "жж.bmp",
                               std::string(63, 'a') + "ж.bmp"},
                      NameCase{"cyrillicStemOfSixtyFourCharactersStays", repeat("ё", 64) + ".png",
                               repeat("ё", 64) + ".png"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(NumberedFileName, goesBeforeTheExtension)
{
    EXPECT_EQ(numberedFileName("кот.png", 2), "кот (2).png");
    EXPECT_EQ(numberedFileName("README", 3), "README (3)");
    // A dot that begins the name starts no extension here, so the number goes to the end.
    EXPECT_EQ(numberedFileName(".hidden", 2), ".hidden (2)");
}

}  // namespace
}  // namespace trainer
