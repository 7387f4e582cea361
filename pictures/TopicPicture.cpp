#include "pictures/TopicPicture.h"

#include "pictures/PictureNames.h"

#include <algorithm>

namespace trainer {

QImage withTransparentBackground(QImage image)
{
    if (image.hasAlphaChannel() || image.isNull())
        return image;
    const QRgb background = image.pixel(0, image.height() - 1);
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

QImage loadTopicPicture(const PictureLoader& pictures, const tzadanie& topic)
{
    return withTransparentBackground(pictures.load(topicPictureName(topic)));
}

void checkTopicPicture(const PictureLoader& pictures, const tzadanie& topic)
{
    pictures.check(topicPictureName(topic));
}

TopicPicturesAhead findTopicPictures(const PictureLoader& pictures, const std::vector<tzadanie>& topics,
                                     std::size_t loadCount)
{
    TopicPicturesAhead found{std::vector<std::exception_ptr>(topics.size()),
                             std::vector<QImage>(std::min(loadCount, topics.size()))};
    for (std::size_t i = 0; i < topics.size(); ++i) {
        try {
            if (i < found.loaded.size())
                found.loaded[i] = loadTopicPicture(pictures, topics[i]);
            else
                checkTopicPicture(pictures, topics[i]);
        } catch (...) {
            found.errors[i] = std::current_exception();
        }
    }
    return found;
}

}  // namespace trainer
