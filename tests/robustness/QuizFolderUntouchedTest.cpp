// The program only reads its quiz folder: a whole session, saving the
// results included, and the program itself starting up, leave every file
// and folder in it as they were.

#include "tests/screens/QuizFolder.h"
#include "tests/screens/TemporaryHome.h"
#include "tests/screens/TrainerWindows.h"
#include "tests/support/TemporaryFolder.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

using namespace trainer;
using namespace trainer::testing;

namespace {

namespace fs = std::filesystem;

QString sha256(const fs::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&in);
    return QString::fromLatin1(hash.result().toHex());
}

// One line per entry under `root`, the root included: its path, kind,
// size, modification time in nanoseconds, permissions and, for files, the
// SHA-256 of the content. Links are listed, not followed.
QStringList snapshot(const fs::path& root)
{
    QStringList lines;
    auto describe = [&](const fs::path& path) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        const auto modified = std::chrono::file_clock::to_sys(fs::last_write_time(path, error)).time_since_epoch();
        QString line = QStringLiteral("%1 type %2 perms %3 mtime %4")
                           .arg(QString::fromStdString(fs::relative(path, root, error).string()))
                           .arg(int(status.type()))
                           .arg(int(status.permissions()), 0, 8)
                           .arg(std::chrono::duration_cast<std::chrono::nanoseconds>(modified).count());
        if (status.type() == fs::file_type::regular)
            line += QStringLiteral(" size %1 sha256 %2").arg(fs::file_size(path, error)).arg(sha256(path));
        lines.append(line);
    };
    describe(root);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        describe(entry.path());
    lines.sort();
    return lines;
}

// Copies the sample quizzes into the working folder.
bool copyExamples()
{
    std::error_code error;
    fs::copy(QUIZ_EXAMPLES_DIR, fs::current_path(), fs::copy_options::recursive, error);
    return !error && fs::exists("1.txt") && fs::exists("basa");
}

// Processor time the process `pid` has used, in clock ticks, or -1.
long long processorTicks(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which ends at the last ')': state is
    // the first, user and system time the 12th and 13th.
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    long long user = -1;
    long long system = -1;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12)
            user = std::stoll(field);
        if (i == 13)
            system = std::stoll(field);
    }
    return user < 0 || system < 0 ? -1 : user + system;
}

// Waits until the process `pid` has used no processor time for half a
// second, as a program does once it waits in its event loop. False when
// that does not happen within `limit`.
bool waitUntilIdle(qint64 pid, std::chrono::milliseconds limit)
{
    constexpr auto kPoll = std::chrono::milliseconds(100);
    constexpr int kQuietPolls = 5;
    long long last = -1;
    int quiet = 0;
    for (auto waited = std::chrono::milliseconds(0); waited < limit; waited += kPoll) {
        QTest::qWait(int(kPoll.count()));
        const long long ticks = processorTicks(pid);
        if (ticks < 0)
            return false;
        quiet = ticks == last ? quiet + 1 : 0;
        if (quiet >= kQuietPolls)
            return true;
        last = ticks;
    }
    return false;
}

// The answer button holding the answer to the question on screen, found
// in the topic's items; null when there is none.
QPushButton* rightAnswer(const TrainerWindows& windows)
{
    const QString question = TrainerWindows::control<QLabel>(windows.form2, "Label1")->accessibleName();
    for (const tvopros& item : windows.state.current) {
        if (QString::fromStdString(item.question) != question)
            continue;
        for (QPushButton* button : windows.form2.answerButtons())
            if (button->isVisible() && button->accessibleName() == QString::fromStdString(item.answer))
                return button;
    }
    return nullptr;
}

QPushButton* wrongAnswer(const TrainerWindows& windows)
{
    for (QPushButton* button : windows.form2.answerButtons())
        if (button->isVisible() && button != rightAnswer(windows))
            return button;
    return nullptr;
}

// Answers every question right until the quiz window hides.
void answerToTheEnd(TrainerWindows& windows)
{
    auto* next = TrainerWindows::control<QPushButton>(windows.form2, "Button1");
    for (int round = 0; round < 256 && windows.form2.isVisible(); ++round) {
        if (QPushButton* right = rightAnswer(windows); right && right->isEnabled())
            QTest::mouseClick(right, Qt::LeftButton);
        if (windows.form2.isVisible())
            QTest::mouseClick(next, Qt::LeftButton);
    }
}

}  // namespace

class QuizFolderUntouchedTest : public QObject {
    Q_OBJECT

private slots:
    void wholeSessionLeavesTheFolderAsItWas();
    void programStartingUpLeavesTheFolderAsItWas_data();
    void programStartingUpLeavesTheFolderAsItWas();
};

