/*
 * Builds the windows, engine and classroom session around one shared state and routes the requests
 * between them. The public constructors first run the private wiring one, then open a quiz or the
 * editor. Reading a quiz ends in open(), which replaces topics, pictures and classroom data
 * together before the main window lays them out again.
 */
#include "screens/TrainerProgram.h"

#include <utility>

namespace trainer {

TrainerProgram::FontsReady::FontsReady(FontConfigPreload* fontConfig)
{
    if (fontConfig)
        fontConfig->wait();
}

// Members are made in the order they are declared, not as listed here: state and random come
// before the engine, and the engine before Form1. Navigation gets functions rather than windows,
// so the other two forms are made when first called for.
TrainerProgram::TrainerProgram(Wiring, ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               const QuizMemory* memory, FontConfigPreload* fontConfig)
    : fontsReady_(fontConfig), random(std::move(randomSource)),
      engine(state, *random), Form1(state, engine, reporter, pictures), reporter_(reporter), memory_(memory),
      navigation_(Form1, [this]() -> TForm2& { return Form2(); }, [this]() -> TForm3& { return Form3(); })
{
    QObject::connect(&Form1, &TForm1::quizChosen, &Form1,
                     [this](const QString& path) { open(quizAt(path.toStdString())); });
    QObject::connect(&Form1, &TForm1::newQuizAsked, &Form1, [this] { edit(std::nullopt); });
    QObject::connect(&Form1, &TForm1::editQuizAsked, &Form1, [this] { edit(current_); });
    classroom_ = std::make_unique<ClassroomSession>(Form1);
    Form1.setAttemptGate([this] { return classroom_->admitAttempt(Form1); });
    // The folder is read when an attempt ends, not when this is wired.
    engine.setAttemptEnded([this](const AttemptLog& attempt) { classroom_->attemptEnded(attempt, state.quizFolder); });
}

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               StartInEditor editor, const QuizMemory* memory, FontConfigPreload* fontConfig)
    : TrainerProgram(Wiring{}, reporter, std::move(randomSource), memory, fontConfig)
{
    // Set before edit(), which reads it to hold the editor back until show().
    startsInEditor_ = true;
    // Null means that the quiz could not be read; a new one is then opened, so that show() has an
    // editor to show.
    if (!edit(editor.quiz))
        edit(std::nullopt);
}

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               const std::optional<QuizLocation>& firstQuiz, const QuizMemory* memory,
                               FontConfigPreload* fontConfig)
    : TrainerProgram(Wiring{}, reporter, std::move(randomSource), memory, fontConfig)
{
    if (firstQuiz)
        open(*firstQuiz);
    else
        reporter_.report(QStringLiteral("Викторина не найдена: нет ни последней открытой викторины, ни примера, "
                                        "который ставится с программой. Выберите папку викторины или файл "
                                        "заданий: «Открыть…» (Ctrl+O)."));
}

void TrainerProgram::show()
{
    if (startsInEditor_ && editor_) {
        editor_->show();
        editor_->activateWindow();
    } else
        Form1.show();
}

QuizEditor* TrainerProgram::edit(const std::optional<QuizLocation>& quiz)
{
    // An editor the user has closed already is not asked again.
    if (editor_ && editor_->isVisible() && !editor_->close())
        return editor_.get();
    std::unique_ptr<EditedQuiz> edited;
    if (quiz) {
        // The new quiz is read before the old editor object is replaced, so a failed read makes no
        // new editor.
        if (!runReported(reporter_, [&] { edited = EditedQuiz::open(*quiz); }))
            return nullptr;
    } else {
        edited = std::make_unique<EditedQuiz>();
    }
    // The editor goes once it is closed, but not from inside its own close.
    if (editor_)
        editor_.release()->deleteLater();
    editor_ = std::make_unique<QuizEditor>(std::move(edited), reporter_);
    QObject::connect(editor_.get(), &QuizEditor::playRequested, editor_.get(),
                     [this](const QuizLocation& played) { play(played); });
    // False just while a start in the editor is still being set up: no main window visible and
    // neither other form made.
    if (!startsInEditor_ || Form1.isVisible() || form2_ || form3_) {
        editor_->show();
        editor_->raise();
        editor_->activateWindow();
    }
    return editor_.get();
}

void TrainerProgram::play(const QuizLocation& quiz)
{
    QuizLocation named = quiz;
    // open() remembers only quizzes with a shown name, so one without gets its task file's path
    // and is remembered too.
    if (named.shownName.empty())
        named.shownName = quiz.taskFile.string();
    if (!open(named))
        return;
    // With the quiz or results window in view the main window stays as it is, so that two are not
    // shown at once.
    const bool trainerShown = (form2_ && form2_->isVisible()) || (form3_ && form3_->isVisible());
    if (!trainerShown) {
        Form1.show();
        Form1.raise();
        Form1.activateWindow();
    }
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
    // Read into a local first, so that a failure leaves the state, pictures and current quiz
    // untouched.
    std::vector<tzadanie> topics;
    if (!runReported(reporter_, [&] { topics = readQuizTaskFile(quiz, ReadDetail::TopicsOnly).topics; }))
        return false;
    state.topics = std::move(topics);
    state.quizFolder = quizFolderName(quiz);
    current_ = quiz;
    pictures = PictureLoader(quiz.pictureRoot);
    classroom_->quizOpened(quiz, state.topics, pictures);
    // Comes after the topics and pictures are set, because it makes the first rows at once.
    Form1.showTopics();
    if (memory_ && !quiz.shownName.empty())
        memory_->remember(quiz);
    return true;
}

}  // namespace trainer
