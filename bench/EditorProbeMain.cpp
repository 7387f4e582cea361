// Editor probe: starts the program in the quiz editor on the quiz in the
// folder given, as `quiz-trainer --edit` started there does, and once the
// editor has been shown and painted saves the quiz and ends. A save that
// fails, or any error report, ends it with status 1.
//
// usage: bench-editor-probe [--phases] FOLDER
//        bench-editor-probe --scroll FOLDER
// --phases prints, on stdout, the milliseconds from the start of main to
// the end of each step and the resident memory then, and at the end the
// process's peak resident memory and the number of entries in the
// editor's panel of problems.
// --scroll saves nothing: after the first paint it chooses, in turn, the
// topic of most text and the topic of most items (the first of them), and
// scrolls each one's item table from top to bottom a wheel turn at a time,
// each step handled and painted before the next. It prints one line per
// topic:
//   scroll TOPIC ITEMS TEXT_KIB SWITCH_MS STEPS LONGEST_MS LONGEST_AT MEDIAN_MS
// TOPIC counts from 1; SWITCH_MS is choosing the topic until its items are
// painted, -1 for the topic shown at start; LONGEST_AT is the top row
// (from 1) the longest step scrolled to.

#include "ExitingReporter.h"
#include "PaintedExit.h"
#include "ProcessStatus.h"

#include "quiz/ClockSeededRandom.h"
#include "screens/ApplicationTitle.h"
#include "screens/FontConfigPreload.h"
#include "screens/TrainerProgram.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "bench-editor-probe: %s\n", message);
    std::fflush(nullptr);
    std::_Exit(1);
}

// Counts the paint events of one widget, so that a step that painted
// nothing is not taken for a fast one.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

template <typename Widget>
Widget& child(QWidget& window, const char* name)
{
    auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        fail((std::string("the editor has no ") + name).c_str());
    return *found;
}

// The bytes of the UTF-8 texts of `topic`'s items.
std::size_t textBytes(const trainer::EditedQuiz& quiz, int topic)
{
    std::size_t bytes = 0;
    for (const trainer::DocumentItem& item : quiz.topic(topic).items)
        bytes += item.question().size() + item.answer().size();
    return bytes;
}

// Chooses `topic` in the editor's topic list, then scrolls its item table
// from the top to the bottom, and prints what it took.
void scrollTopic(trainer::QuizEditor& editor, int topic)
{
    auto& topics = child<QListView>(editor, "topicsView");
    auto& items = child<QTableView>(editor, "itemsView");
    PaintCounter paints(*items.viewport());

    // The topic shown at start needs no choosing, and its switch is not
    // timed (printed as -1).
    double switchMillis = -1;
    if (topics.currentIndex().row() != topic) {
        const Clock::time_point chosen = Clock::now();
        topics.setCurrentIndex(topics.model()->index(topic, 0));
        QApplication::processEvents();
        switchMillis = millisSince(chosen);
        if (paints.count() == 0)
            fail("choosing a topic did not paint its items");
    }
    if (items.model()->rowCount() != editor.quiz().itemCount(topic))
        fail("the item table does not show the topic chosen");

    QScrollBar& bar = *items.verticalScrollBar();
    const int step = std::max(1, bar.singleStep() * QApplication::wheelScrollLines());
    std::vector<double> steps;
    double longest = 0;
    int longestAt = 0;
    for (int value = bar.minimum() + step;; value += step) {
        const int target = std::min(value, bar.maximum());
        const int paintsBefore = paints.count();
        const Clock::time_point start = Clock::now();
        bar.setValue(target);
        QApplication::processEvents();
        const double took = millisSince(start);
        if (paints.count() == paintsBefore)
            fail("a scroll step painted nothing");
        steps.push_back(took);
        if (took > longest) {
            longest = took;
            longestAt = items.rowAt(0) + 1;
        }
        if (target == bar.maximum())
            break;
    }
    if (steps.empty())
        fail("the item table has nothing to scroll");

    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("scroll %d %d %.1f %.2f %zu %.2f %d %.2f\n", topic + 1, editor.quiz().itemCount(topic),
                static_cast<double>(textBytes(editor.quiz(), topic)) / 1024, switchMillis, steps.size(), longest, longestAt,
                sorted[sorted.size() / 2]);
}

