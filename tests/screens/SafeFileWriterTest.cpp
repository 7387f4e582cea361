// Every file the program writes goes through writeWholeFile: afterwards the
// file holds all the bytes or what it held before, nothing is left beside
// it, and a name that is no regular file is refused untouched. A file
// written over keeps all it has but its bytes; writeWholeFileInside keeps
// to its folder.

#include "screens/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>

using namespace trainer;

namespace {

// System is needed to list pipes, devices and links that lead nowhere. The names are sorted, so a
// list taken before a write can be compared with one taken after it.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// An unreadable or missing file gives a marker, which keeps it apart from an empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Prepares files without the code under test, and counts a short write as a failure.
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
    // The mode is written in octal and includes the file type, so an empty pipe made with mode
    // 0600 starts with "10600:" and ends with ":0". The inode number changes when the entry is
    // replaced by a new one of the same kind.
    return QStringLiteral("%1:%2:%3").arg(entry.st_mode, 0, 8).arg(entry.st_ino).arg(entry.st_size);
}

// Follows links, unlike describeEntry(). On failure the inode number is set to 0.
struct stat statOf(const QString& path)
{
    struct stat entry {};
    if (::stat(QFile::encodeName(path).constData(), &entry) != 0)
        entry.st_ino = 0;
    return entry;
}

// The value of the extended attribute `key` of the file, or "<none>".
QByteArray attributeOf(const QString& path, const char* key)
{
    char value[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), key, value, sizeof value);
    // The value is not null-terminated, so its length has to be passed on.
    return size < 0 ? QByteArray("<none>") : QByteArray(value, int(size));
}

// Runs `write` in a child process as the user `user` of the group `group`,
// who is also in the group `otherGroup`, as `setpriv --reuid --regid
// --groups` starts a program; its result is the child's exit status: 0
// when the write said it wrote.
int writeAsUser(uid_t user, gid_t group, gid_t otherGroup, const std::function<QString()>& write)
{
    // The identity is changed in a child because a process that has given up root this way cannot
    // take it back, and the tests that follow still need it.
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {otherGroup};
        // The user comes last: once it is changed, the process may no longer set its groups. The
        // child exits with 2 when a step fails, which differs from 1 for a write that reported a
        // reason. _exit() skips the exit handlers and buffers inherited from the parent.
        if (::setgroups(1, groups) != 0 || ::setresgid(group, group, group) != 0
            || ::setresuid(user, user, user) != 0)
            ::_exit(2);
        ::_exit(write().isEmpty() ? 0 : 1);
    }
    int status = 0;
    // -1 covers a failed fork, a failed wait and a child ended by a signal, so none of them can
    // pass for an exit status.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// Each row works in a fresh temporary folder. The tests first note names, identities, attributes
// or contents, then call the writer once, and compare. The writer answers with an empty string on
// success and otherwise with the reason, so the tests check the answer as well as the disk. Rows
// that need root or a special file system are skipped where these are not available.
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
    void aFileWrittenOverKeepsAllButItsBytes_data();
    void aFileWrittenOverKeepsAllButItsBytes();
    void noWriteLeadsOutOfItsFolderThroughALink_data();
    void noWriteLeadsOutOfItsFolderThroughALink();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    // The mount point while a small file system is mounted, otherwise empty; cleanup() unmounts by
    // it.
    QString mounted_;
};

void SafeFileWriterTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void SafeFileWriterTest::cleanup()
{
    // The unmount has to come before dir_ is reset, because a folder in use as a mount point
    // cannot be removed. MNT_DETACH detaches it even if something in it is still open.
    if (!mounted_.isEmpty())
        ::umount2(QFile::encodeName(mounted_).constData(), MNT_DETACH);
    mounted_.clear();
    dir_.reset();
}

void SafeFileWriterTest::writesTheBytesWholeOverWhatWasThere_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("throughLink");
    // Empty earlier bytes mean that no file is created beforehand.
    QTest::newRow("new file") << QByteArray() << false;
    // Longer than the 70012 bytes written over it, so an old tail left in place would show in the
    // contents.
    QTest::newRow("longer file replaced") << QByteArray(100000, 'x') << false;
    QTest::newRow("link to a regular file") << QByteArray("old") << true;
}

