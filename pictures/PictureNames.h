#pragma once

#include "content/Records.h"
#include "quiz/QuizView.h"

#include <string>

namespace trainer {

// The name the main window loads a topic's picture by: the topic's picture
// line inside the folder basa.
std::string topicPictureName(const tzadanie& topic);

// The file of a feedback picture, relative to the working folder, or
// nullptr for FeedbackPicture::None.
const char* feedbackPictureName(FeedbackPicture picture);

// The feedback pictures the quiz window shows, in the order it first
// shows them.
inline constexpr FeedbackPicture kFeedbackPictures[] = {FeedbackPicture::Start, FeedbackPicture::Right,
                                                        FeedbackPicture::Wrong};

}  // namespace trainer
