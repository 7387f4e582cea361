#pragma once

#include <QImage>

namespace trainer::samples {

// The program icon, `size` × `size` pixels with a transparent background:
// a question mark on a blue tile with a green check-mark badge.
QImage drawAppIcon(int size);

}  // namespace trainer::samples