void SafeFileWriterTest::writesTheBytesWholeOverWhatWasThere()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, throughLink);
    const QString target = dir_->filePath(QStringLiteral("итоги.csv"));
    // With a link, the write goes to the link's name while the contents are checked at its target.
    const QString name = throughLink ? dir_->filePath(QStringLiteral("ссылка.csv")) : target;
    if (!before.isEmpty())
        QVERIFY(writeFile(target, before));
    if (throughLink)
        QVERIFY(QFile::link(target, name));
    const QStringList entries = entriesOf(dir_->path());

    // More than Qt's write buffer, so that a part is written before the end.
    QByteArray bytes(70000, 'a');
    // Cyrillic letters take two bytes each in UTF-8, so this adds 12 bytes to the 70000.
    bytes.append("\r\nконец");
    QCOMPARE(writeWholeFile(name, bytes), QString());

    QCOMPARE(contentOf(target), bytes);
    // A link must still be a link afterwards; writing a new file over its name would have turned
    // it into a regular file.
    QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
    // A new file must be the folder's sole entry, and a replaced one must leave the list as it
    // was. Either way, a leftover temporary file fails the test.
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
    // "link to folder" ends in "folder" too. The plain kind makes the folder under the tested
    // name, the link kind under the other name, which is linked to further down. The pipes below
    // follow the same pattern.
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
    // For the dangling link nothing was ever created under the other name, so the link points to a
    // path that does not exist.
    if (kind.startsWith(QStringLiteral("link")) || kind == QStringLiteral("dangling link"))
        QVERIFY(QFile::link(kind == QStringLiteral("link to device") ? device : other, name));

    const QStringList entries = entriesOf(dir_->path());
    const QString nameBefore = describeEntry(name);
    // For kinds without a device this describes the other name, so a link's target is checked for
    // changes as well. It reads "none" when nothing is there, and a dangling link's target must
    // stay that way.
    const QString deviceBefore = describeEntry(device);
    // The reason must match word for word. A pipe also has to be recognised before it is opened
    // for writing, as that would normally block without a reader.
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
    QTest::addColumn<bool>("hardLink");
    // A few bytes onto a disk already full, which fail only when they leave
    // the write buffer; and more than the disk holds onto an empty one. A
    // file with a second name is written in place.
    QTest::newRow("new file, full disk") << false << 1 << 200 << false;
    // The disk holds 64 KiB, or 65536 bytes, so 200000 bytes cannot fit even when it is empty.
    QTest::newRow("new file, too large") << false << 0 << 200000 << false;
    QTest::newRow("old file, full disk") << true << 1 << 200 << false;
    QTest::newRow("old file, too large") << true << 0 << 200000 << false;
    // Here a new file cannot simply take the name, as the two names would come apart; the old
    // bytes must survive a failure all the same.
    QTest::newRow("hard-linked file, full disk") << true << 1 << 200 << true;
    QTest::newRow("hard-linked file, too large") << true << 0 << 200000 << true;
}

void SafeFileWriterTest::fullDiskIsReportedAndKeepsTheOldFileWhole()
{
    QFETCH(bool, existing);
    QFETCH(int, fill);
    QFETCH(int, size);
    QFETCH(bool, hardLink);
    if (::geteuid() != 0)
        QSKIP("Mounting a small file system takes root");
    const QString disk = dir_->filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("No small file system could be mounted here");
    // Set only after the mount has succeeded, so cleanup() does not try to unmount a plain folder.
    mounted_ = disk;

    const QString name = QDir(disk).filePath(QStringLiteral("итоги.csv"));
    const QByteArray old("old results\r\n");
    if (existing)
        QVERIFY(writeFile(name, old));
    // The second name lies on the same small disk, since a hard link cannot cross file systems.
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(name).constData(),
                        QFile::encodeName(QDir(disk).filePath(QStringLiteral("второе имя.csv"))).constData()),
                 0);
    if (fill) {
        QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
        // Unbuffered, so that each block reaches the disk at once and a short or failed write ends
        // the loop when the disk is really full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    // Listed after the filler is written, so the filler belongs to the expected state.
    const QStringList entries = entriesOf(disk);

    QCOMPARE(writeWholeFile(name, QByteArray(size, 'r')), QStringLiteral("на диске не осталось места"));
    QCOMPARE(entriesOf(disk), entries);
    if (existing)
        QCOMPARE(contentOf(name), old);
    else
        QVERIFY(!QFileInfo::exists(name));
    // A count of 2 shows that the name still belongs to the same pair; a new file put in its place
    // would have a count of 1.
    if (hardLink)
        QCOMPARE(statOf(name).st_nlink, nlink_t(2));
}

