/*
 * Checks a file wrapper that opens regular files up to a size limit and refuses the rest with an
 * errno value. One test reads, rewinds and reads again; another passes an open file through move
 * construction and move assignment. The refusals are a table whose entries create an obstacle at a
 * path and name the error expected for it. Opening then runs on its own thread, so that an open
 * that blocks is noticed.
 */
#include "content/RegularFile.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

namespace trainer {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
protected:
    trainer::testing::TemporaryFolder folder_;
};

TEST_F(RegularFileTest, readsARegularFileToItsEndAndAgainAfterRewind)
{
    const fs::path path = folder_ / "file";
    std::ofstream(path, std::ios::binary) << "abc";
    RegularFile file(path, 3);
    ASSERT_TRUE(file.isOpen()) << file.error();
    EXPECT_EQ(file.size(), 3);
    char bytes[8] = {};
    // More is asked for than the file holds: the result is the count of bytes read, and the next
    // read gives 0 for the end.
    EXPECT_EQ(file.read(bytes, sizeof bytes), 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    EXPECT_EQ(file.read(bytes, sizeof bytes), 0);
    ASSERT_TRUE(file.rewind());
    EXPECT_EQ(file.read(bytes, 2), 2);
}

// Moved, the file reads on where it stood, and the object moved from holds
// nothing it could close.
TEST_F(RegularFileTest, movedFileReadsOnAndTheOriginalHoldsNothing)
{
    const fs::path path = folder_ / "file";
    std::ofstream(path, std::ios::binary) << "abc";
    RegularFile file(path, 3);
    char bytes[8] = {};
    // Leaves the position after "a", so the moved file has 2 bytes left to give.
    ASSERT_EQ(file.read(bytes, 1), 1);

    RegularFile moved(std::move(file));
    // Looking at a moved-from object is deliberate: the class promises a closed state here, not
    // just a valid one.
    EXPECT_FALSE(file.isOpen());
    EXPECT_LT(file.descriptor(), 0);
    ASSERT_TRUE(moved.isOpen());
    EXPECT_EQ(moved.read(bytes, sizeof bytes), 2);

    // Starts out holding no file, as the path does not exist, and receives one by move assignment.
    RegularFile assigned(folder_ / "missing", 3);
    assigned = std::move(moved);
    EXPECT_FALSE(moved.isOpen());
    // The position moved along with the file and stands at the end, so a rewind is needed to read
    // the 3 bytes again.
    ASSERT_TRUE(assigned.rewind());
    EXPECT_EQ(assigned.read(bytes, sizeof bytes), 3);
}

// The label also serves as the file name inside the temporary folder, so labels must differ from
// one another.
struct Refusal {
    const char* label;
    std::function<void(const fs::path&)> make;
    long long maxBytes;
    int error;
};

// Each refused before anything is read, and without waiting: a named pipe
// nobody writes to would otherwise block the reader for ever.
TEST_F(RegularFileTest, refusesWhatIsNoRegularFileOrTooLarge)
{
    // The limit of 100 keeps size out of the first three cases; the last has 4 bytes against a
    // limit of 3. ASSERT_EQ is allowed in the lambda because it returns void, and a failure there
    // leaves the lambda, not the test.
    const Refusal cases[] = {
        {"missing", [](const fs::path&) {}, 100, ENOENT},
        {"folder", [](const fs::path& path) { fs::create_directories(path); }, 100, EISDIR},
        {"named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, 100, EINVAL},
        {"one byte over the limit", [](const fs::path& path) { std::ofstream(path) << "abcd"; }, 3, EFBIG},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.label);
        const fs::path path = folder_ / refusal.label;
        refusal.make(path);
        // The launch policy matters: a deferred task would not start until get(), and wait_for()
        // would never report it ready.
        auto opening = std::async(std::launch::async, [&] {
            const RegularFile file(path, refusal.maxBytes);
            return std::pair(file.isOpen(), file.error());
        });
        ASSERT_EQ(opening.wait_for(std::chrono::seconds(3)), std::future_status::ready) << "still waiting after 3 s";
        const auto [open, error] = opening.get();
        EXPECT_FALSE(open);
        EXPECT_EQ(error, refusal.error);
    }
}

// Together with the refusal of 4 bytes at a limit of 3, this shows that the limit itself is still
// allowed.
TEST_F(RegularFileTest, fileOfExactlyTheLimitOpens)
{
    const fs::path path = folder_ / "file";
    std::ofstream(path) << "abc";
    EXPECT_TRUE(RegularFile(path, 3).isOpen());
}

}  // namespace
}  // namespace trainer
