#pragma once

#include "content/Records.h"
#include "pictures/PictureLoader.h"

#include <QImage>

#include <cstddef>
#include <exception>
#include <vector>

namespace trainer {

// `image` with the colour of its bottom left pixel made transparent, so a
// drawing's background lets what lies beneath show through. A picture
// with an alpha channel of its own, or a null one, comes back unchanged.
QImage withTransparentBackground(QImage image);

// The picture of `topic` as the main window shows it: the file its picture
// line names inside basa, with a transparent background. Throws
// PictureError as PictureLoader::load does.
QImage loadTopicPicture(const PictureLoader& pictures, const tzadanie& topic);

// Checks the picture of `topic` without decoding it, as
// PictureLoader::check does.
void checkTopicPicture(const PictureLoader& pictures, const tzadanie& topic);

// What was found of each topic's picture before the main window makes
// the topic's row. May be found on a thread other than the windows'.
struct TopicPicturesAhead {
    // For each topic, in topic order: null where its picture passed,
    // else what checking or loading it threw.
    std::vector<std::exception_ptr> errors;
    // The pictures of the first topics, as loadTopicPicture gives them;
    // null where loading threw.
    std::vector<QImage> loaded;
};

// Loads the pictures of the first `loadCount` of `topics` and checks the
// others' as checkTopicPicture does, without decoding them.
TopicPicturesAhead findTopicPictures(const PictureLoader& pictures, const std::vector<tzadanie>& topics,
                                     std::size_t loadCount);

}  // namespace trainer
