#pragma once

#include "content/Records.h"
#include "pictures/PictureLoader.h"

#include <QImage>
#include <QSize>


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

}  // namespace trainer
