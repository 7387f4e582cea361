// The guards of the settings files in the user's settings folder: a lock
// that is a link is never used, and Qt's file dialogs keep no settings
// while the lock of theirs is held.

#include "TemporaryHome.h"
#include "screens/SettingsFile.h"
#include "screens/ToolkitSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>
#include <sys/time.h>

using namespace trainer;
using namespace trainer::testing;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where Qt's file dialogs keep their settings.
QString dialogSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QtProject")).fileName();
}

}  // namespace

class SettingsGuardTest : public QObject {
    Q_OBJECT

private slots:
    void lockThatIsALinkIsNeverUsed();
    void fileDialogsKeepNoSettingsWhileTheirLockIsHeld();
};

void SettingsGuardTest::lockThatIsALinkIsNeverUsed()
{
    TemporaryHome home;
    QVERIFY(home.isValid());
    const QString settings = QDir(home.path()).filePath(QStringLiteral("quiz.conf"));
    const QString elsewhere = QDir(home.path()).filePath(QStringLiteral("elsewhere"));
    QVERIFY(writeFile(settings, "[quiz]\n"));
    // A lock of a program long gone, as a link: taken through the link,
    // it would be read, found stale and replaced.
    QVERIFY(writeFile(elsewhere, "4000000\nother\n\n"));
    const timeval longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(::utimes(QFile::encodeName(elsewhere).constData(), longAgo), 0);
    QVERIFY(QFile::link(elsewhere, settings + QStringLiteral(".lock")));
    const SettingsFile file(settings);

    QVERIFY(!file.isSafe());
    QVERIFY(!file.lockIsFree());
    QVERIFY(!file.write("[quiz]\nlast=x\n"));

    QCOMPARE(bytesOf(settings), QByteArray("[quiz]\n"));
    QVERIFY(QFileInfo(settings + QStringLiteral(".lock")).isSymLink());
    QCOMPARE(bytesOf(elsewhere), QByteArray("4000000\nother\n\n"));
}

void SettingsGuardTest::fileDialogsKeepNoSettingsWhileTheirLockIsHeld()
{
    TemporaryHome home;
    QVERIFY(home.isValid());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(folder.startsWith(home.path()));
    QVERIFY(QDir().mkpath(folder));

    guardToolkitSettings();
    QVERIFY2(dialogSettings().startsWith(folder + QLatin1Char('/')), qPrintable(dialogSettings()));

    QLockFile held(QDir(folder).filePath(QStringLiteral("QtProject.conf.lock")));
    QVERIFY(held.tryLock());
    guardToolkitSettings();
    QVERIFY2(!dialogSettings().startsWith(folder + QLatin1Char('/')), qPrintable(dialogSettings()));

    held.unlock();
    guardToolkitSettings();
    QVERIFY2(dialogSettings().startsWith(folder + QLatin1Char('/')), qPrintable(dialogSettings()));
}

QTEST_GUILESS_MAIN(SettingsGuardTest)

#include "SettingsGuardTest.moc"
