#pragma once

#include "quiz/Zadanie.h"

#include <array>
#include <string>

namespace trainer {

// Which feedback picture the quiz window shows.
enum class FeedbackPicture { None, Start, Right, Wrong };

// One answer button as the quiz window shows it.
struct AnswerView {
    std::string text;
    bool visible = false;
};

// Everything the quiz window shows, one field per control. The engine
// writes it; the window copies it to its controls unchanged.
struct QuizView {
    std::string caption = "Form2";
    FeedbackPicture picture = FeedbackPicture::None;
    // Counts every time `picture` is set, even to the same value, so the
    // window knows when to load the picture file again.
    unsigned pictureSerial = 0;
    std::string heading = "Задание № ";
    bool headingVisible = false;
    std::string questionText = "Label1";
    bool questionVisible = false;
    std::string errorDisplay = "0";
    bool errorDisplayVisible = false;
    std::string runningDisplay = "0";
    std::array<AnswerView, kAnswerCount> answers;
    bool answersEnabled = true;
    std::string continueCaption = "Начать";

    void setPicture(FeedbackPicture shown);
};

}  // namespace trainer
