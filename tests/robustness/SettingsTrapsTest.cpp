// Whatever is found in the user's settings folder, the program starts with
// its main window within a few seconds and goes on: the quiz is then not
// remembered, and nothing found there is replaced or waited on.

#include "tests/screens/QuizFolder.h"
#include "tests/screens/TemporaryHome.h"
#include "tests/screens/TrainerWindows.h"

#include "content/QuizLocation.h"
#include "screens/QuizDialog.h"
#include "screens/QuizMemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLockFile>
#include <QTest>
#include <QTimer>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trainer;
using namespace trainer::testing;

namespace {

// Well within "a few seconds", and well above the fraction of a second
// the program may spend on a lock it cannot have.
constexpr qint64 kPatienceMs = 3000;

const QString kTopic = QStringLiteral("Тема");

// The kind and identity of what `path` names, links not followed.
QString describeEntry(const QString& path)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2:%3:%4").arg(entry.st_mode, 0, 8).arg(entry.st_ino).arg(entry.st_size).arg(entry.st_mtime);
}

QString describeFolder(const QString& folder)
{
    QStringList entries;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
        entries.append(name + u'=' + describeEntry(QDir(folder).filePath(name)));
    return entries.join(u' ');
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The id of a process that has ended.
qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Opens the dialog `open` starts and cancels it as soon as it shows; the
// milliseconds that took.
qint64 msToOpenAndCancel(const std::function<void()>& open)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible())
            dialog->reject();
    });
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    open();
    return clock.elapsed();
}

}  // namespace

class SettingsTrapsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void programStartsAndGoesOnWhateverTheSettingsFolderHolds_data();
    void programStartsAndGoesOnWhateverTheSettingsFolderHolds();
    void quizIsRememberedInAnOrdinaryFolderKeepingTheRest();

private:
    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<QuizFolder> quiz_;
    QString settings_;
    QString mounted_;
    QString mountedFile_;
    std::unique_ptr<QLockFile> heldLock_;
};

void SettingsTrapsTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("quiz-trainer"));
}

void SettingsTrapsTest::init()
{
    home_ = std::make_unique<TemporaryHome>();
    QVERIFY(home_->isValid());
    quiz_ = std::make_unique<QuizFolder>();
    QVERIFY(quiz_->isValid());
    quiz_->writeQuiz({{kTopic, QStringLiteral("a.bmp")}});
    quiz_->writeFeedbackPictures();
    settings_ = QDir(home_->path()).filePath(QStringLiteral(".config/quiz-trainer"));
    QVERIFY(QDir().mkpath(settings_));
    QCOMPARE(QuizMemory().file(), QDir(settings_).filePath(QStringLiteral("quiz-trainer.conf")));
}

void SettingsTrapsTest::cleanup()
{
    heldLock_.reset();
    if (!mountedFile_.isEmpty())
        ::umount2(QFile::encodeName(mountedFile_).constData(), MNT_DETACH);
    mountedFile_.clear();
    if (!mounted_.isEmpty())
        ::umount2(QFile::encodeName(mounted_).constData(), MNT_DETACH);
    mounted_.clear();
    ::chmod(QFile::encodeName(settings_).constData(), 0700);
    quiz_.reset();
    home_.reset();
}

void SettingsTrapsTest::programStartsAndGoesOnWhateverTheSettingsFolderHolds_data()
{
    QTest::addColumn<QString>("trap");
    QTest::newRow("settings file a named pipe") << QStringLiteral("fifo");
    QTest::newRow("settings file a link to a device") << QStringLiteral("device link");
    QTest::newRow("settings file unreadable") << QStringLiteral("unreadable");
    QTest::newRow("lock a folder") << QStringLiteral("lock folder");
    QTest::newRow("lock a named pipe") << QStringLiteral("lock fifo");
    QTest::newRow("stale lock in a read-only folder") << QStringLiteral("stale lock");
    QTest::newRow("lock held by a running program") << QStringLiteral("held lock");
    QTest::newRow("file dialogs' settings a named pipe") << QStringLiteral("dialog fifo");
}

