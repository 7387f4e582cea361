#include "screens/Navigation.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

#include <utility>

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

Navigation::Navigation(TForm1& main, std::function<TForm2&()> quiz, std::function<TForm3&()> results)
    : main_(main), quiz_(std::move(quiz)), results_(std::move(results))
{
    QObject::connect(&main_, &TForm1::attemptStarted, &main_, [this] {
        bringUp(quiz_());
        main_.hide();
    });
}

void Navigation::connect(TForm2& quiz) const
{
    QObject::connect(&quiz, &TForm2::attemptFinished, &quiz, [this, &quiz] {
        quiz.hide();
        bringUp(results_());
    });
    QObject::connect(&quiz, &TForm2::closed, &main_, [this] { bringUp(main_); });
}

void Navigation::connect(TForm3& results) const
{
    QObject::connect(&results, &TForm3::closed, &main_, [this] { bringUp(main_); });
}

}  // namespace trainer
