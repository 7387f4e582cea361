/*
 * Changes the shown picture and its serial together, in one call.
 */
#include "quiz/QuizView.h"

namespace trainer {

void QuizView::setPicture(FeedbackPicture shown)
{
    picture = shown;
    ++pictureSerial;
}

}  // namespace trainer
