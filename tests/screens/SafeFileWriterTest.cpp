// Every file the program writes goes through writeWholeFile: afterwards the
// file holds all the bytes or what it held before, nothing is left beside
// it, and a name that is no regular file is refused untouched.

#include "screens/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace trainer;

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The kind and identity of what `path` names, links not followed.
QString describeEntry(const QString& path)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2:%3").arg(entry.st_mode, 0, 8).arg(entry.st_ino).arg(entry.st_size);
}

}  // namespace

class SafeFileWriterTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesTheBytesWholeOverWhatWasThere_data();
    void writesTheBytesWholeOverWhatWasThere();
    void refusesANameThatIsNoRegularFileUntouched_data();
    void refusesANameThatIsNoRegularFileUntouched();
    void fullDiskIsReportedAndKeepsTheOldFileWhole_data();
    void fullDiskIsReportedAndKeepsTheOldFileWhole();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString mounted_;
};

void SafeFileWriterTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void SafeFileWriterTest::cleanup()
{
    if (!mounted_.isEmpty())
        ::umount2(QFile::encodeName(mounted_).constData(), MNT_DETACH);
    mounted_.clear();
    dir_.reset();
}

void SafeFileWriterTest::writesTheBytesWholeOverWhatWasThere_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("new file") << QByteArray() << false;
    QTest::newRow("longer file replaced") << QByteArray(100000, 'x') << false;
    QTest::newRow("link to a regular file") << QByteArray("old") << true;
}

void SafeFileWriterTest::writesTheBytesWholeOverWhatWasThere()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, throughLink);
    const QString target = dir_->filePath(QStringLiteral("итоги.csv"));
    const QString name = throughLink ? dir_->filePath(QStringLiteral("ссылка.csv")) : target;
    if (!before.isEmpty())
        QVERIFY(writeFile(target, before));
    if (throughLink)
        QVERIFY(QFile::link(target, name));
    const QStringList entries = entriesOf(dir_->path());

    // More than Qt's write buffer, so that a part is written before the end.
    QByteArray bytes(70000, 'a');
    bytes.append("\r\nконец");
    QCOMPARE(writeWholeFile(name, bytes), QString());

    QCOMPARE(contentOf(target), bytes);
    QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
    if (before.isEmpty())
        QCOMPARE(entriesOf(dir_->path()), QStringList{QStringLiteral("итоги.csv")});
    else
        QCOMPARE(entriesOf(dir_->path()), entries);
}

void SafeFileWriterTest::refusesANameThatIsNoRegularFileUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("это папку, а не файл");
    QTest::newRow("link to a folder") << QStringLiteral("link to folder") << QStringLiteral("это ссылка на папку, а не файл");
    QTest::newRow("named pipe") << QStringLiteral("fifo") << QStringLiteral("это именованный канал, а не файл");
    QTest::newRow("link to a named pipe") << QStringLiteral("link to fifo")
                                          << QStringLiteral("это ссылка на именованный канал, а не файл");
    QTest::newRow("link to a device") << QStringLiteral("link to device")
                                      << QStringLiteral("это ссылка на устройство, а не файл");
    QTest::newRow("link to nothing") << QStringLiteral("dangling link")
                                     << QStringLiteral("это ссылка, которая никуда не ведёт");
}

void SafeFileWriterTest::refusesANameThatIsNoRegularFileUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString name = dir_->filePath(QStringLiteral("итоги.csv"));
    const QString other = dir_->filePath(QStringLiteral("other"));
    const QByteArray otherName = QFile::encodeName(other);
    if (kind.endsWith(QStringLiteral("folder")))
        QVERIFY(QDir().mkdir(kind == QStringLiteral("folder") ? name : other));
    if (kind.endsWith(QStringLiteral("fifo")))
        QCOMPARE(::mkfifo(QFile::encodeName(kind == QStringLiteral("fifo") ? name : other).constData(), 0600), 0);
    QString device = other;
    if (kind == QStringLiteral("link to device")) {
        // A device of the test's own where it may make one; otherwise the
        // system's null device, which no one but root could replace.
        if (::geteuid() != 0 || ::mknod(otherName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            device = QStringLiteral("/dev/null");
    }
    if (kind.startsWith(QStringLiteral("link")) || kind == QStringLiteral("dangling link"))
        QVERIFY(QFile::link(kind == QStringLiteral("link to device") ? device : other, name));

    const QStringList entries = entriesOf(dir_->path());
    const QString nameBefore = describeEntry(name);
    const QString deviceBefore = describeEntry(device);
    QCOMPARE(writeWholeFile(name, QByteArray("Задание,Всего\r\n")), reason);
    QCOMPARE(entriesOf(dir_->path()), entries);
    QCOMPARE(describeEntry(name), nameBefore);
    QCOMPARE(describeEntry(device), deviceBefore);
}

void SafeFileWriterTest::fullDiskIsReportedAndKeepsTheOldFileWhole_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("size");
    // A few bytes onto a disk already full, which fail only when they leave
    // the write buffer; and more than the disk holds onto an empty one.
    QTest::newRow("new file, full disk") << false << 1 << 200;
    QTest::newRow("new file, too large") << false << 0 << 200000;
    QTest::newRow("old file, full disk") << true << 1 << 200;
    QTest::newRow("old file, too large") << true << 0 << 200000;
}

void SafeFileWriterTest::fullDiskIsReportedAndKeepsTheOldFileWhole()
{
    QFETCH(bool, existing);
    QFETCH(int, fill);
    QFETCH(int, size);
    if (::geteuid() != 0)
        QSKIP("Mounting a small file system takes root");
    const QString disk = dir_->filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("No small file system could be mounted here");
    mounted_ = disk;

    const QString name = QDir(disk).filePath(QStringLiteral("итоги.csv"));
    const QByteArray old("old results\r\n");
    if (existing)
        QVERIFY(writeFile(name, old));
    if (fill) {
        QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    const QStringList entries = entriesOf(disk);

    QCOMPARE(writeWholeFile(name, QByteArray(size, 'r')), QStringLiteral("на диске не осталось места"));
    QCOMPARE(entriesOf(disk), entries);
    if (existing)
        QCOMPARE(contentOf(name), old);
    else
        QVERIFY(!QFileInfo::exists(name));
}

QTEST_GUILESS_MAIN(SafeFileWriterTest)
#include "SafeFileWriterTest.moc"
