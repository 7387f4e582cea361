/*
 * Checks how a file name written in a quiz is turned into a path below a root folder. The tests
 * put real files in a temporary folder, ask a locator for a name and compare the path returned, or
 * std::nullopt for a name that is missing or refused. Together they fix an order of attempts: the
 * UTF-8 bytes of the name, its Windows-1251 bytes, then a match without regard to case. They need
 * a file system that tells case apart and takes names of arbitrary bytes.
 */
#include "content/QuizFileLocator.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace trainer {
namespace {

class QuizFileLocatorTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(root_ / "basa"); }

    // The stream is a temporary, so the file is written and closed when the statement ends, before
    // a locator looks for it. The folder must already exist, as a stream that fails to open
    // reports nothing.
    void touch(const std::string& relative) { std::ofstream(root_ / relative) << "x"; }

    const trainer::testing::TemporaryFolder folder_;
    // Bound to what folder_ gives, so it must be declared after folder_: members are initialized
    // in the order of declaration.
    const std::filesystem::path& root_ = folder_.path();
};

TEST_F(QuizFileLocatorTest, bothSeparatorsNameTheSameFolder)
{
    touch("basa/x.bmp");
    const QuizFileLocator locator(root_);
    EXPECT_EQ(locator.locate("basa\\x.bmp"), root_ / "basa" / "x.bmp");
    EXPECT_EQ(locator.locate("basa/x.bmp"), root_ / "basa" / "x.bmp");
    EXPECT_EQ(locator.locate("basa/missing.bmp"), std::nullopt);
}

TEST_F(QuizFileLocatorTest, utf8NameIsFoundFirst)
{
    // Both files carry the same name in different encodings, so the path returned shows which is
    // tried first.
    touch("basa/уд.bmp");
    touch("basa/\xF3\xE4.bmp");
    EXPECT_EQ(QuizFileLocator(root_).locate("basa/уд.bmp"), root_ / "basa" / "уд.bmp");
}

TEST_F(QuizFileLocatorTest, windows1251NameIsFoundNext)
{
    touch("basa/\xF3\xE4.bmp");  // "уд.bmp" as written on Windows
    EXPECT_EQ(QuizFileLocator(root_).locate("basa/уд.bmp"), root_ / "basa" / "\xF3\xE4.bmp");
}

TEST_F(QuizFileLocatorTest, caseIsIgnoredLast)
{
    touch("basa/УД.BMP");
    touch("basa/\xD1\xF2\xEE\xEB\xE8\xF6\xFB.Bmp");  // "Столицы.Bmp" in Windows-1251
    std::filesystem::create_directories(root_ / "BASA" / "Sub");
    touch("BASA/Sub/Pic.bmp");
    const QuizFileLocator locator(root_);
    EXPECT_EQ(locator.locate("basa\\уд.bmp"), root_ / "basa" / "УД.BMP");
    EXPECT_EQ(locator.locate("basa\\столицы.bmp"), root_ / "basa" / "\xD1\xF2\xEE\xEB\xE8\xF6\xFB.Bmp");
    // With "basa" gone, "BASA" is the one folder left that can match, so folders as well as the
    // file must be found without regard to case.
    std::filesystem::remove_all(root_ / "basa");
    EXPECT_EQ(locator.locate("basa\\sub\\pic.BMP"), root_ / "BASA" / "Sub" / "Pic.bmp");
}

TEST_F(QuizFileLocatorTest, namesThatLeaveTheRootAreRefused)
{
    touch("secret.bmp");
    touch("basa/x.bmp");
    // The root is the subfolder, so secret.bmp does exist one level above it and a null result
    // cannot come from a missing file.
    const QuizFileLocator locator(root_ / "basa");
    EXPECT_EQ(locator.locate("../secret.bmp"), std::nullopt);
    // One step down and two up ends above the root, although the name does not begin with "..".
    EXPECT_EQ(locator.locate("sub\\..\\..\\secret.bmp"), std::nullopt);
    EXPECT_EQ(locator.locate("/etc/passwd"), std::nullopt);
    EXPECT_EQ(locator.locate(""), std::nullopt);
    EXPECT_EQ(locator.locate("./x.bmp"), root_ / "basa" / "x.bmp");
}

TEST(QuizFileLocator, displayNameUsesForwardSlashes)
{
    EXPECT_EQ(QuizFileLocator::displayName("basa\\sub\\x.bmp"), "basa/sub/x.bmp");
}

}  // namespace
}  // namespace trainer