void QuizFolderUntouchedTest::wholeSessionLeavesTheFolderAsItWas()
{
    TemporaryHome home;
    QVERIFY(home.isValid() && home.makeDocuments());
    QuizFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(copyExamples());
    const QStringList before = snapshot(fs::current_path());
    {
        TrainerWindows windows;
        windows.form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));
        QCOMPARE(windows.reporter.messages, QStringList());
        const auto& topics = windows.form1.topicButtons();
        QVERIFY(topics.size() >= 3);

        // Finished in training mode, with one wrong answer.
        QTest::mouseClick(topics[0], Qt::LeftButton);
        QVERIFY(windows.form2.isVisible());
        QVERIFY(rightAnswer(windows));
        QTest::mouseClick(wrongAnswer(windows), Qt::LeftButton);
        answerToTheEnd(windows);
        QVERIFY(windows.form3.isVisible());
        QTest::mouseClick(TrainerWindows::control<QPushButton>(windows.form3, "Button1"), Qt::LeftButton);

        // Control mode; abandoned after a wrong answer.
        QMenuBar* bar = windows.form1.menuBar();
        QAction* settings = windows.form1.findChild<QAction*>(QStringLiteral("N1"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(settings).center());
        QTest::mouseClick(TrainerWindows::control<QRadioButton>(windows.form1, "RadioGroup1Item0"), Qt::LeftButton, {},
                          QPoint(5, 5));
        QTest::mouseClick(TrainerWindows::control<QPushButton>(windows.form1, "Button1"), Qt::LeftButton);
        QTest::mouseClick(topics[1], Qt::LeftButton);
        QTest::mouseClick(wrongAnswer(windows), Qt::LeftButton);
        windows.form2.close();
        QVERIFY(windows.form1.isVisible());

        // Finished in control mode; the results list all three attempts.
        QTest::mouseClick(topics[2], Qt::LeftButton);
        answerToTheEnd(windows);
        QVERIFY(windows.form3.isVisible());

        // The results are copied, and saved under the name and in the
        // folder the save dialog offers.
        QString saved;
        windows.form3.setSavePathQuestion([&saved](QWidget&, const QString& offered) {
            saved = offered;
            return offered;
        });
        windows.form3.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&windows.form3));
        QTest::keySequence(&windows.form3, QKeySequence::Copy);
        QTest::keySequence(&windows.form3, QKeySequence::Save);
        QVERIFY2(QFileInfo(saved).isFile(), qPrintable(saved));
        QCOMPARE(QFileInfo(saved).absolutePath(), QFileInfo(home.documents()).absoluteFilePath());
        windows.form3.close();
        QVERIFY(windows.form1.isVisible());

        QCOMPARE(windows.state.resultCount, std::size_t(3));
        QCOMPARE(windows.state.results[1].errors, std::size_t(1));
        QVERIFY(windows.state.results[2].topic.empty());
        QCOMPARE(QString::fromStdString(windows.state.results[3].modeName), QString::fromUtf8(kModeNameControl));
        QCOMPARE(windows.reporter.messages, QStringList());
    }
    QCOMPARE(snapshot(fs::current_path()), before);
}

void QuizFolderUntouchedTest::programStartingUpLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<bool>("namedFromElsewhere");
    // Started in the quiz folder with no argument, as from a terminal there.
    QTest::newRow("working folder") << false;
    // Started elsewhere with the folder as its argument, as a file manager
    // starts it, and the platform given as the toolkit's own option.
    QTest::newRow("folder argument") << true;
}

void QuizFolderUntouchedTest::programStartingUpLeavesTheFolderAsItWas()
{
    QFETCH(bool, namedFromElsewhere);
    QuizFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(copyExamples());
    const QStringList before = snapshot(fs::current_path());
    const TemporaryFolder elsewhereFolder;
    const QString elsewhere = QString::fromStdString(elsewhereFolder.path().string());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList arguments;
    if (namedFromElsewhere) {
        program.setWorkingDirectory(elsewhere);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        arguments = QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QDir::currentPath()};
    } else {
        program.setWorkingDirectory(QDir::currentPath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUIZ_TRAINER_BINARY), arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // Nothing drives its windows from outside: once it has read the quiz
    // and waits in its event loop, it is stopped.
    QVERIFY2(waitUntilIdle(program.processId(), std::chrono::seconds(30)),
             "the program ended, or never settled in its event loop");
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));

    QCOMPARE(snapshot(fs::current_path()), before);
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_MAIN(QuizFolderUntouchedTest)
#include "QuizFolderUntouchedTest.moc"
