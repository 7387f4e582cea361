/*
 * Finds a picture by name under a root folder, reads its bytes within a size limit and decodes
 * them from memory, turning failures into PictureError.
 */
#include "screens/PictureLoader.h"

#include "screens/PictureError.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <fstream>
#include <string>

namespace trainer {
namespace {

PictureError cannotOpen(std::string_view name)
{
    return PictureError("Cannot open file " + PictureLocator::displayName(name));
}

}  // namespace

PictureLoader::PictureLoader(std::filesystem::path root) : locator_(std::move(root)) {}

QImage PictureLoader::load(std::string_view name) const
{
    const auto path = locator_.locate(name);
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so a file system failure
    // also ends as a PictureError.
    if (!path || !std::filesystem::is_regular_file(*path, error))
        throw cannotOpen(name);

    std::ifstream file(*path, std::ios::binary);
    if (!file)
        throw cannotOpen(name);
    QByteArray bytes;
    char buffer[1 << 16];
    while (file) {
        file.read(buffer, sizeof buffer);
        // The last read is usually short and ends the loop, but gcount still tells how many bytes
        // it brought.
        bytes.append(buffer, static_cast<qsizetype>(file.gcount()));
        if (bytes.size() > kMaxFileBytes)
            throw PictureError("Bitmap image is not valid");
    }
    if (file.bad())
        throw cannotOpen(name);

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // The limit is in megabytes and, being a static setting of QImageReader, holds for the whole
    // program.
    reader.setAllocationLimit(kMaxImageMegabytes);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError("Bitmap image is not valid");
    return image;
}

}  // namespace trainer
