// A long run of random clicks and keys over the real windows, with a
// fixed seed. After every step the windows and the shared results must
// agree with what the user did.

#include "tests/screens/QuizFolder.h"
#include "tests/screens/TrainerWindows.h"

#include <algorithm>
#include <QAction>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace trainer;
using namespace trainer::testing;

namespace {

constexpr std::uint32_t kSeed = 61046;
constexpr int kSteps = 5000;
// Well under a minute even with the sanitizers' bookkeeping.
constexpr std::chrono::seconds kTimeBudget(50);
// Steps shown when a rule breaks.
constexpr std::size_t kShownSteps = 25;

// Five topics, so the main panel scrolls, one of them too short to start.
const std::vector<TopicFixture> kTopics{
    {QStringLiteral("Пять"), QStringLiteral("five.bmp"), 5},
    {QStringLiteral("Семь"), QStringLiteral("seven.bmp"), 7},
    {QStringLiteral("Три"), QStringLiteral("three.bmp"), 3},
    {QStringLiteral("Шесть"), QStringLiteral("six.bmp"), 6},
    {QStringLiteral("Ещё пять"), QStringLiteral("five-more.bmp"), 5},
};

// Keys a user may press in any window.
const std::vector<Qt::Key> kKeys{Qt::Key_1, Qt::Key_2,      Qt::Key_3,     Qt::Key_4,
                                 Qt::Key_5, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};

struct Action {
    QString what;
    std::function<void()> run;
    // How much more often than a rare action the user takes it.
    int weight = 1;
};

// Users answer and move on far more often than they close a window.
constexpr int kCommon = 4;

QString describe(const trez& result)
{
    return QStringLiteral("{%1, %2 questions, %3 errors, %4}")
        .arg(QString::fromStdString(result.topic))
        .arg(result.total)
        .arg(result.errors)
        .arg(QString::fromStdString(result.modeName));
}

bool sameResult(const trez& a, const trez& b)
{
    return a.topic == b.topic && a.modeName == b.modeName && a.errors == b.errors && a.total == b.total;
}

// Plays the user: picks one of the actions the visible window offers,
// keeps its own account of what should follow, and compares it with the
// windows and the engine.
class RandomUser {
public:
    RandomUser(TrainerWindows& windows, std::uint32_t seed) : windows_(windows), random_(seed) {}

    // Does one random action and returns what it was.
    QString step();

    // The first rule that does not hold after the last step, or empty.
    QString brokenRule() const;

    int finished = 0;
    int abandoned = 0;
    int refused = 0;
    int finishedInControlMode = 0;

private:
    std::vector<Action> choices();
    void addMainWindowChoices(std::vector<Action>& choices);
    void addQuizChoices(std::vector<Action>& choices);
    void addResultsChoices(std::vector<Action>& choices);
    Action keyPress(QWidget& window, int weight = 1);
    // Counts the click on `answer` as an error when it is not the right one.
    // A topic was chosen: an attempt starts, or the topic is refused.
    void noteTopicChosen(std::size_t i);
    void noteAnswer(const QPushButton* answer);
    void noteEndOfAttempt();

    TrainerWindows& windows_;
    std::mt19937 random_;

