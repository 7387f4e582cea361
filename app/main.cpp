#include "content/SharedState.h"
#include "quiz/AttemptEngine.h"
#include "quiz/ClockSeededRandom.h"
#include "screens/ApplicationTitle.h"
#include "screens/MessageBoxReporter.h"
#include "screens/Navigation.h"
#include "screens/PictureLoader.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

#include <QApplication>

// Reads 1.txt and the pictures in basa/ from the working folder, shows the
// main window and runs until it is closed. The command line is not used.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(trainer::applicationTitle(QCoreApplication::applicationFilePath()));

    trainer::MessageBoxReporter reporter(QApplication::applicationName());
    trainer::SharedState state;
    trainer::ClockSeededRandom random;
    trainer::AttemptEngine engine(state, random);
    const trainer::PictureLoader pictures;

    trainer::TForm1 Form1(state, engine, reporter, pictures);
    trainer::TForm2 Form2(engine, reporter, pictures);
    trainer::TForm3 Form3(state);
    trainer::connectNavigation(Form1, Form2, Form3);

    Form1.show();
    return QApplication::exec();
}
