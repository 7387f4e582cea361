#include "screens/TrainerProgram.h"

#include "screens/Navigation.h"

#include <system_error>
#include <utility>

namespace trainer {

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               const std::optional<QuizLocation>& quiz, const QuizMemory* memory)
    : firstQuiz_(readAhead(quiz)), random(std::move(randomSource)), engine(state, *random),
      Form1(state, engine, reporter, pictures), Form2(engine, reporter, pictures), Form3(state, reporter),
      reporter_(reporter), memory_(memory)
{
    connectNavigation(Form1, Form2, Form3);
    QObject::connect(&Form1, &TForm1::quizChosen, &Form1,
                     [this](const QString& path) { open(quizAt(path.toStdString())); });
    if (quiz)
        replaceTopics(*quiz, [this] { return firstQuiz_.get(); });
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
    return replaceTopics(quiz, [&quiz] { return read(quiz); });
}

TrainerProgram::ReadQuiz TrainerProgram::read(const QuizLocation& quiz)
{
    ReadQuiz read{readQuizTaskFile(quiz, ReadDetail::TopicsOnly).topics, {}};
    read.pictureChecks = checkTopicPictures(PictureLoader(quiz.pictureRoot), read.topics);
    return read;
}

std::future<TrainerProgram::ReadQuiz> TrainerProgram::readAhead(const std::optional<QuizLocation>& quiz)
{
    if (!quiz)
        return {};
    try {
        return std::async(std::launch::async, read, *quiz);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read, *quiz);
    }
}

bool TrainerProgram::replaceTopics(const QuizLocation& quiz, const std::function<ReadQuiz()>& read)
{
    ReadQuiz quizRead;
    if (!runReported(reporter_, [&] { quizRead = read(); }))
        return false;
    state.topics = std::move(quizRead.topics);
    pictures = PictureLoader(quiz.pictureRoot);
    Form1.showTopics(quizRead.pictureChecks);
    if (memory_ && !quiz.shownName.empty())
        memory_->remember(quiz);
    return true;
}

}  // namespace trainer