    // The user's own account.
    std::size_t started_ = 0;
    Mode expectedMode_ = Mode::Training;
    std::size_t topic_ = 0;           // of the running attempt
    Mode modeAtStart_ = Mode::Training;  // of the running attempt
    int wrongAnswers_ = 0;             // in the running attempt
    int allWrongAnswers_ = 0;
    int errorsOfEndedAttempts_ = 0;  // as the engine counted them
    std::map<std::size_t, trez> endedSlots_;
};

QString RandomUser::step()
{
    const bool quizWasVisible = windows_.form2.isVisible();
    std::vector<Action> offered = choices();
    if (offered.empty())
        return QStringLiteral("nothing to do");
    int total = 0;
    for (const Action& action : offered)
        total += action.weight;
    int pick = int(random_() % unsigned(total));
    auto chosen = offered.begin();
    while (pick >= chosen->weight) {
        pick -= chosen->weight;
        ++chosen;
    }
    const Action& action = *chosen;
    action.run();
    if (quizWasVisible && !windows_.form2.isVisible())
        noteEndOfAttempt();
    return action.what;
}

std::vector<Action> RandomUser::choices()
{
    std::vector<Action> offered;
    if (windows_.form1.isVisible())
        addMainWindowChoices(offered);
    else if (windows_.form2.isVisible())
        addQuizChoices(offered);
    else if (windows_.form3.isVisible())
        addResultsChoices(offered);
    return offered;
}

// The main window is never closed: that ends the program.
void RandomUser::addMainWindowChoices(std::vector<Action>& offered)
{
    TForm1& main = windows_.form1;
    const auto& buttons = main.topicButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* button = buttons[i];
        if (!button->isVisible() || !button->isEnabled())
            continue;
        offered.push_back({QStringLiteral("topic %1").arg(kTopics[i].name), [this, &main, button, i] {
                               // The user scrolls the button into view first.
                               TrainerWindows::control<QScrollArea>(main, "TopicArea")->ensureWidgetVisible(button);
                               noteTopicChosen(i);
                               QTest::mouseClick(button, Qt::LeftButton);
                           },
                           kCommon});
    }
    offered.push_back({QStringLiteral("menu Настройки"), [&main] {
                           QMenuBar* bar = main.menuBar();
                           auto* settings = main.findChild<QAction*>(QStringLiteral("N1"));
                           QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(settings).center());
                       }});
    for (const char* name : {"RadioGroup1Item0", "RadioGroup1Item1"}) {
        auto* radio = TrainerWindows::control<QRadioButton>(main, name);
        if (radio->isVisible())
            offered.push_back({QStringLiteral("choose %1").arg(radio->text()),
                               [radio] { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, 5)); }});
    }
    auto* accept = TrainerWindows::control<QPushButton>(main, "Button1");
    if (accept->isVisible()) {
        offered.push_back({QStringLiteral("Принять"), [this, &main, accept] {
                               const bool control =
                                   TrainerWindows::control<QRadioButton>(main, "RadioGroup1Item0")->isChecked();
                               expectedMode_ = control ? Mode::Control : Mode::Training;
                               QTest::mouseClick(accept, Qt::LeftButton);
                           }});
    }
    offered.push_back(keyPress(main));
}

void RandomUser::addQuizChoices(std::vector<Action>& offered)
{
    TForm2& quiz = windows_.form2;
    for (QPushButton* answer : quiz.answerButtons()) {
        if (answer->isVisible() && answer->isEnabled())
            offered.push_back({QStringLiteral("answer %1").arg(answer->accessibleName()), [this, answer] {
                                   noteAnswer(answer);
                                   QTest::mouseClick(answer, Qt::LeftButton);
                               },
                               kCommon});
    }
    auto* next = TrainerWindows::control<QPushButton>(quiz, "Button1");
    if (next->isVisible() && next->isEnabled())
        offered.push_back({next->text(), [next] { QTest::mouseClick(next, Qt::LeftButton); }, kCommon});
    offered.push_back(keyPress(quiz, kCommon));
    offered.push_back({QStringLiteral("close the quiz window"), [&quiz] { quiz.close(); }});
}

void RandomUser::addResultsChoices(std::vector<Action>& offered)
{
    TForm3& results = windows_.form3;
    auto* close = TrainerWindows::control<QPushButton>(results, "Button1");
    offered.push_back({close->text(), [close] { QTest::mouseClick(close, Qt::LeftButton); }});
    offered.push_back(keyPress(results));
    offered.push_back({QStringLiteral("close the results window"), [&results] { results.close(); }});
}

// A key goes to the control that has the focus in `window`, as typing does.
Action RandomUser::keyPress(QWidget& window, int weight)
{
    const Qt::Key key = kKeys[random_() % kKeys.size()];
    return {QStringLiteral("key %1").arg(QKeySequence(key).toString()), [this, &window, key] {
                // Enter on a topic button opens the topic.
                const auto& topics = windows_.form1.topicButtons();
                const auto focusedTopic = std::find(topics.begin(), topics.end(), window.focusWidget());
                if (&window == &windows_.form1 && (key == Qt::Key_Return || key == Qt::Key_Enter)
                    && window.focusWidget() && focusedTopic != topics.end())
                    noteTopicChosen(std::size_t(focusedTopic - topics.begin()));
                if (&window == &windows_.form2 && key >= Qt::Key_1 && key < Qt::Key_1 + kAnswerCount) {
                    const QPushButton* answer = windows_.form2.answerButtons()[std::size_t(key - Qt::Key_1)];
                    if (answer->isVisible() && answer->isEnabled())
                        noteAnswer(answer);
                }
                QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
                QTest::keyClick(target, key);
            },
            weight};
}

void RandomUser::noteTopicChosen(std::size_t i)
{
    if (std::size_t(kTopics[i].itemCount) >= kMinimumItems) {
        ++started_;
        topic_ = i;
        modeAtStart_ = expectedMode_;
        wrongAnswers_ = 0;
    } else {
        ++refused;
    }
}

void RandomUser::noteAnswer(const QPushButton* answer)
{
    if (answer != windows_.rightAnswer()) {
        ++wrongAnswers_;
        ++allWrongAnswers_;
    }
}

