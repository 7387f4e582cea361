// A second reference for start-up: the baseline's empty window with one
// line of text in it. Any window that shows text pays for starting the
// font system (fontconfig's configuration and caches, the first font
// file); this program shows that cost on its own, with nothing else of
// the trainer's.

#include "PaintedExit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Настройки"));
    window.resize(886, 654);
    trainer::bench::exitOncePainted(window);
    window.show();
    return QApplication::exec();
}
