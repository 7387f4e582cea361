// A day in a classroom: 2000 attempts in one run of the real windows, in
// both modes, over several topics, with right, wrong and skipped answers,
// abandoned attempts, and the results window opened after every finished
// attempt. After a warm-up the heap may grow only by what the new result
// rows hold, and an attempt late in the day takes no longer than one early
// in it, on a fresh program timed in turns with the day's. The figures
// are printed on lines starting with "soak:" for scripts/bench.

#include "tests/screens/QuizFolder.h"
#include "tests/screens/TrainerWindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <malloc.h>
#include <vector>

using namespace trainer;
using namespace trainer::testing;

namespace {

constexpr int kAttempts = 2000;
// Attempts before the heap and the time are first measured: fonts, caches
// and the windows' first layouts settle in these.
constexpr int kWarmUp = 100;
// Attempts compared on each side, early on a fresh program and late in the
// day, played in turns of kTurn attempts.
constexpr int kCompared = 200;
constexpr int kTurn = 10;
// Heap a result row may take: its slot in the shared results (a record of
// three texts, two counts and a time) twice over, for the room the vector
// keeps when it doubles, and the heap part of its three texts (the longest
// topic name here, a mode name and the quiz's folder name, with the
// allocator's own bytes). The results window keeps nothing per row.
constexpr std::size_t kRowBytes = 2 * sizeof(trez) + 256;
// How much longer the late attempts may take than the early ones.
constexpr double kFlatTimeFactor = 1.2;

const std::vector<TopicFixture> kTopics{
    {QStringLiteral("Столицы"), QStringLiteral("capitals.bmp"), 5},
    {QStringLiteral("Таблица умножения"), QStringLiteral("multiplication.bmp"), 8},
    {QStringLiteral("Английские слова"), QStringLiteral("english.bmp"), 6},
    {QStringLiteral("Химия"), QStringLiteral("chemistry.bmp"), 7},
};

// How one attempt is played.
enum class Play {
    AllRight,
    WrongThenRight,  // one wrong answer to each question, then the right one if still open
    SkipOne,         // the second question is skipped
    Abandon,         // the window is closed after two answers
    WrongEverywhere, // two wrong answers to every other question
};
constexpr Play kPlays[] = {Play::AllRight, Play::WrongThenRight, Play::SkipOne, Play::Abandon, Play::WrongEverywhere};

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class Classroom {
public:
    explicit Classroom(TrainerWindows& windows) : w_(windows) {}

    void chooseMode(Mode mode)
    {
        if (mode == w_.state.mode)
            return;
        w_.form1.menuBar()->actions().front()->trigger();
        const char* choice = mode == Mode::Control ? "RadioGroup1Item0" : "RadioGroup1Item1";
        QTest::mouseClick(TrainerWindows::control<QRadioButton>(w_.form1, choice), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(TrainerWindows::control<QPushButton>(w_.form1, "Button1"), Qt::LeftButton);
    }

    // Plays one attempt at `topic` and comes back to the main window.
    // Returns false when the windows did not follow.
    bool play(const TopicFixture& topic, Play how)
    {
        w_.clickTopic(topic.name);
        if (!w_.form2.isVisible())
            return false;
        auto* next = TrainerWindows::control<QPushButton>(w_.form2, "Button1");
        int answers = 0;
        for (int question = 1; w_.form2.isVisible(); ++question) {
            if (question > topic.itemCount + 1)
                return false;
            if (how == Play::Abandon && answers >= 2) {
                w_.form2.close();
                return w_.form1.isVisible();
            }
            const bool skip = how == Play::SkipOne && question == 2;
            const int wrong = how == Play::WrongThenRight ? 1 : how == Play::WrongEverywhere && question % 2 ? 2 : 0;
            for (int i = 0; i < wrong && !skip; ++i) {
                if (QPushButton* button = w_.wrongAnswer(); button && button->isEnabled()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    ++answers;
                }
            }
            if (!skip) {
                if (QPushButton* right = w_.rightAnswer(); right && right->isEnabled()) {
                    QElapsedTimer clock;
                    clock.start();
                    QTest::mouseClick(right, Qt::LeftButton);
                    ++answers;
                    if (w_.form3.isVisible())
                        resultsOpenMs = clock.nsecsElapsed() / 1e6;
                }
            }
            if (w_.form2.isVisible()) {
                QElapsedTimer clock;
                clock.start();
                QTest::mouseClick(next, Qt::LeftButton);
                if (w_.form3.isVisible())
                    resultsOpenMs = clock.nsecsElapsed() / 1e6;
            }
        }
        if (!w_.form3.isVisible())
            return false;
        // The user reads the results: the window is drawn.
        QApplication::processEvents();
        QTest::mouseClick(TrainerWindows::control<QPushButton>(w_.form3, "Button1"), Qt::LeftButton);
        return w_.form1.isVisible();
    }

    // Plays attempt number `attempt` of the day: its mode, its topic and its
    // way of playing. Returns how long it took in ms, back on the main
    // window and drawn, or a negative time when the windows did not follow.
    double playAttemptOfTheDay(int attempt, Play& how)
    {
        // Ten attempts in one mode, then ten in the other.
        chooseMode(attempt / 10 % 2 ? Mode::Control : Mode::Training);
        const TopicFixture& topic = kTopics[std::size_t(attempt) % kTopics.size()];
        // The plays turn at another pace than the topics, so every topic
        // meets every play.
        how = kPlays[std::size_t(attempt / 3) % std::size(kPlays)];
        QElapsedTimer clock;
        clock.start();
        if (!play(topic, how))
            return -1;
        // Back on the main window, which is drawn before the next choice.
        QApplication::processEvents();
        return clock.nsecsElapsed() / 1e6;
    }

    // How long the click that ended the last finished attempt took, the
    // results window's opening included.
    double resultsOpenMs = 0;

private:
    TrainerWindows& w_;
};

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void aDayOfAttemptsKeepsMemoryAndTimeFlat();
};

void SoakTest::aDayOfAttemptsKeepsMemoryAndTimeFlat()
{
    QuizFolder folder;
    QVERIFY(folder.isValid());
    folder.writeQuiz(kTopics);
    folder.writeFeedbackPictures();
    TrainerWindows windows(20261216);
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));

    Classroom classroom(windows);
    std::size_t heapAfterWarmUp = 0;
    std::size_t resultsAfterWarmUp = 0;
    int finished = 0;
    int abandoned = 0;
    QElapsedTimer day;
    day.start();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt == kWarmUp) {
            heapAfterWarmUp = heapInUse();
            resultsAfterWarmUp = windows.state.resultCount;
        }
        Play how = Play::AllRight;
        const double ms = classroom.playAttemptOfTheDay(attempt, how);
        QVERIFY2(ms >= 0, qPrintable(QStringLiteral("attempt %1 did not end on the main window").arg(attempt)));
        (how == Play::Abandon ? abandoned : finished) += 1;
        QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join(u' ')));
    }
    const double dayMs = day.nsecsElapsed() / 1e6;

    QCOMPARE(windows.state.resultCount, std::size_t(kAttempts));
    QCOMPARE(std::size_t(finished), std::size_t(std::count_if(windows.state.results.begin(), windows.state.results.end(),
                                                              [](const trez& result) { return !result.topic.empty(); })));
    const std::size_t newRows = windows.state.resultCount - resultsAfterWarmUp;
    const std::size_t heapGrowth = heapInUse() > heapAfterWarmUp ? heapInUse() - heapAfterWarmUp : 0;
    const double resultsOpenMs = classroom.resultsOpenMs;

    // This machine's speed can change by half within seconds, so the late
    // attempts are timed in turns with the early ones of a fresh program:
    // the same attempts of the day on both, a turn of each at a time, the
    // side that goes first changing every turn.
    TrainerWindows fresh(20261216);
    fresh.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh.form1));
    Classroom freshClassroom(fresh);
    for (int attempt = 0; attempt < kWarmUp; ++attempt) {
        Play how = Play::AllRight;
        QVERIFY2(freshClassroom.playAttemptOfTheDay(attempt, how) >= 0,
                 qPrintable(QStringLiteral("fresh attempt %1 did not end on the main window").arg(attempt)));
    }
    std::vector<double> early;
    std::vector<double> late;
    for (int turn = 0; turn < kCompared / kTurn; ++turn) {
        const int first = kWarmUp + turn * kTurn;
        for (int side = 0; side < 2; ++side) {
            const bool playsFresh = (turn + side) % 2 == 0;
            Classroom& room = playsFresh ? freshClassroom : classroom;
            for (int attempt = first; attempt < first + kTurn; ++attempt) {
                Play how = Play::AllRight;
                const double ms = room.playAttemptOfTheDay(attempt, how);
                QVERIFY2(ms >= 0, qPrintable(QStringLiteral("%1 attempt %2 did not end on the main window")
                                                 .arg(playsFresh ? QStringLiteral("fresh") : QStringLiteral("late"))
                                                 .arg(attempt)));
                (playsFresh ? early : late).push_back(ms);
            }
        }
    }
    QVERIFY2(fresh.reporter.messages.isEmpty(), qPrintable(fresh.reporter.messages.join(u' ')));
    const double earlyMs = median(early);
    const double lateMs = median(late);

    qInfo("soak: attempts %d (finished %d, abandoned %d) in %.0f ms", kAttempts, finished, abandoned, dayMs);
    qInfo("soak: heap growth after %d attempts: %zu bytes for %zu rows, %.0f bytes a row (bound %zu)", kWarmUp,
          heapGrowth, newRows, double(heapGrowth) / double(newRows), kRowBytes);
    qInfo("soak: median attempt %.2f ms early, %.2f ms late, ratio %.2f (bound %.1f)", earlyMs, lateMs,
          lateMs / earlyMs, kFlatTimeFactor);
    qInfo("soak: results window with %d rows opened in %.2f ms", kAttempts, resultsOpenMs);

#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps its own books; mallinfo does not see them.
#else
    QVERIFY2(heapGrowth <= newRows * kRowBytes,
             qPrintable(QStringLiteral("the heap grew by %1 bytes for %2 new rows").arg(heapGrowth).arg(newRows)));
#endif
    QVERIFY2(lateMs <= earlyMs * kFlatTimeFactor,
             qPrintable(QStringLiteral("late attempts take %1 ms, early ones %2 ms").arg(lateMs).arg(earlyMs)));
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