void SafeFileWriterTest::aFileWrittenOverKeepsAllButItsBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only file of another user, written by root") << QStringLiteral("read-only");
    QTest::newRow("second name") << QStringLiteral("hard link");
    QTest::newRow("extended attribute") << QStringLiteral("attribute");
    QTest::newRow("extended attribute and second name") << QStringLiteral("attribute, hard link");
    QTest::newRow("shared file of a group, written by one of the group") << QStringLiteral("group");
}

void SafeFileWriterTest::aFileWrittenOverKeepsAllButItsBytes()
{
    QFETCH(QString, kind);
    const bool root = ::geteuid() == 0;
    // Only root can give a file to another user, so these two kinds cannot be set up without it.
    if ((kind == QStringLiteral("read-only") || kind == QStringLiteral("group")) && !root)
        QSKIP("Files of other users and groups take root to make");
    // Users and groups no one on the machine has.
    constexpr uid_t owner = 64101;
    constexpr uid_t member = 64102;
    constexpr gid_t memberGroup = 64102;
    constexpr gid_t shared = 64100;

    const QString name = dir_->filePath(QStringLiteral("1.txt"));
    const QByteArray nameBytes = QFile::encodeName(name);
    const QString second = dir_->filePath(QStringLiteral("другое имя.txt"));
    QVERIFY(writeFile(name, "old bytes\r\n"));
    // Matched by part of the name, so "attribute, hard link" gets both this second name and the
    // attribute below.
    if (kind.contains(QStringLiteral("hard link")))
        QCOMPARE(::link(nameBytes.constData(), QFile::encodeName(second).constData()), 0);
    // The 4 is the length of "kept" without its terminating null. A file system that refuses the
    // attribute skips the row instead of failing it.
    if (kind.contains(QStringLiteral("attribute"))
        && ::setxattr(nameBytes.constData(), "user.quiz", "kept", 4, 0) != 0)
        QSKIP("The temporary folder's file system keeps no extended attributes");
    // Root may write the file despite its mode 0444. A plain replacement would belong to root and
    // have a mode of its own, which the checks of owner and mode below would catch.
    if (kind == QStringLiteral("read-only")) {
        QCOMPARE(::chown(nameBytes.constData(), owner, owner), 0);
        QCOMPARE(::chmod(nameBytes.constData(), 0444), 0);
    }
    if (kind == QStringLiteral("group")) {
        // A folder the group may write in, and a file of another member.
        QCOMPARE(::chmod(QFile::encodeName(dir_->path()).constData(), 02775), 0);
        QCOMPARE(::chown(QFile::encodeName(dir_->path()).constData(), 0, shared), 0);
        // An ordinary user cannot give a file away, so a replacement created by the member would
        // belong to 64102, not to 64101, and fail the owner check below.
        QCOMPARE(::chown(nameBytes.constData(), owner, shared), 0);
        QCOMPARE(::chmod(nameBytes.constData(), 0664), 0);
    }
    const struct stat before = statOf(name);
    const QStringList entries = entriesOf(dir_->path());

    const QByteArray bytes("new bytes, longer than the old ones\r\n");
    // Run in a child with the member's identity; 0 means that it could be taken on and that the
    // write gave no reason for failure.
    if (kind == QStringLiteral("group"))
        QCOMPARE(writeAsUser(member, memberGroup, shared, [&] { return writeWholeFile(name, bytes); }), 0);
    else
        QCOMPARE(writeWholeFile(name, bytes), QString());

    QCOMPARE(contentOf(name), bytes);
    QCOMPARE(entriesOf(dir_->path()), entries);
    const struct stat after = statOf(name);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_nlink, before.st_nlink);
    // Both names must still lead to the same inode. Had the write put a new file under the first
    // name, the second would keep the old bytes.
    if (kind.contains(QStringLiteral("hard link"))) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(contentOf(second), bytes);
    }
    if (kind.contains(QStringLiteral("attribute")))
        QCOMPARE(attributeOf(name, "user.quiz"), QByteArray("kept"));
}

