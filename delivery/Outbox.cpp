/*
 * Keeps each attempt as a file of its own: a line with the results folder, a line with the file's
 * name there, then the attempt's text. keep() writes this form and entries() splits it again at
 * the first two line feeds, so the two must change together. The object holds just the folder's
 * name; what waits is read from the disk at each call.
 */
#include "delivery/Outbox.h"

#include "classroom/AttemptFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace trainer {
namespace {

constexpr char kSuffix[] = ".attempt";

}  // namespace

Outbox::Outbox(QString folder) : folder_(std::move(folder)) {}

QString Outbox::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quiz-trainer/outbox");
}

bool Outbox::keep(const AttemptRecord& record, const QString& resultsFolder) const
{
    if (!QDir().mkpath(folder_))
        return false;
    // The results folder and the name there on the first two lines, the
    // attempt file after them.
    QByteArray bytes = resultsFolder.toUtf8().replace('\n', ' ') + '\n';
    bytes += QByteArray::fromStdString(attemptFileName(record)) + '\n';
    bytes += QByteArray::fromStdString(attemptFileText(record));
    // The name comes from the record's id, so keeping the same id again replaces the earlier
    // entry.
    QSaveFile file(folder_ + QLatin1Char('/') + QString::fromStdString(record.id) + QLatin1String(kSuffix));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    // A failed write above also shows here: commit() then returns false and leaves a file already
    // there as it was.
    return file.commit();
}

std::vector<OutboxEntry> Outbox::entries() const
{
    std::vector<OutboxEntry> found;
    const QStringList names =
        QDir(folder_).entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(folder_ + QLatin1Char('/') + name);
        // The size is checked before readAll(), so an oversized file is not loaded; the 8192 bytes
        // are for the two lines before the text.
        if (file.size() > static_cast<qint64>(kMaxAttemptFileBytes) + 8192 || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const qsizetype folderEnd = bytes.indexOf('\n');
        // For "/r\na.txt\nT" folderEnd is 2 and nameEnd 8: the name is the 5 bytes from 3, the
        // text starts at 9.
        const qsizetype nameEnd = folderEnd < 0 ? -1 : bytes.indexOf('\n', folderEnd + 1);
        if (nameEnd < 0)
            continue;
        OutboxEntry entry;
        entry.path = file.fileName();
        entry.resultsFolder = QString::fromUtf8(bytes.left(folderEnd));
        entry.fileName = bytes.mid(folderEnd + 1, nameEnd - folderEnd - 1).toStdString();
        entry.text = bytes.mid(nameEnd + 1).toStdString();
        // deliverFile() joins folder and name with "/", so a name with a slash of its own would
        // lead to another folder.
        if (entry.resultsFolder.isEmpty() || entry.fileName.empty() || entry.fileName.find('/') != std::string::npos)
            continue;
        found.push_back(std::move(entry));
    }
    return found;
}

bool Outbox::remove(const OutboxEntry& entry) const
{
    return QFile::remove(entry.path);
}

}  // namespace trainer
