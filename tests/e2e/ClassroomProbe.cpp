// The tests' stand-ins for a computer room, built from the program's own
// pieces:
//
//   classroom-probe pupil RESULTS NAME COUNT [SECONDS]
//       a pupil who takes COUNT attempts at a five-item topic through the
//       attempt engine, each sent to RESULTS through the outbox in
//       $XDG_DATA_HOME, then waits (up to SECONDS, 60 by default) until the
//       outbox is empty. Exit status 0 when everything was delivered, 1 when some
//       attempts still wait in the outbox.
//   classroom-probe count RESULTS
//       the teacher's view of RESULTS, on whatever display Qt is given, once
//       its first look has ended: prints "attempts N", "pupils M", "rows R"
//       and the line under its table.
#include "classroom/AttemptRecord.h"
#include "classroom/ClassResults.h"
#include "delivery/DeliveryQueue.h"
#include "quiz/AttemptEngine.h"
#include "quiz/ClockSeededRandom.h"
#include "screens/classroom/ClassResultsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QTest>

#include <iostream>
#include <set>
#include <string>

namespace {

using namespace trainer;

int pupil(const QString& results, const std::string& name, int count, int seconds)
{
    SharedState state;
    tmas items;
    for (int i = 1; i <= 5; ++i)
        items.push_back({"Вопрос " + std::to_string(i), "Ответ " + std::to_string(i), false});
    state.topics = {tzadanie("Столицы", "basa/1.bmp", items)};
    state.quizFolder = "география";
    ClockSeededRandom random;
    AttemptEngine engine(state, random);
    DeliveryQueue queue;
    std::size_t waiting = 0;
    QObject::connect(&queue, &DeliveryQueue::delivered, [&](const DeliveryReport& report) { waiting = report.waiting; });
    engine.setAttemptEnded([&](const AttemptLog& attempt) {
        AttemptRecord record;
        record.id = newAttemptId();
        record.pupil = name;
        record.className = "7Б";
        record.login = "pupil";
        record.machine = QSysInfo::machineHostName().toStdString();
        record.quiz = state.quizFolder;
        record.attempt = attempt;
        if (!queue.send(record, results))
            std::cerr << "the outbox did not keep an attempt\n";
    });
    for (int attempt = 0; attempt < count; ++attempt) {
        engine.startAttempt(0);
        StepResult step = engine.prepare();
        // One wrong answer in every other attempt, then the right ones.
        if (attempt % 2 == 1)
            engine.answer(engine.correctPos() == 0 ? 1 : 0);
        while (step != StepResult::Finished) {
            step = engine.answer(engine.correctPos());
            if (step != StepResult::Finished)
                step = engine.continueAttempt();
        }
        QCoreApplication::processEvents();
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        QTest::qWait(100);
        if (!queue.busy()) {
            queue.deliver();
            QTest::qWait(50);
            if (!queue.busy() && queue.outbox().entries().empty())
                return 0;
        }
    }
    std::cerr << "attempts waiting in the outbox: " << queue.outbox().entries().size() << " (" << waiting << ")\n";
    return 1;
}

int count(const QString& results)
{
    ClassResultsWindow view(results);
    view.dayFilter().setCurrentIndex(view.dayFilter().count() - 1);  // every day
    QEventLoop loop;
    QObject::connect(&view, &ClassResultsWindow::looked, &loop, &QEventLoop::quit);
    loop.exec();
    view.dayFilter().setCurrentIndex(view.dayFilter().count() - 1);
    std::set<std::string> pupils;
    std::size_t attempts = 0;
    const TextTable& table = view.pupilTable();
    for (std::size_t row = 1; row < table.size(); ++row) {
        pupils.insert(table[row][0] + "\n" + table[row][1]);
        attempts += std::stoul(table[row][6]);
    }
    std::cout << "attempts " << attempts << "\npupils " << pupils.size() << "\nrows " << table.size() - 1 << "\n"
              << view.skippedLine().toStdString() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "pupil" && (argc == 5 || argc == 6)) {
        QCoreApplication application(argc, argv);
        return pupil(QString::fromLocal8Bit(argv[2]), argv[3], std::stoi(argv[4]), argc == 6 ? std::stoi(argv[5]) : 60);
    }
    if (mode == "count" && argc == 3) {
        QApplication application(argc, argv);
        return count(QString::fromLocal8Bit(argv[2]));
    }
    std::cerr << "usage: classroom-probe pupil RESULTS NAME COUNT [SECONDS] | count RESULTS\n";
    return 2;
}
