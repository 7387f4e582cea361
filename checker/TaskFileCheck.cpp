/*
 * Walks a task file already read and reports what its author may want to mend: first the reader's
 * notes, then each topic's item count, picture and items, and last the pictures of the quiz
 * window. A Checker hands each problem straight to the sink and keeps none. The checkTaskFile
 * overloads build on each other: one collects and sorts, one makes a PictureProbe for a folder,
 * and both end in the one that takes a probe pointer. ErrorTally turns the problems into counts,
 * topics without errors and an exit status.
 */
#include "checker/TaskFileCheck.h"

#include "checker/PictureProbe.h"

#include "content/QuizFileLocator.h"
#include "content/QuizLocation.h"
#include "pictures/FeedbackPictures.h"
#include "pictures/PictureError.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureNames.h"
#include "quiz/Zadanie.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace trainer {
namespace {

std::string inGuillemets(std::string_view text)
{
    return "«" + std::string(text) + "»";
}

// The topic whose lines include `line`: the last one starting at or before it.
std::optional<std::size_t> topicOfLine(const TaskFile& file, std::size_t line)
{
    std::optional<std::size_t> topic;
    for (std::size_t i = 0; i < file.lines.size() && file.lines[i].name <= line; ++i)
        topic = i;
    return topic;
}

// Keeps references to the file and the sink, so both must outlive run(). It is meant for a single
// run inside checkTaskFile.
class Checker {
public:
    Checker(const TaskFile& file, PictureProbe* pictures, const ProblemSink& sink)
        : file_(file), pictures_(pictures), sink_(sink)
    {
    }

    void run()
    {
        // Notes go out before the topics' problems, so the sink does not see rising line numbers;
        // a caller that wants them by line has to sort. A file with no topics still has its quiz
        // window pictures checked.
        for (const ReadNote& note : file_.notes)
            reportNote(note);
        if (file_.topics.empty())
            add(CheckProblem::Kind::NoTopics, std::nullopt, std::nullopt, "в файле нет ни одной темы");
        for (std::size_t i = 0; i < file_.topics.size(); ++i)
            checkTopic(i);
        checkFeedbackPictures();
    }

private:
    void add(CheckProblem::Kind kind, std::optional<std::size_t> line, std::optional<std::size_t> topic,
             std::string message)
    {
        // earlierLine stays empty here; the duplicate answer check, which needs it, builds its
        // problem itself.
        sink_({kind, line, topic, std::move(message), std::nullopt});
    }

    void reportNote(const ReadNote& note)
    {
        // Empty for a line before the first topic, which is why the message about the unclosed
        // topic tests it before quoting a name.
        const auto topic = topicOfLine(file_, note.line);
        switch (note.kind) {
        case ReadNote::Kind::TextCut:
            add(CheckProblem::Kind::TextCut, note.line, topic,
                "текст длиннее " + std::to_string(kShortTextLength) + " символов обрезан, потеряна часть "
                    + inGuillemets(note.text));
            break;
        case ReadNote::Kind::BlockClosedByEnd:
            add(CheckProblem::Kind::BlockClosedByEnd, note.line, topic,
                "последняя тема" + (topic ? " " + inGuillemets(file_.topics[*topic].name) : std::string())
                    + " не закрыта строкой «#», её закрыл конец файла");
            break;
        case ReadNote::Kind::UndecodableByte:
            add(CheckProblem::Kind::UndecodableByte, note.line, topic,
                "в строке есть байт, которого нет в кодировке Windows-1251, он заменён знаком «\xEF\xBF\xBD»");
            break;
        }
    }

