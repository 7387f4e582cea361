/*
 * Runs findReaderFault on the raw bytes of input files from two folders set by build macros, one
 * test per file. The sorted file list becomes the test parameters before any test runs, and a
 * returned fault fails that file's test with its description.
 */
#include "fuzz/ReaderProperties.h"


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

// Every input file of the fuzzer's seed corpus and of its regression
// folder, whose README describes the folder and is no input.
std::vector<fs::path> fuzzInputs()
{
    std::vector<fs::path> inputs;
    for (const char* folder : {QUIZ_FUZZ_CORPUS_DIR, QUIZ_FUZZ_REGRESSIONS_DIR}) {
        // With the error code, a folder that cannot be opened gives an empty range, not an
        // exception, and adds no inputs.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file() && entry.path().filename() != "README")
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "corpus/crlf.txt" becomes "corpus_crlf_txt".
std::string testName(const fs::path& path)
{
    std::string name = path.parent_path().filename().string() + "_" + path.filename().string();
    // gtest takes only letters, digits and underscores in these names and needs them unique, so
    // a.b and a_b in one folder would clash.
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

class FuzzInputTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(FuzzInputTest, readerKeepsItsRules)
{
    // readBytes gives an empty string for a file it cannot open, which would pass for empty input.
    std::ifstream probe(GetParam(), std::ios::binary);
    ASSERT_TRUE(probe.is_open()) << GetParam();
    const auto fault = findReaderFault(readBytes(GetParam()));
    EXPECT_FALSE(fault.has_value()) << GetParam() << ": " << fault.value_or("");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzInputTest, ::testing::ValuesIn(fuzzInputs()),
                         [](const auto& info) { return testName(info.param); });

}  // namespace
}  // namespace trainer
