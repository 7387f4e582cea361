#pragma once

#include "quiz/QuizView.h"

namespace trainer {

// What the program knows of one feedback picture.
struct FeedbackPictureFacts {
    FeedbackPicture picture;
    const char* file;     // relative to the quiz folder
    const char* meaning;  // what it tells, as screen readers speak it
    const char* role;     // what it is for, as the checker names it to authors
};

// Every feedback picture the quiz window shows, in the order it first
// shows them.
inline constexpr FeedbackPictureFacts kFeedbackPictures[] = {
    {FeedbackPicture::Start, "basa/уд.bmp", "Начало", "начальная картинка окна вопросов"},
    {FeedbackPicture::Right, "basa\\x.bmp", "Верно", "картинка верного ответа"},
    {FeedbackPicture::Wrong, "basa\\p.bmp", "Неверно", "картинка неверного ответа"},
};

// The facts of `picture`, or nullptr for FeedbackPicture::None.
const FeedbackPictureFacts* feedbackPictureFacts(FeedbackPicture picture);

}  // namespace trainer