void SafeFileWriterTest::noWriteLeadsOutOfItsFolderThroughALink_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("refused");
    // Paths below the quiz folder "quiz"; the folder beside it, "outside",
    // holds outside/1.txt and outside/basa.
    QTest::newRow("file linked out") << QStringLiteral("quiz/1.txt") << QStringLiteral("outside/1.txt") << true;
    // Here the file itself is no link and does not exist yet; it is the folder above it that leads
    // out.
    QTest::newRow("folder linked out") << QStringLiteral("quiz/basa/x.bmp") << QStringLiteral("outside/basa/x.bmp")
                                       << true;
    // A link is no reason to refuse by itself: this one ends inside the quiz folder, so the write
    // goes through to sub/real.txt.
    QTest::newRow("file linked inside") << QStringLiteral("quiz/копия.txt") << QStringLiteral("quiz/sub/real.txt")
                                        << false;
    QTest::newRow("quiz folder named through a link")
        << QStringLiteral("ссылка на quiz/sub/real.txt") << QStringLiteral("quiz/sub/real.txt") << false;
}

void SafeFileWriterTest::noWriteLeadsOutOfItsFolderThroughALink()
{
    QFETCH(QString, target);
    QFETCH(QString, written);
    QFETCH(bool, refused);
    const QDir root(dir_->path());
    QVERIFY(root.mkpath(QStringLiteral("quiz/sub")) && root.mkpath(QStringLiteral("outside/basa")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("outside/1.txt")), "outside"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("quiz/sub/real.txt")), "inside"));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside/1.txt")), root.filePath(QStringLiteral("quiz/1.txt"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside/basa")), root.filePath(QStringLiteral("quiz/basa"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("quiz/sub/real.txt")),
                        root.filePath(QStringLiteral("quiz/копия.txt"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("quiz")), root.filePath(QStringLiteral("ссылка на quiz"))));
    // In the last row the folder is named through the link too, so the folder and the target share
    // the same linked beginning.
    const QString folder = target.startsWith(QStringLiteral("ссылка")) ? QStringLiteral("ссылка на quiz")
                                                                       : QStringLiteral("quiz");
    // outside/basa/x.bmp does not exist, so this holds the "<unreadable>" marker, and finding the
    // same marker afterwards confirms that the file was not created.
    const QByteArray before = contentOf(root.filePath(written));
    const QStringList outside = entriesOf(root.filePath(QStringLiteral("outside/basa")));

    const QString reason = writeWholeFileInside(root.filePath(folder), root.filePath(target), "new");
    if (refused) {
        QVERIFY2(reason.startsWith(QStringLiteral("путь ведёт по ссылке за пределы папки викторины, в ")),
                 qPrintable(reason));
        // The message must also say where the path ends up, not just that it leaves the folder.
        QVERIFY2(reason.contains(QStringLiteral("outside")), qPrintable(reason));
        QCOMPARE(contentOf(root.filePath(written)), before);
        QCOMPARE(entriesOf(root.filePath(QStringLiteral("outside/basa"))), outside);
    } else {
        QCOMPARE(reason, QString());
        QCOMPARE(contentOf(root.filePath(written)), QByteArray("new"));
        // The link written through must still be a link. The row with the linked folder is exempt,
        // because its last component is the regular file real.txt.
        QVERIFY(QFileInfo(root.filePath(target)).isSymLink() || folder != QStringLiteral("quiz"));
    }
}

// Nothing here shows a window, so the test runs on a core application and needs no display.
QTEST_GUILESS_MAIN(SafeFileWriterTest)
#include "SafeFileWriterTest.moc"
