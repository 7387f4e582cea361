// Things in place of 1.txt that are no ordinary task file: the reader must
// answer with an error instead of waiting or filling the memory.

#include "content/TaskFileReader.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace trainer {
namespace {

namespace fs = std::filesystem;

class TaskFileKindsTest : public ::testing::Test {
protected:
    std::string taskFile() const { return (folder_ / kTaskFileName).string(); }

    trainer::testing::TemporaryFolder folder_;
};

TEST_F(TaskFileKindsTest, namedPipeIsAnErrorNotAWait)
{
    ASSERT_EQ(::mkfifo(taskFile().c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [this] { readTaskFile(taskFile()); });
    const bool answered = reading.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    if (!answered) {
        // Lets the waiting reader see the end of the pipe so the test ends.
        const int writer = ::open(taskFile().c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ASSERT_TRUE(answered) << "the reader still waits on the pipe after 3 s";
    EXPECT_THROW(reading.get(), TaskFileError);
}

TEST_F(TaskFileKindsTest, oversizedFileIsAnErrorNotReadWhole)
{
    {
        std::ofstream create(taskFile());
    }
    // Sparse: it takes no disk space.
    fs::resize_file(taskFile(), std::uintmax_t(1) << 30);
    EXPECT_THROW(readTaskFile(taskFile()), TaskFileError);
}

}  // namespace
}  // namespace trainer
