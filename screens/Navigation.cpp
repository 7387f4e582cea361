#include "screens/Navigation.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

namespace trainer {
namespace {

// Shows `window` as the one the user is to work with: active, and not
// minimised, even when the user minimised it before it was closed or
// hidden, so that there is always a window to see.
void bringUp(QWidget& window)
{
    // The state is changed only when it must be. A window just shown is
    // activated by the window manager; asking for it here as well would
    // leave work behind in the toolkit that piles up over a day of attempts.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
}

}  // namespace

void connectNavigation(TForm1& main, TForm2& quiz, TForm3& results)
{
    QObject::connect(&main, &TForm1::attemptStarted, &quiz, [&main, &quiz] {
        bringUp(quiz);
        main.hide();
    });
    QObject::connect(&quiz, &TForm2::attemptFinished, &results, [&quiz, &results] {
        quiz.hide();
        bringUp(results);
    });
    QObject::connect(&quiz, &TForm2::closed, &main, [&main] { bringUp(main); });
    QObject::connect(&results, &TForm3::closed, &main, [&main] { bringUp(main); });
}

}  // namespace trainer
