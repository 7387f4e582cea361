#include "screens/TrainerProgram.h"

#include "screens/Navigation.h"

#include <utility>
#include <vector>

namespace trainer {

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               const std::optional<QuizLocation>& quiz, const QuizMemory* memory)
    : random(std::move(randomSource)), engine(state, *random), Form1(state, engine, reporter, pictures),
      Form2(engine, reporter, pictures), Form3(state, reporter), reporter_(reporter), memory_(memory)
{
    connectNavigation(Form1, Form2, Form3);
    QObject::connect(&Form1, &TForm1::quizChosen, &Form1,
                     [this](const QString& path) { open(quizAt(path.toStdString())); });
    if (quiz)
        open(*quiz);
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
    std::vector<tzadanie> topics;
    if (!runReported(reporter_, [&] { topics = readQuizTaskFile(quiz, ReadDetail::TopicsOnly).topics; }))
        return false;
    state.topics = std::move(topics);
    pictures = PictureLoader(quiz.pictureRoot);
    Form1.showTopics();
    if (memory_ && !quiz.shownName.empty())
        memory_->remember(quiz);
    return true;
}

}  // namespace trainer
