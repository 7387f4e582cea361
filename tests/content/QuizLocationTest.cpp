/*
 * Checks how the path a user gives, or the working folder, becomes a QuizLocation: the task file
 * to read and the folder its pictures are in. The tests lay out small quizzes in a temporary
 * folder, resolve them with quizAt() or quizInWorkingFolder(), and pass the result on to
 * readQuizTaskFile() or quizFolderName(). A missing or unreadable task file shows up when it is
 * read, as a TaskFileError whose code and text are compared.
 */
#include "content/QuizLocation.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace trainer {
namespace {

class QuizLocationTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(root_ / "quiz" / "basa"); }

    // The default text is one closed topic: a name, a picture, one item and "#". That is why the
    // tests that read it expect one topic. Binary mode keeps the line ends as given.
    void write(const std::string& relative, const std::string& text = "T\nt.bmp\na-1\n#\n")
    {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    const trainer::testing::TemporaryFolder folder_;
    const std::filesystem::path& root_ = folder_.path();
};

TEST_F(QuizLocationTest, folderFindsItsTaskFileWhateverTheCase)
{
    for (const char* name : {"1.txt", "1.TXT", "1.Txt"}) {
        write(std::string("quiz/") + name);
        const QuizLocation quiz = quizAt((root_ / "quiz").string());
        EXPECT_EQ(quiz.taskFile, root_ / "quiz" / name);
        EXPECT_EQ(quiz.pictureRoot, root_ / "quiz");
        EXPECT_EQ(readQuizTaskFile(quiz).topics.size(), 1u) << name;
        // Removed so that the next spelling is the one task file in the folder.
        std::filesystem::remove(root_ / "quiz" / name);
    }
}

TEST_F(QuizLocationTest, fileIsTheTaskFileWithPicturesBesideIt)
{
    write("quiz/Викторина.txt");
    const std::string given = (root_ / "quiz" / "Викторина.txt").string();
    const QuizLocation quiz = quizAt(given);
    EXPECT_EQ(quiz.taskFile, given);
    EXPECT_EQ(quiz.pictureRoot, root_ / "quiz");

    // A file named without a folder is in the working folder.
    EXPECT_EQ(quizAt("1.txt").pictureRoot, ".");
}

TEST_F(QuizLocationTest, folderNameIsTheLastFolderOfWhereThePicturesAre)
{
    write("quiz/1.txt");
    write("quiz/Викторина.txt");
    // Taken at run time, since the folder the tests are started from is not fixed.
    const std::filesystem::path working = std::filesystem::current_path();
    struct Case {
        QuizLocation quiz;
        std::string name;
    };
    // The last part of the path as typed is not enough: it is empty after a trailing slash, ".."
    // in "quiz/basa/..", and the picture folder of a bare "1.txt" is ".". These have to be
    // resolved to a real folder name first.
    for (const Case& c : {
             Case{quizAt((root_ / "quiz").string()), "quiz"},
             Case{quizAt((root_ / "quiz").string() + "/"), "quiz"},
             Case{quizAt((root_ / "quiz" / "Викторина.txt").string()), "quiz"},
             Case{quizAt((root_ / "quiz" / "basa" / "..").string()), "quiz"},
             Case{quizInWorkingFolder(), working.filename().string()},
             Case{quizAt("1.txt"), working.filename().string()},
         }) {
        EXPECT_EQ(quizFolderName(c.quiz), c.name) << c.quiz.pictureRoot;
    }
}

TEST_F(QuizLocationTest, errorsNameTheFileAsTheUserGaveIt)
{
    struct Case {
        std::string given;
        std::string shown;
        int code;
    };
    std::filesystem::create_directories(root_ / "empty");
    std::filesystem::create_directories(root_ / "odd" / "1.txt");  // a folder in place of the file
    const std::string base = root_.string() + "/";
    // A path that does not exist is shown as given, while a folder is shown with "1.txt" added. A
    // trailing slash in the given path is not doubled.
    for (const Case& c : {Case{base + "nothing", base + "nothing", ENOENT},
                          Case{base + "empty", base + "empty/1.txt", ENOENT},
                          Case{base + "empty/", base + "empty/1.txt", ENOENT},
                          Case{base + "odd", base + "odd/1.txt", EISDIR}}) {
        try {
            readQuizTaskFile(quizAt(c.given));
            // Reached when nothing was thrown. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.given << ": no error";
        } catch (const TaskFileError& error) {
            EXPECT_EQ(error.code(), c.code) << c.given;
            // The wording after the path is taken from an error made with the code alone, so this
            // checks the prefix and leaves the reader's wording free to change.
            EXPECT_EQ(std::string(error.what()), c.shown + ": " + TaskFileError(c.code).what());
        }
    }
}

TEST_F(QuizLocationTest, workingFolderErrorsKeepTheReadersText)
{
    // The working folder belongs to the whole process, so it is saved here and put back on the
    // last line for the tests that follow.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    try {
        readQuizTaskFile(quizInWorkingFolder());
        ADD_FAILURE() << "no error";
    } catch (const TaskFileError& error) {
        // No path stands before the text here, unlike the errors of a quiz given by its path.
        EXPECT_STREQ(error.what(), "File not found");
    }
    // Upper case on purpose: the search in the working folder ignores case too.
    write("1.TXT");
    EXPECT_EQ(readQuizTaskFile(quizInWorkingFolder()).topics.size(), 1u);
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace trainer
