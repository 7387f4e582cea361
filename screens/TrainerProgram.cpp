#include "screens/TrainerProgram.h"

#include <optional>
#include <utility>

namespace trainer {

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               QuizReadAhead firstQuiz, const QuizMemory* memory, FontConfigPreload* fontConfig)
    : firstQuiz_(beforeFirstWindow(std::move(firstQuiz), fontConfig)), random(std::move(randomSource)),
      engine(state, *random), Form1(state, engine, reporter, pictures), reporter_(reporter), memory_(memory),
      navigation_(Form1, [this]() -> TForm2& { return Form2(); }, [this]() -> TForm3& { return Form3(); })
{
    QObject::connect(&Form1, &TForm1::quizChosen, &Form1,
                     [this](const QString& path) { open(quizAt(path.toStdString())); });
    if (const std::optional<QuizLocation>& quiz = firstQuiz_.quiz())
        replaceTopics(*quiz, [this] { return firstQuiz_.take(); });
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
    return replaceTopics(quiz, [&quiz] { return readQuiz(quiz); });
}

QuizReadAhead TrainerProgram::beforeFirstWindow(QuizReadAhead firstQuiz, FontConfigPreload* fontConfig)
{
    firstQuiz.toolkitStarted();
    if (fontConfig)
        fontConfig->wait();
    return firstQuiz;
}

bool TrainerProgram::replaceTopics(const QuizLocation& quiz, const std::function<QuizRead()>& read)
{
    QuizRead quizRead;
    if (!runReported(reporter_, [&] { quizRead = read(); }))
        return false;
    state.topics = std::move(quizRead.topics);
    state.quizFolder = quizFolderName(quiz);
    pictures = PictureLoader(quiz.pictureRoot);
    Form1.showTopics(std::move(quizRead.pictures));
    if (memory_ && !quiz.shownName.empty())
        memory_->remember(quiz);
    return true;
}

}  // namespace trainer