    void checkTopic(std::size_t index)
    {
        const tzadanie& topic = file_.topics[index];
        const TopicLines& lines = file_.lines[index];

        // hasEnoughItems decides and kMinimumItems is only quoted in the text, so the two must
        // agree.
        if (!hasEnoughItems(topic.items()))
            add(CheckProblem::Kind::TooFewItems, lines.name, index,
                "в теме " + inGuillemets(topic.name) + " вопросов: " + std::to_string(topic.items().size())
                    + ", а нужно не меньше " + std::to_string(kMinimumItems) + ", тему нельзя начать");

        // The limit is the largest number one byte can hold. For 300 items the message says that
        // byte-counting programs ask 300 % 256 = 44 of them, and for 256 items it says 0.
        if (const std::size_t count = topic.items().size(); count > kMostItemsPerTopic)
            add(CheckProblem::Kind::TooManyItems, lines.name, index,
                "в теме " + inGuillemets(topic.name) + " вопросов: " + std::to_string(count) + ", больше "
                    + std::to_string(kMostItemsPerTopic) + ": эта программа задаст все " + std::to_string(count)
                    + ", а программы, которые считают вопросы одним байтом, — только " + std::to_string(count % 256)
                    + "; разделите тему на несколько");

        if (pictures_) {
            // Probed even when the topic's picture line is empty, so that the message can quote
            // the loader's own error; reportTopicPicture then tells that case apart.
            const std::string picture = topicPictureName(topic);
            if (const PictureOutcome& outcome = pictures_->probe(picture); !outcome.ok)
                reportTopicPicture(index, picture, outcome);
        }

        // The keys are views of answers held by file_, which must not change during the check. The
        // map is made anew for each topic, so the same answer in two topics is not a duplicate.
        std::map<std::string_view, std::size_t> firstLineOfAnswer;
        for (std::size_t i = 0; i < topic.items().size(); ++i) {
            const tvopros& item = topic.items()[i];
            // The reader's item lines have to run parallel to the topic's items, one line number
            // for each item.
            const std::size_t line = lines.items[i];
            if (item.question.empty() && item.answer.empty()) {
                add(CheckProblem::Kind::EmptyItem, line, index,
                    "вопрос и ответ пустые: пустая строка внутри темы или строка из одного «-»");
                // One problem stands for the whole empty line; going on would report an empty
                // question and an empty answer as well.
                continue;
            }
            // No continue here: an item without a question can still have an empty or repeated
            // answer.
            if (item.question.empty())
                add(CheckProblem::Kind::EmptyQuestion, line, index,
                    "пустой вопрос: перед «-» нет текста или в строке нет «-»");
            if (item.answer.empty()) {
                add(CheckProblem::Kind::EmptyAnswer, line, index, "пустой ответ: после «-» нет текста");
                // Empty answers do not enter the map, so several of them are not also reported as
                // duplicates.
                continue;
            }
            const auto [earlier, isNew] = firstLineOfAnswer.emplace(item.answer, line);
            if (!isNew) {
                // DocumentCheck::check searches this message for "в строке" and the number to put
                // a table row in its place, so the wording must be changed in both places
                // together.
                CheckProblem problem{CheckProblem::Kind::DuplicateAnswer, line, index,
                                     "ответ " + inGuillemets(item.answer) + " уже есть в строке "
                                         + std::to_string(earlier->second)
                                         + ": среди вариантов могут оказаться две одинаковые кнопки",
                                     earlier->second};
                sink_(std::move(problem));
            }
        }
    }

    void reportTopicPicture(std::size_t index, const std::string& picture, const PictureOutcome& outcome)
    {
        const tzadanie& topic = file_.topics[index];
        const std::size_t line = file_.lines[index].picture;
        const std::string programSays = " (программа сообщит " + inGuillemets(outcome.error) + ")";
        // Comes before the test of outcome.found, because an empty picture line is reported as
        // missing whatever the lookup found.
        if (topic.picture.empty())
            add(CheckProblem::Kind::PictureMissing, line, index,
                "у темы " + inGuillemets(topic.name) + " не указана картинка: строка картинки пустая" + programSays);
        else if (outcome.found)
            add(CheckProblem::Kind::PictureInvalid, line, index,
                "картинка темы не читается: " + QuizFileLocator::displayName(picture) + programSays);
        else
            add(CheckProblem::Kind::PictureMissing, line, index,
                "картинка темы не найдена: " + QuizFileLocator::displayName(picture) + programSays);
    }

    void checkFeedbackPictures()
    {
        if (!pictures_)
            return;
        for (const FeedbackPictureFacts& picture : kFeedbackPictures) {
            const std::string name = picture.file;
            // Uses the same probe as the topics, so a picture already probed under this name is
            // not decoded again while its file is unchanged.
            const PictureOutcome& outcome = pictures_->probe(name);
            if (outcome.ok)
                continue;
            // These pictures belong to no line and no topic, so an error here makes
            // topicsWithoutErrors return 0 for the whole quiz.
            add(outcome.found ? CheckProblem::Kind::FeedbackPictureInvalid : CheckProblem::Kind::FeedbackPictureMissing,
                std::nullopt, std::nullopt,
                std::string(picture.role) + (outcome.found ? " не читается: " : " не найдена: ")
                    + QuizFileLocator::displayName(name) + " (программа сообщит " + inGuillemets(outcome.error) + ")");
        }
    }

    const TaskFile& file_;
    PictureProbe* pictures_;  // nullptr: the pictures are not checked
    const ProblemSink& sink_;
};

}  // namespace

