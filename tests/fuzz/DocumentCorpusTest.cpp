#include "content/TaskDocument.h"
#include "content/TaskFileReader.h"
#include "fuzz/DocumentProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace trainer {
namespace {

namespace fs = std::filesystem;

// The example quizzes' task files, the fuzzer's seeds and the inputs that
// once made it fail (the regression folder's README is no input).
std::vector<fs::path> taskFiles()
{
    std::vector<fs::path> files = {fs::path(QUIZ_EXAMPLES_DIR) / "1.txt", fs::path(QUIZ_EXAMPLES_DIR) / "utf8" / "1.txt"};
    for (const char* folder : {QUIZ_FUZZ_CORPUS_DIR, QUIZ_FUZZ_REGRESSIONS_DIR}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file() && entry.path().filename() != "README")
                files.push_back(entry.path());
    }
    std::sort(files.begin() + 2, files.end());
    return files;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isExample(const fs::path& path)
{
    return path.string().starts_with(QUIZ_EXAMPLES_DIR);
}

// Every block ends with its "#" line: what follows it, empty lines or a
// Ctrl-Z and any bytes, the program never reads.
bool blocksAllClosed(const std::string& bytes)
{
    const TaskFile file = parseTaskFile(bytes, ReadDetail::ForAuthors);
    return std::none_of(file.notes.begin(), file.notes.end(),
                        [](const ReadNote& note) { return note.kind == ReadNote::Kind::BlockClosedByEnd; });
}

// "examples/utf8/1.txt" becomes "utf8_1_txt".
std::string testName(const fs::path& path)
{
    std::string name = path.parent_path().filename().string() + "_" + path.filename().string();
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

class TaskFileDocumentTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(TaskFileDocumentTest, keepsTheDocumentsRules)
{
    const auto fault = findDocumentFault(readBytes(GetParam()));
    EXPECT_FALSE(fault.has_value()) << GetParam() << ": " << fault.value_or("");
}

INSTANTIATE_TEST_SUITE_P(TaskFiles, TaskFileDocumentTest, ::testing::ValuesIn(taskFiles()),
                         [](const auto& info) { return testName(info.param); });

// The example quizzes, and the other files whose blocks are all closed.
std::vector<fs::path> closedTaskFiles()
{
    std::vector<fs::path> files = taskFiles();
    std::erase_if(files, [](const fs::path& path) { return !isExample(path) && !blocksAllClosed(readBytes(path)); });
    return files;
}

class ClosedTaskFileTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ClosedTaskFileTest, opensAndSavesByteIdentical)
{
    const std::string bytes = readBytes(GetParam());
    ASSERT_FALSE(bytes.empty() && isExample(GetParam())) << GetParam();
    const TaskDocument document = readTaskDocument(bytes);
    EXPECT_TRUE(document.notesOnSave.empty()) << document.notesOnSave.front();
    EXPECT_EQ(writeTaskDocument(document).bytes, bytes);
}

INSTANTIATE_TEST_SUITE_P(TaskFiles, ClosedTaskFileTest, ::testing::ValuesIn(closedTaskFiles()),
                         [](const auto& info) { return testName(info.param); });

}  // namespace
}  // namespace trainer
