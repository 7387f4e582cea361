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

QImage loadTopicPicture(const PictureLoader& pictures, const tzadanie& topic, QSize shown)
{
    return withTransparentBackground(pictures.load(topicPictureName(topic), shown));
}

TopicPicturesAhead loadFirstTopicPictures(const PictureLoader& pictures, const std::vector<tzadanie>& topics,
                                          std::size_t count, QSize shown)
{
    const std::size_t loadCount = std::min(count, topics.size());
    TopicPicturesAhead found{std::vector<QImage>(loadCount), std::vector<std::exception_ptr>(loadCount)};
    for (std::size_t i = 0; i < loadCount; ++i) {
        try {
            found.loaded[i] = loadTopicPicture(pictures, topics[i], shown);
        } catch (...) {
            found.errors[i] = std::current_exception();
        }
    }
    return found;
}

std::vector<std::exception_ptr> checkPictures(const PictureLoader& pictures, const std::vector<std::string>& names,
                                              const std::atomic<bool>& stop)
{
    std::vector<std::exception_ptr> errors(names.size());
    for (std::size_t i = 0; i < names.size() && !stop.load(std::memory_order_relaxed); ++i) {
        try {
            pictures.check(names[i]);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    }
    return errors;
}

}  // namespace trainer
