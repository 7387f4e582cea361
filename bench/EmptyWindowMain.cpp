// The start-up baseline: a plain Qt Widgets program that shows one empty
// window of the main window's size and ends once it is painted.

#include "PaintedExit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(886, 654);
    trainer::bench::exitOncePainted(window);
    window.show();
    return QApplication::exec();
}