// The topic of most text, then the topic of most items, the first of them;
// in that order the second is chosen too when it is the one shown at start.
std::vector<int> topicsToScroll(const trainer::EditedQuiz& quiz)
{
    int most = -1;
    int heaviest = -1;
    std::size_t heaviestBytes = 0;
    for (int topic = 0; topic < quiz.topicCount(); ++topic) {
        if (most < 0 || quiz.itemCount(topic) > quiz.itemCount(most))
            most = topic;
        const std::size_t bytes = textBytes(quiz, topic);
        if (heaviest < 0 || bytes > heaviestBytes) {
            heaviest = topic;
            heaviestBytes = bytes;
        }
    }
    if (most < 0)
        fail("the quiz has no topics");
    if (heaviest == most)
        return {most};
    return {heaviest, most};
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool phases = argc == 3 && std::strcmp(argv[1], "--phases") == 0;
    const bool scroll = argc == 3 && std::strcmp(argv[1], "--scroll") == 0;
    if (argc != 2 && !phases && !scroll) {
        std::fprintf(stderr,
                     "usage: bench-editor-probe [--phases] FOLDER\n       bench-editor-probe --scroll FOLDER\n");
        return 2;
    }
    const Clock::time_point start = Clock::now();
    const auto mark = [&](const char* step) {
        if (phases)
            std::printf("%-16s %8.2f ms %8ld kB resident\n", step, millisSince(start), statusKilobytes("VmRSS"));
    };
    mark("main");
    const char* folder = argv[argc - 1];
    if (::chdir(folder) != 0) {
        std::perror(folder);
        return 2;
    }
    int qtArgc = 1;

    trainer::FontConfigPreload fontConfig;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(trainer::applicationTitle(QCoreApplication::applicationFilePath()));
    mark("application");

    trainer::bench::ExitingReporter reporter;
    trainer::TrainerProgram program(reporter, std::make_unique<trainer::ClockSeededRandom>(),
                                    trainer::TrainerProgram::StartInEditor{trainer::quizInWorkingFolder()}, nullptr,
                                    &fontConfig);
    trainer::QuizEditor* editor = program.editor();
    if (!editor || !editor->quiz().location() || editor->quiz().isNew())
        fail("the editor did not open the quiz");
    mark("editor");

    if (scroll) {
        trainer::bench::whenFirstPainted(*editor, [editor] {
            for (int topic : topicsToScroll(editor->quiz()))
                scrollTopic(*editor, topic);
            std::fflush(nullptr);
            std::_Exit(0);
        });
    } else {
        trainer::bench::exitOncePainted(*editor, [&] {
            mark("painted");
            // An unedited save writes nothing: an answer changed and changed
            // back gives the save a whole file to write, the bytes it read.
            trainer::EditedQuiz& quiz = editor->quiz();
            if (quiz.topicCount() > 0 && quiz.itemCount(0) > 0) {
                const std::string answer = quiz.topic(0).items.front().answer();
                quiz.setItemText(0, 0, trainer::EditedQuiz::Field::Answer, answer + "!");
                quiz.setItemText(0, 0, trainer::EditedQuiz::Field::Answer, answer);
            }
            if (!editor->save())
                fail("the quiz was not saved");
            mark("saved");
            if (phases) {
                std::printf("%-16s %20ld kB\n", "peak resident", statusKilobytes("VmHWM"));
                std::printf("%-16s %20lld\n", "problems listed", static_cast<long long>(editor->problemTexts().size()));
            }
        });
    }
    program.show();
    if (!editor->isVisible())
        fail("the editor is not shown");
    return QApplication::exec();
}
