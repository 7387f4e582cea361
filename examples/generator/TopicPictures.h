#pragma once

#include <QImage>
#include <QSize>

namespace trainer::samples {

// The size of the main window's topic picture control.
inline constexpr QSize kTopicPictureSize{230, 115};

// Topic pictures of the sample quizzes, each a flat illustration on a
// rounded card of kTopicPictureSize.
QImage drawCapitals();
QImage drawMultiplication();
QImage drawChemicalElements();
QImage drawEnglishWords();
QImage drawOpposites();
QImage drawYoungAnimals();

}  // namespace trainer::samples