std::string_view kindName(CheckProblem::Kind kind)
{
    // Has no default, so compilers that warn about unhandled enumerators can point out a new kind
    // that was given no name.
    switch (kind) {
    case CheckProblem::Kind::TextCut:
        return "text_cut";
    case CheckProblem::Kind::BlockClosedByEnd:
        return "block_closed_by_end";
    case CheckProblem::Kind::UndecodableByte:
        return "undecodable_byte";
    case CheckProblem::Kind::NoTopics:
        return "no_topics";
    case CheckProblem::Kind::TooFewItems:
        return "too_few_items";
    case CheckProblem::Kind::TooManyItems:
        return "too_many_items";
    case CheckProblem::Kind::PictureMissing:
        return "picture_missing";
    case CheckProblem::Kind::PictureInvalid:
        return "picture_invalid";
    case CheckProblem::Kind::FeedbackPictureMissing:
        return "feedback_picture_missing";
    case CheckProblem::Kind::FeedbackPictureInvalid:
        return "feedback_picture_invalid";
    case CheckProblem::Kind::DuplicateAnswer:
        return "duplicate_answer";
    case CheckProblem::Kind::EmptyQuestion:
        return "empty_question";
    case CheckProblem::Kind::EmptyAnswer:
        return "empty_answer";
    case CheckProblem::Kind::EmptyItem:
        return "empty_item";
    }
    return "unknown";
}

bool isError(CheckProblem::Kind kind)
{
    // A new kind counts as a warning until it is listed here, and so leaves the exit status at 0.
    switch (kind) {
    case CheckProblem::Kind::NoTopics:
    case CheckProblem::Kind::TooFewItems:
    case CheckProblem::Kind::PictureMissing:
    case CheckProblem::Kind::PictureInvalid:
    case CheckProblem::Kind::FeedbackPictureMissing:
    case CheckProblem::Kind::FeedbackPictureInvalid:
        return true;
    default:
        return false;
    }
}

void ErrorTally::count(const CheckProblem& problem)
{
    if (!isError(problem.kind)) {
        ++warnings_;
        return;
    }
    ++errors_;
    // The range test guards the vector access: an index beyond the count given to the constructor
    // is treated as an error outside the topics.
    if (problem.topic && *problem.topic < topicHasError_.size())
        topicHasError_[*problem.topic] = true;
    else
        errorOutsideTopics_ = true;
}

std::size_t ErrorTally::topicsWithoutErrors() const
{
    // With five topics, two of them with errors, the result is 3; one more error outside the
    // topics makes it 0.
    if (errorOutsideTopics_)
        return 0;
    return static_cast<std::size_t>(std::count(topicHasError_.begin(), topicHasError_.end(), false));
}

std::size_t TaskFileCheck::topicsWithoutErrors() const
{
    // Counted afresh at each call, because the list of problems is public and may have changed
    // since.
    ErrorTally tally(file.topics.size());
    for (const CheckProblem& problem : problems)
        tally.count(problem);
    return tally.topicsWithoutErrors();
}

int TaskFileCheck::exitStatus() const
{
    ErrorTally tally(file.topics.size());
    for (const CheckProblem& problem : problems)
        tally.count(problem);
    return tally.exitStatus();
}

void checkTaskFile(const TaskFile& file, PictureProbe* pictures, const ProblemSink& sink)
{
    Checker(file, pictures, sink).run();
}

void checkTaskFile(const TaskFile& file, const std::filesystem::path& folder, const ProblemSink& sink)
{
    // Lives for this call only: outcomes are shared between the topics of one check and then
    // forgotten.
    PictureProbe pictures(folder);
    checkTaskFile(file, &pictures, sink);
}

TaskFileCheck checkTaskFile(TaskFile file, const std::filesystem::path& folder)
{
    TaskFileCheck check;
    check.file = std::move(file);
    checkTaskFile(check.file, folder, [&check](CheckProblem&& problem) { check.problems.push_back(std::move(problem)); });
    // The stable sort keeps problems of one line in the order found, the reader's notes first.
    std::stable_sort(check.problems.begin(), check.problems.end(), [](const CheckProblem& a, const CheckProblem& b) {
        // Puts problems without a line last. Past this test both have a line or both lack one, so
        // the 0 below is only ever compared with another 0.
        if (a.line.has_value() != b.line.has_value())
            return a.line.has_value();
        return a.line.value_or(0) < b.line.value_or(0);
    });
    return check;
}

TaskFileCheck checkQuiz(const QuizLocation& quiz)
{
    return checkTaskFile(readQuizTaskFile(quiz), quiz.pictureRoot);
}

}  // namespace trainer
