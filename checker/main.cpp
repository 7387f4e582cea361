#include "checker/CheckerCommand.h"

#include <QLoggingCategory>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // A picture that cannot be decoded is reported in the checker's own
    // list; the image decoders' console warnings would only repeat it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return trainer::runChecker(arguments, std::cout, std::cerr);
}