void RandomUser::noteEndOfAttempt()
{
    errorsOfEndedAttempts_ += windows_.engine.errorCount();
    trez expected;
    if (windows_.form3.isVisible()) {
        ++finished;
        if (modeAtStart_ == Mode::Control)
            ++finishedInControlMode;
        expected.topic = kTopics[topic_].name.toStdString();
        expected.modeName = modeName(modeAtStart_);
        expected.errors = std::size_t(wrongAnswers_);
        expected.total = std::size_t(kTopics[topic_].itemCount);
    } else {
        ++abandoned;  // its slot stays empty
    }
    endedSlots_[started_] = expected;
    wrongAnswers_ = 0;
}

QString RandomUser::brokenRule() const
{
    const SharedState& state = windows_.state;
    const AttemptEngine& engine = windows_.engine;
    if (windows_.visibleWindows() != 1)
        return QStringLiteral("%1 windows are visible").arg(windows_.visibleWindows());
    if (state.resultCount != started_)
        return QStringLiteral("resultCount is %1 after %2 attempts started").arg(state.resultCount).arg(started_);
    if (engine.running() != windows_.form2.isVisible())
        return QStringLiteral("an attempt runs without the quiz window, or the other way round");
    if (state.mode != expectedMode_)
        return QStringLiteral("mode is %1, chosen was %2").arg(modeName(state.mode).c_str(), modeName(expectedMode_).c_str());
    if (windows_.reporter.messages.size() != refused)
        return QStringLiteral("reports: %1").arg(windows_.reporter.messages.join(u'|'));
    if (engine.totalErrors() != allWrongAnswers_)
        return QStringLiteral("the running error count is %1 after %2 wrong answers")
            .arg(engine.totalErrors())
            .arg(allWrongAnswers_);
    const int runningErrors = engine.running() ? engine.errorCount() : 0;
    if (engine.totalErrors() != errorsOfEndedAttempts_ + runningErrors)
        return QStringLiteral("the running error count is %1, the attempts' errors add up to %2")
            .arg(engine.totalErrors())
            .arg(errorsOfEndedAttempts_ + runningErrors);
    for (const auto& [slot, expected] : endedSlots_) {
        const trez actual = slot < state.results.size() ? state.results[slot] : trez{};
        if (!sameResult(actual, expected))
            return QStringLiteral("result %1 is %2, expected %3").arg(slot).arg(describe(actual), describe(expected));
    }
    if (windows_.form3.isVisible()) {
        const int rows = TrainerWindows::control<QTableView>(windows_.form3, "StringGrid1")->model()->rowCount();
        if (std::size_t(rows) != state.resultCount)
            return QStringLiteral("the results grid has %1 rows for %2 attempts").arg(rows).arg(state.resultCount);
    }
    return {};
}

}  // namespace

class RandomClickRunTest : public QObject {
    Q_OBJECT

private slots:
    void everyStepKeepsWindowsAndResultsConsistent();
};

void RandomClickRunTest::everyStepKeepsWindowsAndResultsConsistent()
{
    QuizFolder folder;
    QVERIFY(folder.isValid());
    folder.writeQuiz(kTopics);
    folder.writeFeedbackPictures();
    TrainerWindows windows(kSeed);
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));

    RandomUser user(windows, kSeed);
    std::deque<QString> recent;
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; step <= kSteps; ++step) {
        recent.push_back(user.step());
        if (recent.size() > kShownSteps)
            recent.pop_front();
        const QString broken = user.brokenRule();
        if (!broken.isEmpty()) {
            const QStringList steps(recent.begin(), recent.end());
            QFAIL(qPrintable(QStringLiteral("step %1 (seed %2): %3\nlast steps: %4")
                                 .arg(step)
                                 .arg(kSeed)
                                 .arg(broken, steps.join(QStringLiteral(", ")))));
        }
    }
    const auto elapsed = std::chrono::milliseconds(clock.elapsed());
    QVERIFY2(elapsed < kTimeBudget, qPrintable(QStringLiteral("%1 steps took %2 ms").arg(kSteps).arg(elapsed.count())));

    // The run went down every road: finished and abandoned attempts in both
    // modes, and a topic too short to start.
    qInfo("%d attempts finished (%d in control mode), %d abandoned, %d refused, in %lld ms", user.finished,
          user.finishedInControlMode, user.abandoned, user.refused, static_cast<long long>(elapsed.count()));
    QVERIFY(user.finished >= 20);
    QVERIFY(user.finishedInControlMode >= 5);
    QVERIFY(user.finished - user.finishedInControlMode >= 5);
    QVERIFY(user.abandoned >= 20);
    QVERIFY(user.refused >= 5);
}

QTEST_MAIN(RandomClickRunTest)
#include "RandomClickRunTest.moc"
