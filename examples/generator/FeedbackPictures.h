#pragma once

#include <QImage>
#include <QSize>

namespace trainer::samples {

// The size of the quiz window's feedback picture control.
inline constexpr QSize kFeedbackPictureSize{433, 281};

// Shown when an attempt starts: a rocket taking off and a good-luck wish.
QImage drawStartPicture();

// Shown after a right answer.
QImage drawRightPicture();

// Shown after a wrong answer. It says nothing about trying again, because in
// control mode the question is locked after the first wrong answer.
QImage drawWrongPicture();

}  // namespace trainer::samples
