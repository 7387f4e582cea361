/*
 * Reads picture files chosen by the user and puts copies of them into a quiz's folders. Sources
 * and existing copies pass through readWholeFile, which gives either all the bytes or a reason, so
 * a partly read file is not copied. importPicture looks for a free name and leaves other files
 * alone, while copyWholeFile writes to exactly the target it is given. Both hand the writing to
 * writeWholeFileInside with the quiz folder as the limit.
 */
#include "screens/PictureImport.h"

#include "content/PictureFileName.h"
#include "pictures/PictureError.h"
#include "pictures/PictureLoader.h"
#include "screens/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <optional>

namespace trainer {
namespace {

// The bytes of the regular file (or Qt resource) `path`, or nothing, with
// the reason in `error`. A named pipe or a device is not opened.
std::optional<QByteArray> readWholeFile(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("файла нет");
        return std::nullopt;
    }
    // Tested before the file is opened, because opening a named pipe can wait for a writer without
    // end.
    if (!info.isFile()) {
        error = QStringLiteral("это не обычный файл");
        return std::nullopt;
    }
    if (info.size() > PictureLoader::kMaxFileBytes) {
        error = QStringLiteral("файл больше %1 МБ").arg(PictureLoader::kMaxFileBytes / (1024 * 1024));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it got before a failure, so only the error state tells a complete file
    // from a cut one.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

QSize pictureFileSize(const QString& source)
{
    QImageReader reader(source);
    // The bytes decide the format, so a JPEG file named .png still tells its size.
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

QImage loadPictureFile(const QString& source, QSize size)
{
    const QFileInfo info(source);
    // The loader looks names up under a root folder, so the path is split: /home/q/cat.png becomes
    // root /home/q and name cat.png.
    const PictureLoader loader(QFile::encodeName(info.absolutePath()).toStdString());
    return loader.load(QFile::encodeName(info.fileName()).toStdString(), size);
}

QString writeScaledCopy(const QString& source, QSize size, const QString& folder)
{
    const QImage image = loadPictureFile(source, size);
    const QString target = QDir(folder).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".png"));
    QImageWriter writer(target, "png");
    if (!writer.write(image))
        throw PictureError(writer.errorString().toStdString());
    return target;
}

QString copyWholeFile(const QString& source, const QString& target, const QString& quizFolder)
{
    QString error;
    const auto bytes = readWholeFile(source, error);
    // Read before any folder is made, so an unreadable source leaves the disk as it was.
    if (!bytes)
        return QStringLiteral("не читается %1: %2").arg(QDir::toNativeSeparators(source), error);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return QStringLiteral("не создаётся папка %1").arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
    return writeWholeFileInside(quizFolder, target, *bytes);
}

ImportedPicture importPicture(const QString& source, const QString& pictureFolder)
{
    ImportedPicture imported;
    QString error;
    const auto bytes = readWholeFile(source, error);
    if (!bytes) {
        imported.error = QStringLiteral("не читается %1: %2").arg(QDir::toNativeSeparators(source), error);
        return imported;
    }
    if (!QDir().mkpath(pictureFolder)) {
        imported.error = QStringLiteral("не создаётся папка %1").arg(QDir::toNativeSeparators(pictureFolder));
        return imported;
    }
    const std::string safe = safePictureFileName(QFileInfo(source).fileName().toStdString());
    const QDir folder(pictureFolder);
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? safe : numberedFileName(safe, n);
        const QString target = folder.filePath(QString::fromStdString(name));
        const QFileInfo existing(target);
        // exists follows links and is false for a link to nothing; isSymLink keeps such a name
        // from counting as free.
        if (existing.exists() || existing.isSymLink()) {
            QString ignored;
            // An existing file that cannot be read gives an empty optional, which differs from
            // bytes, so the search goes on to the next number.
            if (existing.isFile() && readWholeFile(target, ignored) == bytes) {
                imported.name = name;
                return imported;
            }
            continue;
        }
        // The parent of pictureFolder is taken as the quiz folder, so the path must come without a
        // trailing slash: quiz/basa gives quiz, quiz/basa/ would give quiz/basa.
        imported.error = writeWholeFileInside(QFileInfo(pictureFolder).absolutePath(), target, *bytes);
        if (imported.error.isEmpty()) {
            imported.name = name;
            imported.written = true;
        }
        return imported;
    }
}

}  // namespace trainer
