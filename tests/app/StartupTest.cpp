// The program's start-up from its command line: what it prints and how it
// ends without windows, or which quiz its windows show, from a working
// folder that is not the quiz folder; from the desktop menu, the quiz the
// user opened last.

#include "QuizFolder.h"
#include "TemporaryHome.h"
#include "TrainerWindows.h"

#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <sstream>
#include <string>
#include <vector>

using namespace trainer;
using namespace trainer::testing;

namespace {

const QString kElsewhere = QStringLiteral("другая викторина");

// Three topics in Windows-1251 with CR LF line ends, as a quiz made on
// Windows is: "Столицы", "Числа", "Слова".
QByteArray windowsTaskFile()
{
    QByteArray bytes;
    for (const char* topic : {"\xD1\xF2\xEE\xEB\xE8\xF6\xFB\r\ns.bmp\r\n", "\xD7\xE8\xF1\xEB\xE0\r\nn.bmp\r\n",
                              "\xD1\xEB\xEE\xE2\xE0\r\nw.bmp\r\n"}) {
        bytes += topic;
        for (int k = 1; k <= 5; ++k)
            bytes += QByteArray("q") + QByteArray::number(k) + "-a" + QByteArray::number(k) + "\r\n";
        bytes += "#\r\n";
    }
    return bytes;
}

QStringList shownTopics(const TForm1& form)
{
    QStringList shown;
    for (const QPushButton* button : form.topicButtons())
        shown.append(button ? button->text() : QStringLiteral("<not made>"));
    return shown;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandLineDecidesWhatTheProgramShows_data();
    void commandLineDecidesWhatTheProgramShows();
    void menuLaunchOpensTheQuizOpenedLastThenTheSampleThenNone();

private:
    std::unique_ptr<QuizFolder> folder_;
};

void StartupTest::init()
{
    // The working folder holds a quiz of its own; the other quiz is in a
    // folder below it, with its task file named in capitals.
    folder_ = std::make_unique<QuizFolder>();
    QVERIFY(folder_->isValid());
    folder_->writeQuiz({{QStringLiteral("Здесь 1"), QStringLiteral("a.bmp")},
                        {QStringLiteral("Здесь 2"), QStringLiteral("b.bmp")}});
    folder_->writeFile(kElsewhere + QStringLiteral("/1.TXT"), windowsTaskFile());
    for (const char* picture : {"s.bmp", "n.bmp", "w.bmp"})
        folder_->writeDrawing(kElsewhere + QStringLiteral("/basa/") + QLatin1String(picture), Qt::white, Qt::blue);
    // A folder in place of the task file: it exists, but cannot be read.
    folder_->writeFile(QStringLiteral("сломанная/1.txt/x"), "x");
}

void StartupTest::cleanup()
{
    folder_.reset();
}

void StartupTest::commandLineDecidesWhatTheProgramShows_data()
{
    QTest::addColumn<QStringList>("arguments");  // "{folder}" stands for the working folder's full path
    QTest::addColumn<int>("exitStatus");         // -1: the windows open
    QTest::addColumn<QString>("printed");        // the start of what goes to stdout (status 0) or stderr (2)
    QTest::addColumn<QStringList>("topics");
    QTest::addColumn<QStringList>("messages");

    const QStringList here{QStringLiteral("Здесь 1"), QStringLiteral("Здесь 2")};
    const QStringList elsewhere{QStringLiteral("Столицы"), QStringLiteral("Числа"), QStringLiteral("Слова")};
    const QString usage = QStringLiteral("\nИспользование: quiz-trainer [--edit] [ПАПКА | ФАЙЛ]\n");

    QTest::newRow("none") << QStringList() << -1 << QString() << here << QStringList();
    QTest::newRow("folder") << QStringList{kElsewhere} << -1 << QString() << elsewhere << QStringList();
    QTest::newRow("folder, full path") << QStringList{QStringLiteral("{folder}/") + kElsewhere} << -1 << QString()
                                       << elsewhere << QStringList();
    QTest::newRow("file") << QStringList{kElsewhere + QStringLiteral("/1.TXT")} << -1 << QString() << elsewhere
                          << QStringList();
    QTest::newRow("toolkit option, then folder")
        << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"), kElsewhere} << -1 << QString() << elsewhere
        << QStringList();
    QTest::newRow("missing") << QStringList{QStringLiteral("нет такой")} << -1 << QString() << QStringList()
                             << QStringList{QStringLiteral("нет такой: File not found.")};
    QTest::newRow("unreadable") << QStringList{QStringLiteral("сломанная")} << -1 << QString() << QStringList()
                                << QStringList{QStringLiteral("сломанная/1.txt: I/O error 21.")};
    QTest::newRow("second argument") << QStringList{kElsewhere, QStringLiteral("ещё")} << 2
                                     << QStringLiteral("quiz-trainer: можно указать только одну папку или один файл")
                                            + usage
                                     << QStringList() << QStringList();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--json"), kElsewhere} << 2
                                    << QStringLiteral("quiz-trainer: неизвестный параметр «--json»") + usage
                                    << QStringList() << QStringList();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << QStringLiteral("Использование: quiz-trainer [--edit] [ПАПКА | ФАЙЛ]\n") << QStringList()
                            << QStringList();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version"), kElsewhere} << 0
                               << QStringLiteral("quiz-trainer " PROJECT_VERSION_TEXT "\n") << QStringList()
                               << QStringList();
}

void StartupTest::commandLineDecidesWhatTheProgramShows()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, printed);
    QFETCH(QStringList, topics);
    QFETCH(QStringList, messages);

    std::vector<std::string> argumentList;
    for (const QString& argument : arguments)
        argumentList.push_back(QString(argument).replace(QStringLiteral("{folder}"), QDir::currentPath()).toStdString());

    const StartupCommand command = parseStartupCommand(argumentList);
    std::ostringstream out;
    std::ostringstream err;
    if (const auto status = command.answerWithoutWindows(out, err)) {
        QCOMPARE(*status, exitStatus);
        const QString text = QString::fromStdString(exitStatus == 0 ? out.str() : err.str());
        QVERIFY2(text.startsWith(printed), qPrintable(text));
        QCOMPARE(QString::fromStdString(exitStatus == 0 ? err.str() : out.str()), QString());
        return;
    }
    QCOMPARE(exitStatus, -1);
    QCOMPARE(out.str() + err.str(), std::string());

    TrainerWindows windows(*command.location(std::nullopt, {}));
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));
    QCOMPARE(windows.reporter.messages, messages);
    QCOMPARE(shownTopics(windows.form1), topics);
    // Every topic's picture came from the quiz's own basa/.
    for (const QLabel* image : windows.form1.topicImages())
        QVERIFY(!image->pixmap().isNull());
}

