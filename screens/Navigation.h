#pragma once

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
void connectNavigation(TForm1& main, TForm2& quiz, TForm3& results);

}  // namespace trainer
