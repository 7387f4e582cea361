/*
 * Loads a topic's picture through PictureLoader, then clears every pixel that exactly matches the
 * bottom left one, wherever it lies.
 */
#include "pictures/TopicPicture.h"

#include "pictures/PictureNames.h"


namespace trainer {

QImage withTransparentBackground(QImage image)
{
    if (image.hasAlphaChannel() || image.isNull())
        return image;
    const QRgb background = image.pixel(0, image.height() - 1);
    // ARGB32 gives each pixel one QRgb with room for alpha, which the scan line cast and the
    // transparent value below rely on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == background)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

QImage loadTopicPicture(const PictureLoader& pictures, const tzadanie& topic, QSize shown)
{
    return withTransparentBackground(pictures.load(topicPictureName(topic), shown));
}

}  // namespace trainer
