// Careless and hostile rows pasted into the quiz editor or imported from a
// file: each is refused with one short message and the quiz unchanged, or
// read whole, in bounded time and memory.

#include "PeakMemory.h"
#include "content/DelimitedText.h"
#include "screens/QuizEditor.h"
#include "tests/screens/QuizFolder.h"
#include "tests/screens/TrainerWindows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace trainer;
using namespace trainer::testing;

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// AddressSanitizer's own bookkeeping of each allocation and its slower
// runs leave the time and memory bounds nothing to say.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

enum class Intake { Paste, Import };

QuizEditor& shownEditor(TrainerWindows& windows)
{
    windows.program.show();
    QuizEditor& editor = *windows.program.editor();
    editor.activateWindow();
    if (!QTest::qWaitForWindowActive(&editor))
        qFatal("the editor does not become active");
    return editor;
}

QByteArray repeated(const QByteArray& row, qint64 bytes)
{
    QByteArray text;
    text.reserve(bytes + row.size());
    while (text.size() < bytes)
        text += row;
    return text;
}

}  // namespace

class HostileImportTest : public QObject {
    Q_OBJECT

private slots:
    void eachIsRefusedOrReadInBoundedTimeAndMemory_data();
    void eachIsRefusedOrReadInBoundedTimeAndMemory();
};

void HostileImportTest::eachIsRefusedOrReadInBoundedTimeAndMemory_data()
{
    QTest::addColumn<Intake>("intake");
    QTest::addColumn<QByteArray>("bytes");
    // Items added; -1 for a refusal, which must leave the quiz unchanged.
    QTest::addColumn<int>("itemsAdded");
    // What the one message says, or empty when nothing is to be said.
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("peakRiseBound");

    QByteArray binary;
    for (unsigned i = 0; i < 300000; ++i)
        binary += char((i * 7919u) % 256u);
    QTest::newRow("binary file") << Intake::Import << binary << -1 << QStringLiteral("это не текст")
                                 << 32 * kMegabyte;
    QTest::newRow("NUL bytes in a CSV") << Intake::Import << QByteArray("Вопрос,Ответ\nВопрос 2,От") + '\0' + QByteArray("вет\n")
                                        << -1 << QStringLiteral("это не текст") << 32 * kMegabyte;
    QTest::newRow("NUL bytes in a paste") << Intake::Paste << QByteArray("a\tb\0\n", 5) << -1
                                          << QStringLiteral("это не текст") << 32 * kMegabyte;
    QTest::newRow("paste larger than a task file")
        << Intake::Paste << repeated("Вопрос\tОтвет\n", kMostDelimitedBytes + 1) << -1
        << QStringLiteral("больше 64 МБ") << 32 * kMegabyte;
    QTest::newRow("file larger than a task file")
        << Intake::Import << repeated("Вопрос;Ответ\n", kMostDelimitedBytes + 1) << -1
        << QStringLiteral("больше 64 МБ") << 100 * kMegabyte;
    // One row of ten million empty cells: only its first two are kept.
    QTest::newRow("10 MB line of commas") << Intake::Import << QByteArray(10 * kMegabyte, ',') << 1 << QString()
                                          << 32 * kMegabyte;
    // An unclosed quote on row 3 and 100 000 rows after it, all read.
    QTest::newRow("unclosed quote") << Intake::Import
                                    << "a;b\nc;d\ne;\"f\n" + repeated("Вопрос;Ответ\n", 100000 * 24)
                                    << 100003 << QStringLiteral("В строке 3 кавычка") << 200 * kMegabyte;
    // 10 000 rows with a dash in the question, which a task file line
    // cannot hold, between two good ones.
    QTest::newRow("10 000 refused rows") << Intake::Paste
                                         << "Да\tда\n" + repeated("a-b\tc\n", 10000 * 6) + "Нет\tнет\n" << 2
                                         << QStringLiteral("и ещё 9995.") << 32 * kMegabyte;
    const QByteArray row = "Столица Франции\tПариж\n";
    const QByteArray large = repeated(row, 50 * kMegabyte);
    // Read whole: the quiz then holds 1.3 million items, with their undo step.
    QTest::newRow("50 MB paste") << Intake::Paste << large << int(large.size() / row.size()) << QString()
                                 << 10 * large.size();
}

void HostileImportTest::eachIsRefusedOrReadInBoundedTimeAndMemory()
{
    QFETCH(Intake, intake);
    QFETCH(QByteArray, bytes);
    QFETCH(int, itemsAdded);
    QFETCH(QString, message);
    QFETCH(qint64, peakRiseBound);

    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    const QString table = folder.path() + QStringLiteral("/таблица.csv");
    QString pasted;
    if (intake == Intake::Import)
        folder.writeFile(QStringLiteral("таблица.csv"), bytes);
    else
        pasted = QString::fromUtf8(bytes);
    bytes.clear();
    const int itemsBefore = editor.quiz().itemCount(0);

    PeakMemory memory;
    QElapsedTimer clock;
    clock.start();
    if (intake == Intake::Import)
        editor.importTable(table);
    else
        editor.pasteRows(pasted);
    const qint64 took = clock.elapsed();
    qInfo("%lld ms, %s", took, qPrintable(memory.describe()));

    if (!kAddressSanitizer) {
        QVERIFY2(took < 30000, qPrintable(QString::number(took)));
        QVERIFY2(memory.rise() < peakRiseBound, qPrintable(memory.describe()));
    }
    if (message.isEmpty()) {
        QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    } else {
        QCOMPARE(windows.reporter.messages.size(), 1);
        QVERIFY2(windows.reporter.messages.front().contains(message), qPrintable(windows.reporter.messages.front()));
        // A box a screen holds.
        QVERIFY2(windows.reporter.messages.front().count(QLatin1Char('\n')) < 12,
                 qPrintable(windows.reporter.messages.front()));
    }
    QCOMPARE(editor.quiz().topicCount(), 1);
    if (itemsAdded < 0) {
        QCOMPARE(editor.quiz().itemCount(0), itemsBefore);
        QVERIFY(editor.quiz().history().isClean());
    } else {
        QCOMPARE(editor.quiz().itemCount(0), itemsBefore + itemsAdded);
    }
}

QTEST_MAIN(HostileImportTest)

#include "HostileImportTest.moc"
