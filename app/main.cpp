#include "quiz/ClockSeededRandom.h"
#include "screens/ApplicationTitle.h"
#include "screens/MessageBoxReporter.h"
#include "screens/TrainerProgram.h"

#include <QApplication>

#include <memory>

// Reads 1.txt and the pictures in basa/ from the working folder, shows the
// main window and runs until it is closed. The command line is not used.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(trainer::applicationTitle(QCoreApplication::applicationFilePath()));

    trainer::MessageBoxReporter reporter(QApplication::applicationName());
    trainer::TrainerProgram program(reporter, std::make_unique<trainer::ClockSeededRandom>());
    program.show();
    return QApplication::exec();
}
