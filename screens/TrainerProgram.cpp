#include "screens/TrainerProgram.h"

#include "screens/Navigation.h"

#include <system_error>
#include <utility>

namespace trainer {
namespace {

std::vector<tzadanie> readTopics(const QuizLocation& quiz)
{
    return readQuizTaskFile(quiz, ReadDetail::TopicsOnly).topics;
}

// The topics of `quiz` read on a thread of their own, or, when no thread
// can be had, when asked for; nothing without a quiz.
std::future<std::vector<tzadanie>> readTopicsAhead(const std::optional<QuizLocation>& quiz)
{
    if (!quiz)
        return {};
    try {
        return std::async(std::launch::async, readTopics, *quiz);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, readTopics, *quiz);
    }
}

}  // namespace

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               const std::optional<QuizLocation>& quiz, const QuizMemory* memory)
    : firstTopics_(readTopicsAhead(quiz)), random(std::move(randomSource)), engine(state, *random), Form1(state, engine, reporter, pictures),
      Form2(engine, reporter, pictures), Form3(state, reporter), reporter_(reporter), memory_(memory)
{
    connectNavigation(Form1, Form2, Form3);
    QObject::connect(&Form1, &TForm1::quizChosen, &Form1,
                     [this](const QString& path) { open(quizAt(path.toStdString())); });
    if (quiz)
        replaceTopics(*quiz, [this] { return firstTopics_.get(); });
    else
        reporter_.report(QStringLiteral("Викторина не найдена: нет ни последней открытой викторины, ни примера, "
                                        "который ставится с программой. Выберите папку викторины или файл "
                                        "заданий: «Открыть…» (Ctrl+O)."));
}

void TrainerProgram::show()
{
    Form1.show();
}

bool TrainerProgram::open(const QuizLocation& quiz)
{
    return replaceTopics(quiz, [&quiz] { return readTopics(quiz); });
}

bool TrainerProgram::replaceTopics(const QuizLocation& quiz, const std::function<std::vector<tzadanie>()>& read)
{
    std::vector<tzadanie> topics;
    if (!runReported(reporter_, [&] { topics = read(); }))
        return false;
    state.topics = std::move(topics);
    pictures = PictureLoader(quiz.pictureRoot);
    Form1.showTopics();
    if (memory_ && !quiz.shownName.empty())
        memory_->remember(quiz);
    return true;
}

}  // namespace trainer
