#pragma once

#include "content/QuizLocation.h"
#include "content/TaskFileReader.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// The most items a topic of a task file may hold: programs that count a
// topic's questions in one byte ask only the count modulo 256. This
// program asks them all.
inline constexpr std::size_t kMostItemsPerTopic = 255;

// One thing an author should know about a task file.
struct CheckProblem {
    enum class Kind {
        TextCut,                 // a question or answer was cut to 30 characters
        BlockClosedByEnd,        // the last topic has no "#" line
        UndecodableByte,         // a byte the code page lacks became U+FFFD
        NoTopics,                // the file holds no topic at all
        TooFewItems,             // a topic has fewer items than answers offered
        TooManyItems,            // a topic has more items than a task file's topic may hold
        PictureMissing,          // a topic's picture is not found
        PictureInvalid,          // a topic's picture is found but cannot be shown
        FeedbackPictureMissing,  // a picture of the quiz window is not found
        FeedbackPictureInvalid,  // a picture of the quiz window cannot be shown
        DuplicateAnswer,         // two items of a topic have the same answer
        EmptyQuestion,           // an item with no question
        EmptyAnswer,             // an item with no answer
        EmptyItem,               // an empty line inside a topic
    };

    Kind kind;
    std::optional<std::size_t> line;   // 1-based line in the task file, if the problem has one
    std::optional<std::size_t> topic;  // 0-based index into the topics, if the problem belongs to one
    std::string message;               // Russian, for the author
    // DuplicateAnswer: the line of the first item with that answer, which
    // the message names as "в строке N".
    std::optional<std::size_t> earlierLine;
};

// The stable name of a kind for scripts, e.g. "too_few_items".
std::string_view kindName(CheckProblem::Kind kind);

// True for errors: problems for which the program refuses a topic or shows
// the learner an error message. The others are allowed but worth a look.
bool isError(CheckProblem::Kind kind);

// Receives each problem of a check as it is found, in no set order.
using ProblemSink = std::function<void(CheckProblem&&)>;

// Counts the problems of a check as its summary and exit status need them:
// errors and warnings, and which topics have an error of their own.
class ErrorTally {
public:
    explicit ErrorTally(std::size_t topicCount) : topicHasError_(topicCount, false) {}

    void count(const CheckProblem& problem);

    std::size_t errors() const { return errors_; }
    std::size_t warnings() const { return warnings_; }
    // Topics that have no error of their own, counted only when there is no
    // error outside the topics (such as a missing quiz window picture).
    std::size_t topicsWithoutErrors() const;
    // 0 when there is no error, so every topic can be played without an
    // error message; 1 when there is one.
    int exitStatus() const { return errors_ > 0 ? 1 : 0; }

private:
    std::vector<bool> topicHasError_;
    bool errorOutsideTopics_ = false;
    std::size_t errors_ = 0;
    std::size_t warnings_ = 0;
};

// The outcome of checking one task file.
struct TaskFileCheck {
    TaskFile file;                      // what the program itself reads
    std::vector<CheckProblem> problems; // by line; problems without a line last

    // Topics that have no error of their own, counted only when there is no
    // error outside the topics (such as a missing quiz window picture).
    std::size_t topicsWithoutErrors() const;

    // The checker's exit status: 0 when there is no error, so every topic can
    // be played without an error message; 1 when there is one.
    int exitStatus() const;
};

// Checks a task file already read: what the reader mended, the topics'
// items, and the topic and quiz window pictures, looked up from `folder`
// the way the program looks them up.
TaskFileCheck checkTaskFile(TaskFile file, const std::filesystem::path& folder);

// Checks `file` as above, handing each problem to `sink` as it is found
// instead of keeping them, so that the memory a check takes does not grow
// with the number of problems.
void checkTaskFile(const TaskFile& file, const std::filesystem::path& folder, const ProblemSink& sink);

class PictureProbe;

// Checks `file` as above with pictures looked up by `pictures`, which keeps
// what it found for later checks; with nullptr the pictures are not
// checked.
void checkTaskFile(const TaskFile& file, PictureProbe* pictures, const ProblemSink& sink);

// Reads the quiz's task file with the program's reader and checks it with
// the quiz's pictures. Throws TaskFileError, with the program's text after
// the file's shown name, when the file cannot be read.
TaskFileCheck checkQuiz(const QuizLocation& quiz);

}  // namespace trainer
