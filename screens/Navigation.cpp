#include "screens/Navigation.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

namespace trainer {

void connectNavigation(TForm1& main, TForm2& quiz, TForm3& results)
{
    QObject::connect(&main, &TForm1::attemptStarted, &quiz, [&main, &quiz] {
        quiz.show();
        main.hide();
    });
    QObject::connect(&quiz, &TForm2::attemptFinished, &results, [&quiz, &results] {
        quiz.hide();
        results.show();
    });
    QObject::connect(&quiz, &TForm2::closed, &main, [&main] { main.show(); });
    QObject::connect(&results, &TForm3::closed, &main, [&main] { main.show(); });
}

}  // namespace trainer
