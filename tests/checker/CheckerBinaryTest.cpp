#include "content/TaskFileReader.h"
#include "tests/checker/TaskFolder.h"
#include "tests/support/CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <filesystem>
#include <string>

namespace trainer {
namespace {

using testing::block;
using testing::CommandRun;
using testing::fiveItems;
using testing::runCommand;
using testing::TaskFolder;

// Runs the installed-to-be checker with `arguments` (already quoted for the
// shell) in the folder `workingFolder`, keeping its output in `outputFolder`.
CommandRun runBinary(const std::filesystem::path& workingFolder, const std::string& arguments,
                     const std::filesystem::path& outputFolder)
{
    return runCommand("cd '" + workingFolder.string() + "' && '" + CHECKER_BINARY + "' " + arguments, outputFolder);
}

// True in a build with AddressSanitizer, whose shadow memory and
// quarantine make memory figures meaningless and which a limit on the
// address space stops from starting at all.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// A 2 MiB task file of one-character lines: one topic of a million
// items, each without a dash and with the answer of the one before.
std::string millionOneCharacterLines()
{
    std::string bytes;
    bytes.reserve(2 << 20);
    for (int i = 0; i < (1 << 20); ++i)
        bytes += "a\n";
    return bytes;
}

// The peak resident memory of the largest program run so far, in bytes.
long long peakOfChildren()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// The start of a JPEG file of 16 x 16 pixels, cut off in its tables before
// its picture data. Written out here rather than made by Qt's JPEG plugin,
// which, loaded into the test process, trips LeakSanitizer's scan of the
// threads' storage at exit.
std::string truncatedJpeg()
{
    std::string bytes("\xFF\xD8"                                                      // start of image
                      "\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"  // JFIF header
                      "\xFF\xDB\x00\x43\x00",                                        // quantisation table
                      25);
    bytes.append(64, '\x01');
    bytes.append("\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"  // frame
                 "\xFF\xC4\x00\x1F\x00",  // a Huffman table, cut off
                 24);
    bytes.append(7, '\x00');
    return bytes;
}

TEST(CheckerBinary, checksTheCurrentFolderByDefault)
{
    const TaskFolder folder;
    const std::string bytes = block("\xCF\xF2\xE8\xF6\xFB", "t.bmp", fiveItems());  // "Птицы" in Windows-1251
    folder.writeTaskFile(bytes);
    const TaskFolder output;

    const CommandRun run = runBinary(folder.path(), "--json", output.path());

    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["encoding"], "windows-1251");
    EXPECT_EQ(document["topics"][0]["name"], parseTaskFile(bytes).topics[0].name);
    EXPECT_EQ(document["topics"][0]["name"], "Птицы");
    EXPECT_TRUE(document["problems"].empty());
}

// The same problem on a million lines is one line of the report, and the
// memory the check takes grows with the file, not with its problems.
TEST(CheckerBinary, fileOfAMillionLinesGivesAShortReportInBoundedMemory)
{
    const TaskFolder folder;
    const std::string bytes = millionOneCharacterLines();
    folder.writeTaskFile(bytes);
    const TaskFolder output;

    const CommandRun run = runBinary(folder.path(), "", output.path());

    EXPECT_EQ(run.status, 1) << run.err;  // basa/a is missing
    EXPECT_LT(run.out.size(), 4096u) << run.out.substr(0, 4096);
    EXPECT_NE(run.out.find("строки 3, 4, 5, 6, 7 и ещё 1048569: замечание: пустой вопрос"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nИтого: тем: 1, без ошибок: 0, ошибок: 1, замечаний: 2097149.\n"), std::string::npos)
        << run.out;
    if (!kAddressSanitizer) {
        // Reading the million items for authors takes most of it; the
        // problems once took a gigabyte more.
        EXPECT_LT(peakOfChildren(), 100 * static_cast<long long>(bytes.size()));
    }

    const CommandRun json = runBinary(folder.path(), "--json", output.path());
    EXPECT_EQ(json.status, 1) << json.err;
    EXPECT_LT(json.out.size(), 65536u);
    const nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["topics"][0]["itemCount"], 1048574);
    EXPECT_EQ(document["topics"][0]["items"].size(), 255u);
    ASSERT_EQ(document["problems"].size(), 5u);
    EXPECT_EQ(document["problems"][0]["kind"], "too_many_items");
    EXPECT_EQ(document["problems"][2]["count"], 1048574);
    EXPECT_EQ(document["problems"][2]["lines"], nlohmann::json({3, 4, 5, 6, 7}));
}

// Under a memory limit the check ends with a message and the status of a
// file that cannot be checked, not with an abort.
TEST(CheckerBinary, runningOutOfMemoryIsToldWithStatusTwo)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer does not start under a limit on the address space";
    const TaskFolder folder;
    folder.writeTaskFile(millionOneCharacterLines());
    const TaskFolder output;

    const CommandRun run = runCommand("cd '" + folder.path().string() + "' && ulimit -v 150000 && '" + CHECKER_BINARY + "'",
                                      output.path());

    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "quiz-trainer-check: не хватило памяти, чтобы проверить файл заданий ./1.txt\n");
}

TEST(CheckerBinary, exitStatusesReachTheShell)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("T", "gone.bmp", fiveItems()) + block("U", "cut.jpg", fiveItems()));
    folder.write("basa/cut.jpg", truncatedJpeg());
    const TaskFolder empty;

    const CommandRun stopped = runBinary(folder.path(), ".", empty.path());
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.out.find("строка 2: ошибка: картинка темы не найдена: basa/gone.bmp"), std::string::npos)
        << stopped.out;
    EXPECT_NE(stopped.out.find("строка 10: ошибка: картинка темы не читается: basa/cut.jpg"), std::string::npos)
        << stopped.out;
    EXPECT_EQ(stopped.err, "");  // the decoders' own warnings stay quiet

    const CommandRun unreadable = runBinary(empty.path(), "", folder.path());
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err, "quiz-trainer-check: ./1.txt: File not found\n");

    const CommandRun badOption = runBinary(folder.path(), "--frob", empty.path());
    EXPECT_EQ(badOption.status, 2);
    EXPECT_NE(badOption.err.find("Использование"), std::string::npos);
}

}  // namespace
}  // namespace trainer
