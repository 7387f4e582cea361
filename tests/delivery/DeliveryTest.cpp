/*
 * Sends attempts to a results folder on the real file system and looks at the files that arrive
 * and at what still waits. An attempt is kept in the outbox first and leaves it once it is
 * delivered, so the tests look at both ends. Some go through DeliveryQueue, which reports by a
 * signal and needs a running event loop; others call deliverFile or deliverOutbox directly and get
 * the outcome back at once.
 */
#include "delivery/DeliveryQueue.h"

#include "classroom/ClassFolderReader.h"
#include "tests/classroom/SampleAttempt.h"
#include "tests/support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace trainer {
namespace {

using testing::sampleAttempt;
using testing::TemporaryFolder;

QString qPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Counts every entry, whatever its name, so a leftover partial file would show too. The folder has
// to exist and be readable, or the iterator throws.
std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

class DeliveryTest : public ::testing::Test {
protected:
    // Waits for the queue's next report.
    DeliveryReport nextReport(DeliveryQueue& queue)
    {
        // The spy records only what is emitted from here on, so call this right after send or
        // deliver, before events are processed.
        QSignalSpy spy(&queue, &DeliveryQueue::delivered);
        EXPECT_TRUE(spy.wait(5000));
        // After a timeout the test has already failed; the empty report avoids taking from an
        // empty list.
        return spy.isEmpty() ? DeliveryReport{} : spy.takeFirst().at(0).value<DeliveryReport>();
    }

    TemporaryFolder home;
    // Only a path: a test that needs the folder creates it, and one relies on its absence.
    std::filesystem::path results = home / "итоги";
    Outbox outbox{qPath(home / "outbox")};
};

TEST_F(DeliveryTest, EveryAttemptArrivesOnceAsAFileOfItsOwnAndLeavesTheOutbox)
{
    std::filesystem::create_directory(results);
    DeliveryQueue queue(outbox);
    // The second is sent while the first may still be on its way.
    ASSERT_TRUE(queue.send(sampleAttempt("a1"), qPath(results)));
    ASSERT_TRUE(queue.send(sampleAttempt("a2", "Петрова Анна"), qPath(results)));
    while (queue.busy() || filesIn(results) < 2)
        ASSERT_TRUE(QTest::qWaitFor([&] { return !queue.busy(); }, 5000));

    EXPECT_TRUE(outbox.entries().empty());
    ClassFolderReader reader(results);
    const FolderLook look = reader.lookAgain();
    ASSERT_EQ(look.newAttempts.size(), 2u);
    EXPECT_EQ(look.skipped.total(), 0u);
}

TEST_F(DeliveryTest, AFileOfTheSameNameOrALinkThereIsNeverOverwritten)
{
    std::filesystem::create_directory(results);
    const AttemptRecord record = sampleAttempt("a1");
    const std::string name = attemptFileName(record);
    const auto planted = home.write("elsewhere.txt", "чужой файл");
    // The link takes the attempt's first name and the file below takes the name numbered 1, so the
    // delivery has to end up at number 2. A plain open for writing would follow the link and
    // change elsewhere.txt.
    std::filesystem::create_symlink(planted, results / name);
    home.write(std::filesystem::path("итоги") / attemptFileName(record, 1), "файл другой программы");

    ASSERT_TRUE(deliverFile(qPath(results), name, attemptFileText(record)).isEmpty());
    EXPECT_EQ(fileText(planted), "чужой файл");
    EXPECT_EQ(fileText(results / attemptFileName(record, 1)), "файл другой программы");
    EXPECT_EQ(fileText(results / attemptFileName(record, 2)), attemptFileText(record));
}

TEST_F(DeliveryTest, WhatCannotGoWaitsInTheOutboxAndGoesOnceTheFolderIsThere)
{
    DeliveryQueue queue(outbox);
    // The results folder does not exist yet. send still succeeds, since the attempt is kept in the
    // outbox; the failure comes later, in the report.
    ASSERT_TRUE(queue.send(sampleAttempt("a1"), qPath(results)));
    const DeliveryReport failed = nextReport(queue);
    EXPECT_EQ(failed.delivered, 0u);
    EXPECT_EQ(failed.waiting, 1u);
    EXPECT_FALSE(failed.problem.isEmpty());
    ASSERT_EQ(outbox.entries().size(), 1u);

    // The next run of the program delivers it.
    std::filesystem::create_directory(results);
    // Nothing is sent to this second queue, so what it delivers can only come from the outbox.
    DeliveryQueue nextRun(outbox);
    nextRun.deliver();
    const DeliveryReport done = nextReport(nextRun);
    EXPECT_EQ(done.delivered, 1u);
    EXPECT_EQ(done.waiting, 0u);
    EXPECT_EQ(filesIn(results), 1u);
    EXPECT_TRUE(outbox.entries().empty());
}

TEST_F(DeliveryTest, AWriteThatFailsLeavesNoFileBehindAndTheAttemptGoesLaterUnderItsName)
{
    std::filesystem::create_directory(results);
    const AttemptRecord record = sampleAttempt("a1");
    const std::string text = attemptFileText(record);
    // A folder that fills up: no file may grow beyond 64 bytes.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, so the old value can be put back without special rights.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Repeated because a partial file left by one try would hold the name, or add up, in the next.
    for (int retry = 0; retry < 3; ++retry)
        EXPECT_FALSE(deliverFile(qPath(results), attemptFileName(record), text).isEmpty());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(filesIn(results), 0u);

    ASSERT_TRUE(deliverFile(qPath(results), attemptFileName(record), text).isEmpty());
    EXPECT_EQ(fileText(results / attemptFileName(record)), text);
}

TEST_F(DeliveryTest, ADropFolderTakesAttemptsThatItsPupilsCannotList)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes and lists any folder";
    std::filesystem::create_directory(results);
    ::chmod(results.c_str(), 0300);  // write and enter, never read
    // The outbox is still empty, so a folder that cannot be listed is no problem by itself.
    EXPECT_TRUE(deliverOutbox(outbox).problem.isEmpty());
    ASSERT_TRUE(outbox.keep(sampleAttempt("a1"), qPath(results)));
    // With 0300 a file can be created but the folder not listed, so delivery must find a free name
    // without reading the folder.
    const DeliveryReport report = deliverOutbox(outbox);
    EXPECT_EQ(report.delivered, 1u) << report.problem.toStdString();
    ::chmod(results.c_str(), 0500);  // read-only
    ASSERT_TRUE(outbox.keep(sampleAttempt("a2"), qPath(results)));
    EXPECT_EQ(deliverOutbox(outbox).waiting, 1u);
    ::chmod(results.c_str(), 0700);
    // Listing needs the read right that 0700 gives back. The one file is a1; a2 met a read-only
    // folder and still waits.
    EXPECT_EQ(filesIn(results), 1u);
}

}  // namespace
}  // namespace trainer

int main(int argc, char* argv[])
{
    // Has to exist before the tests run, because their waits spin the Qt event loop.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