void SettingsTrapsTest::programStartsAndGoesOnWhateverTheSettingsFolderHolds()
{
    QFETCH(QString, trap);
    const QString file = QDir(settings_).filePath(QStringLiteral("quiz-trainer.conf"));
    const QString lock = file + QStringLiteral(".lock");
    const QByteArray remembered = "[quiz]\nlast=" + QFile::encodeName(quiz_->path()) + "/1.txt\n";
    QString device = QDir(home_->path()).filePath(QStringLiteral("device"));
    bool mayBeWritten = false;

    if (trap == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (trap == QStringLiteral("device link")) {
        // A device of the test's own where it may make one; otherwise the
        // system's null device, which no one but root could replace.
        if (::geteuid() != 0 || ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            device = QStringLiteral("/dev/null");
        QVERIFY(QFile::link(device, file));
    } else if (trap == QStringLiteral("unreadable")) {
        QVERIFY(writeFile(file, remembered));
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        // Root reads and writes it all the same.
        mayBeWritten = ::geteuid() == 0;
    } else if (trap == QStringLiteral("lock folder")) {
        QVERIFY(QDir().mkdir(lock));
    } else if (trap == QStringLiteral("lock fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    } else if (trap == QStringLiteral("stale lock")) {
        const QByteArray staleLock = QByteArray::number(endedProcess()) + "\nquiz-trainer\n\n";
        if (::geteuid() == 0) {
            // Root writes into any folder, but not onto a file system
            // mounted read-only; the settings file itself stays writable,
            // mounted over its name from a writable folder.
            const QString writable = QDir(home_->path()).filePath(QStringLiteral("writable.conf"));
            QVERIFY(writeFile(writable, remembered));
            QCOMPARE(::mount("tmpfs", QFile::encodeName(settings_).constData(), "tmpfs", 0, "size=64k"), 0);
            mounted_ = settings_;
            QVERIFY(writeFile(file, QByteArray()));
            QVERIFY(writeFile(lock, staleLock));
            QCOMPARE(::mount("tmpfs", QFile::encodeName(settings_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
            QCOMPARE(::mount(QFile::encodeName(writable).constData(), QFile::encodeName(file).constData(), nullptr, MS_BIND, nullptr), 0);
            mountedFile_ = file;
        } else {
            QVERIFY(writeFile(file, remembered));
            QVERIFY(writeFile(lock, staleLock));
            QCOMPARE(::chmod(QFile::encodeName(settings_).constData(), 0500), 0);
        }
    } else if (trap == QStringLiteral("held lock")) {
        heldLock_ = std::make_unique<QLockFile>(lock);
        QVERIFY(heldLock_->tryLock());
    } else if (trap == QStringLiteral("dialog fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(QDir(home_->path()).filePath(QStringLiteral(".config/QtProject.conf"))).constData(), 0600), 0);
        mayBeWritten = true;
    }
    const QString folderBefore = describeFolder(settings_);
    const QString deviceBefore = describeEntry(device);
    const QString dialogSettingsBefore = describeFolder(QDir(home_->path()).filePath(QStringLiteral(".config")));

    // Started as the program starts from the menu: the quiz remembered is
    // asked for, the quiz named is opened and remembered.
    QElapsedTimer clock;
    clock.start();
    const QuizMemory memory;
    const std::optional<std::string> last = memory.lastQuiz();
    if (last)
        QCOMPARE(QString::fromStdString(*last), quiz_->path() + QStringLiteral("/1.txt"));
    TrainerWindows windows(quizInFolder(quiz_->path().toStdString()), 7, &memory);
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));
    QVERIFY2(clock.elapsed() < kPatienceMs, qPrintable(QString::number(clock.elapsed())));

    // The run goes on: an attempt to its end, and both file dialogs open.
    QCOMPARE(windows.reporter.messages, QStringList());
    windows.clickTopic(kTopic);
    windows.finishAttempt();
    QVERIFY(windows.form3.isVisible());
    const qint64 openMs = msToOpenAndCancel([&] { QuizDialog::ask(windows.form1); });
    QVERIFY2(openMs < kPatienceMs, qPrintable(QString::number(openMs)));
    const qint64 saveMs = msToOpenAndCancel([&] { QTest::keySequence(&windows.form3, QKeySequence::Save); });
    QVERIFY2(saveMs < kPatienceMs, qPrintable(QString::number(saveMs)));

    QCOMPARE(describeEntry(device), deviceBefore);
    if (!mayBeWritten)
        QCOMPARE(describeFolder(settings_), folderBefore);
    if (trap == QStringLiteral("dialog fifo"))
        QCOMPARE(describeFolder(QDir(home_->path()).filePath(QStringLiteral(".config"))), dialogSettingsBefore);
}

void SettingsTrapsTest::quizIsRememberedInAnOrdinaryFolderKeepingTheRest()
{
    // What QSettings wrote before, with another group and a path that
    // needs quoting and escapes.
    const QString file = QDir(settings_).filePath(QStringLiteral("quiz-trainer.conf"));
    QVERIFY(writeFile(file, "[other]\nkey=value\n\n[quiz]\nlast=\"/home/\\\"a\\\", b;\\\\c/\xd1\x83\xd0\xb4/1.txt\"\nmore=1\n"));
    const QuizMemory memory;
    QCOMPARE(memory.lastQuiz(), std::optional<std::string>("/home/\"a\", b;\\c/уд/1.txt"));

    const QString named = quiz_->path() + QStringLiteral("/ , ;=\"\\\t1.txt");
    QVERIFY(writeFile(named, taskFile({{kTopic, QStringLiteral("a.bmp")}})));
    memory.remember(quizAt(named.toStdString()));
    QCOMPARE(memory.lastQuiz(), std::optional<std::string>(named.toStdString()));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY2(bytes.startsWith("[other]\nkey=value\n\n[quiz]\nlast="), bytes.constData());
    QVERIFY2(bytes.endsWith("\nmore=1\n"), bytes.constData());
    QCOMPARE(QDir(settings_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("quiz-trainer.conf")});
}

QTEST_MAIN(SettingsTrapsTest)
#include "SettingsTrapsTest.moc"
