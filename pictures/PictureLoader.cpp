#include "pictures/PictureLoader.h"

#include "pictures/PictureError.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>
#include <fstream>
#include <string>

namespace trainer {
namespace {

PictureError cannotOpen(std::string_view name)
{
    return PictureError("Cannot open file " + PictureLocator::displayName(name));
}

// A BMP whose pixel rows end before the height in its header decodes
// without complaint, the missing rows left blank. True for such a file:
// uncompressed rows that the bytes after the header cannot hold. Files
// too short for their header, and run-length coded pixels, are left to
// the decoder.
bool isCutBitmap(const QByteArray& bytes)
{
    constexpr qsizetype kCoreHeaderEnd = 26;  // 12-byte OS/2 header
    constexpr qsizetype kInfoHeaderEnd = 34;  // Windows header up to its compression field
    if (!bytes.startsWith("BM") || bytes.size() < kCoreHeaderEnd)
        return false;
    const char* data = bytes.constData();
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
        if (bytes.size() < kInfoHeaderEnd)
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
    const qint64 pixelBytes = bytes.size() - pixelsAt;
    if (pixelBytes < 0)
        return true;
    return rowBytes > 0 && std::abs(height) > pixelBytes / rowBytes;
}

}  // namespace

PictureLoader::PictureLoader(std::filesystem::path root) : locator_(std::move(root)) {}

QImage PictureLoader::load(std::string_view name) const
{
    const auto path = locator_.locate(name);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error))
        throw cannotOpen(name);

    std::ifstream file(*path, std::ios::binary);
    if (!file)
        throw cannotOpen(name);
    QByteArray bytes;
    char buffer[1 << 16];
    while (file) {
        file.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<qsizetype>(file.gcount()));
        if (bytes.size() > kMaxFileBytes)
            throw PictureError("Bitmap image is not valid");
    }
    if (file.bad())
        throw cannotOpen(name);
    if (isCutBitmap(bytes))
        throw PictureError("Bitmap image is not valid");

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kMaxImageMegabytes);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError("Bitmap image is not valid");
    return image;
}

}  // namespace trainer
