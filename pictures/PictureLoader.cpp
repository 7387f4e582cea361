#include "pictures/PictureLoader.h"

#include "content/RegularFile.h"
#include "pictures/PictureError.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <QtEndian>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace trainer {
namespace {

PictureError cannotOpen(std::string_view name)
{
    return PictureError("Cannot open file " + QuizFileLocator::displayName(name));
}

PictureError notValid()
{
    return PictureError("Bitmap image is not valid");
}

// A BMP whose pixel rows end before the height in its header decodes
// without complaint, the missing rows left blank. True for such a file,
// given its first bytes `header` and its size `fileBytes`: uncompressed
// rows that the bytes after the header cannot hold. Files too short for
// their header, and run-length coded pixels, are left to the decoder.
bool isCutBitmap(const QByteArray& header, qint64 fileBytes)
{
    constexpr qsizetype kCoreHeaderEnd = 26;  // 12-byte OS/2 header
    constexpr qsizetype kInfoHeaderEnd = 34;  // Windows header up to its compression field
    if (!header.startsWith("BM") || header.size() < kCoreHeaderEnd)
        return false;
    const char* data = header.constData();
    const qint64 pixelsAt = qFromLittleEndian<quint32>(data + 10);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = 0;
    if (qFromLittleEndian<quint32>(data + 14) == 12) {
        width = qFromLittleEndian<quint16>(data + 18);
        height = qFromLittleEndian<quint16>(data + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 24);
    } else {
        if (header.size() < kInfoHeaderEnd)
            return false;
        width = qFromLittleEndian<qint32>(data + 18);
        height = qFromLittleEndian<qint32>(data + 22);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
        compression = qFromLittleEndian<quint32>(data + 30);
    }
    constexpr quint32 kRgb = 0;
    constexpr quint32 kBitFields = 3;
    constexpr quint32 kAlphaBitFields = 6;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return false;
    const qint64 rowBytes = (std::abs(width) * bitsPerPixel + 31) / 32 * 4;
    const qint64 pixelBytes = fileBytes - pixelsAt;
    if (pixelBytes < 0)
        return true;
    return rowBytes > 0 && std::abs(height) > pixelBytes / rowBytes;
}

// Bytes read from the start of a file to check it: more than any bitmap
// or PNG header, and the start of most JPEG files.
constexpr qsizetype kCheckedHeaderBytes = 4096;

constexpr qint64 kMegabyte = 1024 * 1024;
// The image reader counts at least four bytes a pixel against its limit,
// whatever the format: an 8-bit bitmap of 9000 x 9000 pixels is refused.
constexpr qint64 kLeastBytesPerPixel = 4;

// True for a picture of `size` that the memory limit refuses, counted at
// the least bytes a pixel, whatever size it is decoded at.
bool isOverMemoryLimit(QSize size)
{
    return qint64(size.width()) * size.height() * kLeastBytesPerPixel
           > qint64(PictureLoader::kMaxImageMegabytes) * kMegabyte;
}

// A reader that finds the format from the content and refuses images
// over the memory limit, as both loading and checking read pictures. The
// limit holds for every reader of the process; it is set once, whichever
// thread reads first.
void prepare(QImageReader& reader)
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(PictureLoader::kMaxImageMegabytes);
        return true;
    }();
    (void)limited;
    reader.setDecideFormatFromContent(true);
}

}  // namespace

PictureLoader::PictureLoader(std::filesystem::path root) : locator_(std::move(root)) {}

RegularFile PictureLoader::open(std::string_view name) const
{
    // Opened by its bytes, since a name found in the Windows-1251 code page
    // need not be valid UTF-8 as a QString would require.
    const auto openAt = [](const std::optional<std::filesystem::path>& path) {
        return path ? RegularFile(*path, kMaxFileBytes) : RegularFile("", kMaxFileBytes);
    };
    RegularFile file = openAt(locator_.asWritten(name));
    if (!file.isOpen())
        file = openAt(locator_.locate(name));
    if (file.error() == EFBIG)
        throw notValid();
    if (!file.isOpen())
        throw cannotOpen(name);
    return file;
}

QByteArray PictureLoader::readBytes(std::string_view name) const
{
    RegularFile file = open(name);
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const long got = file.read(buffer, sizeof buffer);
        if (got < 0)
            throw cannotOpen(name);
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(got));
        // The file may grow while it is read.
        if (bytes.size() > kMaxFileBytes)
            throw notValid();
    }
    return bytes;
}

bool PictureLoader::keepInMemory(std::string_view name)
{
    try {
        kept_[std::string(name)] = readBytes(name);
        return true;
    } catch (const PictureError&) {
        return false;
    }
}

QImage PictureLoader::load(std::string_view name, QSize shown) const
{
    const auto kept = kept_.find(std::string(name));
    QByteArray bytes = kept != kept_.end() ? kept->second : readBytes(name);
    if (isCutBitmap(bytes, bytes.size()))
        throw notValid();

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    prepare(reader);
    const QSize full = reader.size();
    if (full.isValid() && isOverMemoryLimit(full))
        throw notValid();
    if (shown.isValid()) {
        if (full.isValid() && (full.width() > shown.width() || full.height() > shown.height())) {
            reader.setScaledSize(full.boundedTo(shown));
            reader.setQuality(100);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        throw notValid();
    return image;
}

void PictureLoader::check(std::string_view name) const
{
    if (const auto kept = kept_.find(std::string(name)); kept != kept_.end()) {
        // All its bytes are at hand: the same checks, without the file.
        QByteArray bytes = kept->second;
        if (isCutBitmap(bytes, bytes.size()))
            throw notValid();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device);
        prepare(reader);
        if (!reader.canRead())
            throw notValid();
        if (!reader.supportsOption(QImageIOHandler::Size))
            return;
        const QSize size = reader.size();
        if (size.isEmpty() || isOverMemoryLimit(size))
            throw notValid();
        return;
    }
    RegularFile file = open(name);
    QByteArray header(kCheckedHeaderBytes, Qt::Uninitialized);
    const long got = file.read(header.data(), static_cast<std::size_t>(header.size()));
    if (got < 0)
        throw cannotOpen(name);
    header.truncate(got);
    if (isCutBitmap(header, file.size()))
        throw notValid();

    QBuffer start(&header);
    start.open(QIODevice::ReadOnly);
    QImageReader reader(&start);
    prepare(reader);
    QSize size = reader.size();
    if (size.isEmpty() && got < file.size()) {
        // The picture's size lies beyond the bytes read (JPEG metadata can
        // be long), or its format tells it only when decoding.
        QFile whole;
        if (!file.rewind() || !whole.open(file.descriptor(), QIODevice::ReadOnly))
            throw cannotOpen(name);
        QImageReader wholeReader(&whole);
        prepare(wholeReader);
        if (!wholeReader.canRead())
            throw notValid();
        if (!wholeReader.supportsOption(QImageIOHandler::Size))
            return;
        size = wholeReader.size();
    }
    if (size.isEmpty())
        throw notValid();
    if (isOverMemoryLimit(size))
        throw notValid();
}

}  // namespace trainer
