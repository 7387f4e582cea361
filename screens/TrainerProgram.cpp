#include "screens/TrainerProgram.h"

#include <utility>

namespace trainer {

TrainerProgram::FontsReady::FontsReady(FontConfigPreload* fontConfig)
{
    if (fontConfig)
        fontConfig->wait();
}

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               const std::optional<QuizLocation>& firstQuiz, const QuizMemory* memory,
                               FontConfigPreload* fontConfig)
    : fontsReady_(fontConfig), random(std::move(randomSource)),
      engine(state, *random), Form1(state, engine, reporter, pictures), reporter_(reporter), memory_(memory),
      navigation_(Form1, [this]() -> TForm2& { return Form2(); }, [this]() -> TForm3& { return Form3(); })
{
    QObject::connect(&Form1, &TForm1::quizChosen, &Form1,
                     [this](const QString& path) { open(quizAt(path.toStdString())); });
    if (firstQuiz)
        open(*firstQuiz);
    else
        reporter_.report(QStringLiteral("Викторина не найдена: нет ни последней открытой викторины, ни примера, "
                                        "который ставится с программой. Выберите папку викторины или файл "
                                        "заданий: «Открыть…» (Ctrl+O)."));
}

void TrainerProgram::show()
{
    Form1.show();
}

TForm2& TrainerProgram::Form2()
{
    if (!form2_) {
        form2_ = std::make_unique<TForm2>(engine, reporter_, pictures);
        navigation_.connect(*form2_);
    }
    return *form2_;
}

TForm3& TrainerProgram::Form3()
{
    if (!form3_) {
        form3_ = std::make_unique<TForm3>(state, reporter_);
        navigation_.connect(*form3_);
    }
    return *form3_;
}

bool TrainerProgram::open(const QuizLocation& quiz)
{
    std::vector<tzadanie> topics;
    if (!runReported(reporter_, [&] { topics = readQuizTaskFile(quiz, ReadDetail::TopicsOnly).topics; }))
        return false;
    state.topics = std::move(topics);
    state.quizFolder = quizFolderName(quiz);
    pictures = PictureLoader(quiz.pictureRoot);
    Form1.showTopics();
    if (memory_ && !quiz.shownName.empty())
        memory_->remember(quiz);
    return true;
}

}  // namespace trainer
