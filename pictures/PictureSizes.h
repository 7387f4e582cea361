#pragma once

#include <QSize>

namespace trainer {

// The largest frame the program shows a picture in: the quiz window's
// feedback picture, 433 × 281 pixels (a topic picture's is 230 × 115).
inline constexpr QSize kLargestPictureFrame(433, 281);

// The size a picture needs to stay sharp in the largest frame on a screen
// of twice the usual density.
inline constexpr QSize kSharpPictureSize(2 * kLargestPictureFrame.width(), 2 * kLargestPictureFrame.height());

// The size a picture of `size` is best kept at: scaled down, its
// proportions kept, until its width reaches kSharpPictureSize's width or
// its height that height, whichever comes last, so that it stays sharp in
// every frame; `size` itself when it is no larger than that (or invalid).
QSize sharpPictureSize(QSize size);

}  // namespace trainer
