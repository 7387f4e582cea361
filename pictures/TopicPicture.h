#pragma once

#include "content/Records.h"
#include "pictures/PictureLoader.h"

#include <QImage>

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

// What checking the picture of each of `topics` as checkTopicPicture does
// gave, in topic order: null where the picture passed, else what the
// check threw. May run on a thread other than the windows'.
using TopicPictureChecks = std::vector<std::exception_ptr>;
TopicPictureChecks checkTopicPictures(const PictureLoader& pictures, const std::vector<tzadanie>& topics);

}  // namespace trainer
