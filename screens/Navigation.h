#pragma once

#include <functional>

namespace trainer {

class TForm1;
class TForm2;
class TForm3;

// Passes control between the three windows so that one of them is visible
// at a time: a started attempt shows the quiz window and hides the main
// one; a finished attempt hides the quiz window and shows the results;
// closing the quiz window or leaving the results shows the main window.
// A window shown again comes back as a normal window, not minimised.
// Closing the main window is left to the application, which ends.
//
// The quiz and results windows may be made when first needed: `quiz` and
// `results` give each, making it on the first call, and connect() is then
// called for the window made.
class Navigation {
public:
    Navigation(TForm1& main, std::function<TForm2&()> quiz, std::function<TForm3&()> results);

    void connect(TForm2& quiz) const;
    void connect(TForm3& results) const;

private:
    TForm1& main_;
    std::function<TForm2&()> quiz_;
    std::function<TForm3&()> results_;
};

}  // namespace trainer
