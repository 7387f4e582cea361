#pragma once

#include "content/Records.h"
#include "pictures/PictureLoader.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace trainer {

// `image` with the colour of its bottom left pixel made transparent, so a
// drawing's background lets what lies beneath show through. A picture
// with an alpha channel of its own, or a null one, comes back unchanged.
QImage withTransparentBackground(QImage image);

// The picture of `topic` as the main window shows it: the file its picture
// line names inside basa, decoded at no more than `shown` device pixels
// (see PictureLoader::load), with a transparent background. Throws
// PictureError as PictureLoader::load does.
QImage loadTopicPicture(const PictureLoader& pictures, const tzadanie& topic, QSize shown);

// What was loaded of the first topics' pictures before the main window
// makes their rows. May be loaded on a thread other than the windows'.
struct TopicPicturesAhead {
    // The pictures of the first topics, in topic order, as loadTopicPicture
    // gives them; null where loading threw.
    std::vector<QImage> loaded;
    // For the same topics: null where the picture loaded, else what
    // loading it threw.
    std::vector<std::exception_ptr> errors;
};

// Loads the pictures of the first `count` of `topics`, or of all of them
// when there are fewer, each at no more than `shown` device pixels.
TopicPicturesAhead loadFirstTopicPictures(const PictureLoader& pictures, const std::vector<tzadanie>& topics,
                                          std::size_t count, QSize shown);

// Checks the pictures `names` (each as topicPictureName gives it) as
// PictureLoader::check does, without decoding them, in order: for each,
// null where it passed, else what its check threw. Once `stop` is set it
// checks no more, and the names not reached stay null.
std::vector<std::exception_ptr> checkPictures(const PictureLoader& pictures, const std::vector<std::string>& names,
                                              const std::atomic<bool>& stop);

}  // namespace trainer
