/*
 * Scales by the larger of the two ratios, so neither side falls below its target: 1732 × 2000 gets
 * max(0.5, 0.281) and becomes 866 × 1000.
 */
#include "pictures/PictureSizes.h"

#include <algorithm>
#include <cmath>

namespace trainer {

QSize sharpPictureSize(QSize size)
{
    if (size.isEmpty())
        return size;
    const double factor = std::max(double(kSharpPictureSize.width()) / size.width(),
                                   double(kSharpPictureSize.height()) / size.height());
    if (factor >= 1)
        return size;
    return QSize(std::max(1, int(std::lround(size.width() * factor))),
                 std::max(1, int(std::lround(size.height() * factor))));
}

}  // namespace trainer
