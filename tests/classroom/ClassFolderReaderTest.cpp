/*
 * Checks how a folder of attempt files is looked through again and again. One ClassFolderReader is
 * kept across several calls of lookAgain(), because what it remembers between them is the point:
 * new attempts are handed over once, while the counts of skipped files describe the folder as it
 * stands.
 */
#include "classroom/ClassFolderReader.h"

#include "SampleAttempt.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace trainer {
namespace {

using testing::sampleAttempt;
using testing::TemporaryFolder;

TEST(ClassFolderReader, ReadsEachFileOnceAndSkipsWhatIsNoAttemptWithoutStopping)
{
    TemporaryFolder folder;
    folder.write("a.txt", attemptFileText(sampleAttempt("a1")));
    folder.write("b.txt", attemptFileText(sampleAttempt("b1", "Петрова Анна")));
    folder.write("notes.csv", "Ученик,Класс\r\n");
    // The length is given because the bytes contain zeros, at which a plain literal would end.
    folder.write("picture.bmp", std::string("BM\0\0\xff\xfe", 6));
    std::string newer = attemptFileText(sampleAttempt("n1"));
    newer.replace(newer.find("\t1\n"), 3, "\t9\n");
    folder.write("newer.txt", newer);
    folder.write(".hidden.txt", attemptFileText(sampleAttempt("h1")));
    std::filesystem::create_directory(folder / "sub.txt");
    std::filesystem::create_symlink(folder / "a.txt", folder / "link.txt");
    // Larger than any attempt, and never read: only its size is known.
    {
        // The inner block closes the stream, so its line is on disk before the file is resized.
        // The opening line is a valid one, which leaves the size as the only reason to skip the
        // file.
        std::ofstream large(folder / "large.txt", std::ios::binary);
        large << "quiz-trainer attempt\t1\n";
    }
    std::filesystem::resize_file(folder / "large.txt", kMaxAttemptFileBytes + 1);

    ClassFolderReader reader(folder.path());
    FolderLook first = reader.lookAgain();
    EXPECT_FALSE(first.error);
    ASSERT_EQ(first.newAttempts.size(), 2u);
    // The CSV file and the picture. The hidden file, the folder named like a text file and the
    // link appear neither among the attempts nor in any count.
    EXPECT_EQ(first.skipped.notAttempts, 2u);
    EXPECT_EQ(first.skipped.newer, 1u);
    EXPECT_EQ(first.skipped.tooLarge, 1u);
    EXPECT_EQ(first.skipped.cutShort, 0u);

    // Files read before are not read again, even when changed.
    folder.write("a.txt", attemptFileText(sampleAttempt("a2")));
    folder.write("c.txt", attemptFileText(sampleAttempt("c1")));
    const FolderLook second = reader.lookAgain();
    ASSERT_EQ(second.newAttempts.size(), 1u);
    EXPECT_EQ(second.newAttempts.front().id, "c1");
    // The four skipped files are still counted, but not a second time.
    EXPECT_EQ(second.skipped.total(), first.skipped.total());
}

TEST(ClassFolderReader, FileBeingWrittenIsReadAgainOnceItGrows)
{
    TemporaryFolder folder;
    const std::string whole = attemptFileText(sampleAttempt("w1"));
    folder.write("w.txt", "");
    ClassFolderReader reader(folder.path());
    // An empty file, a piece of the opening and half of the text. The count stays at 1 each time,
    // so a look replaces the earlier verdict on a file instead of adding to it.
    for (const std::size_t length : {std::size_t{0}, std::size_t{10}, whole.size() / 2}) {
        folder.write("w.txt", whole.substr(0, length));
        const FolderLook look = reader.lookAgain();
        EXPECT_TRUE(look.newAttempts.empty()) << length;
        EXPECT_EQ(look.skipped.cutShort, 1u) << length;
    }
    folder.write("w.txt", whole);
    const FolderLook done = reader.lookAgain();
    ASSERT_EQ(done.newAttempts.size(), 1u);
    // Once the file is whole, its earlier CutShort is gone from the counts.
    EXPECT_EQ(done.skipped.total(), 0u);
}

TEST(ClassFolderReader, FolderThatCannotBeListedIsAnErrorNotAnEmptyRoom)
{
    TemporaryFolder folder;
    ClassFolderReader missing(folder / "итоги");
    EXPECT_TRUE(missing.lookAgain().error);

    // Root is not held back by permission bits, so the rest could not fail as expected. The check
    // of the missing folder has already run by then.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lists any folder";
    // A drop folder as pupils see it: files may be made, not listed.
    std::filesystem::create_directory(folder / "drop");
    ::chmod((folder / "drop").c_str(), 0300);
    ClassFolderReader drop(folder / "drop");
    // Not an ASSERT, so that the permissions are given back below even when this fails; a folder
    // that cannot be listed cannot be emptied either.
    EXPECT_TRUE(drop.lookAgain().error);
    ::chmod((folder / "drop").c_str(), 0700);
}

}  // namespace
}  // namespace trainer