void StartupTest::menuLaunchOpensTheQuizOpenedLastThenTheSampleThenNone()
{
    const TemporaryHome home;
    QVERIFY(home.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("quiz-trainer"));
    const QuizMemory memory;
    QVERIFY2(memory.file().startsWith(home.path() + u'/'), qPrintable(memory.file()));
    const QString sample = QStringLiteral("пример");
    folder_->writeFile(sample + QStringLiteral("/1.txt"), taskFile({{QStringLiteral("Пример"), QStringLiteral("e.bmp")}}));
    folder_->writeDrawing(sample + QStringLiteral("/basa/e.bmp"), Qt::white, Qt::red);
    const std::filesystem::path sampleFolder = QDir(folder_->path()).filePath(sample).toStdString();

    // Starts the program as the command line `arguments` does.
    const auto start = [&](const std::vector<std::string>& arguments) {
        const StartupCommand command = parseStartupCommand(arguments);
        return std::make_unique<TrainerWindows>(command.location(memory.lastQuiz(), sampleFolder), 7, &memory);
    };
    const QStringList here{QStringLiteral("Здесь 1"), QStringLiteral("Здесь 2")};
    const QStringList elsewhere{QStringLiteral("Столицы"), QStringLiteral("Числа"), QStringLiteral("Слова")};

    // The working folder of a shell is no quiz the user named.
    QCOMPARE(shownTopics(start({})->form1), here);
    QCOMPARE(memory.lastQuiz(), std::nullopt);

    // A quiz named on the command line is remembered by its full path,
    // and one that cannot be read is not.
    start({kElsewhere.toStdString()});
    const std::string elsewhereFile = QDir(folder_->path()).filePath(kElsewhere + QStringLiteral("/1.TXT")).toStdString();
    QCOMPARE(memory.lastQuiz(), elsewhereFile);
    start({"нет такой"});
    QCOMPARE(memory.lastQuiz(), elsewhereFile);

    // From the menu: that quiz; then the one chosen with «Открыть…».
    std::unique_ptr<TrainerWindows> fromMenu = start({"--from-menu"});
    QCOMPARE(shownTopics(fromMenu->form1), elsewhere);
    fromMenu->form1.setQuizQuestion([this](QWidget&) { return folder_->path(); });
    fromMenu->form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&fromMenu->form1));
    QTest::keyClick(&fromMenu->form1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(shownTopics(fromMenu->form1), here);
    fromMenu.reset();
    QCOMPARE(shownTopics(start({"--from-menu"})->form1), here);

    // A quiz named from the menu ("Open with") is the one shown.
    QCOMPARE(shownTopics(start({"--from-menu", kElsewhere.toStdString()})->form1), elsewhere);

    // The quiz opened last is gone: the sample quiz.
    QVERIFY(QDir(QDir(folder_->path()).filePath(kElsewhere)).removeRecursively());
    fromMenu = start({"--from-menu"});
    QCOMPARE(shownTopics(fromMenu->form1), QStringList{QStringLiteral("Пример")});
    QCOMPARE(fromMenu->reporter.messages, QStringList());

    // The sample is gone too: an empty main window that tells how to open
    // a quiz, and whose «Открыть…» works.
    QVERIFY(QDir(sampleFolder).removeRecursively());
    fromMenu = start({"--from-menu"});
    QCOMPARE(shownTopics(fromMenu->form1), QStringList());
    QCOMPARE(fromMenu->reporter.messages.size(), 1);
    QVERIFY2(fromMenu->reporter.messages.front().contains(QStringLiteral("«Открыть…» (Ctrl+O)")),
             qPrintable(fromMenu->reporter.messages.front()));
    fromMenu->form1.setQuizQuestion([this](QWidget&) { return folder_->path(); });
    fromMenu->form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&fromMenu->form1));
    QTest::keyClick(&fromMenu->form1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(shownTopics(fromMenu->form1), here);
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
