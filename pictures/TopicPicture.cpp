#include "pictures/TopicPicture.h"

#include "pictures/PictureNames.h"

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

TopicPictureChecks checkTopicPictures(const PictureLoader& pictures, const std::vector<tzadanie>& topics)
{
    TopicPictureChecks checks(topics.size());
    for (std::size_t i = 0; i < topics.size(); ++i) {
        try {
            checkTopicPicture(pictures, topics[i]);
        } catch (...) {
            checks[i] = std::current_exception();
        }
    }
    return checks;
}

}  // namespace trainer
