/*
 * Counts each report, then prints it, flushing through Qt::endl.
 */
#include "PrintingReporter.h"

#include <QTextStream>

namespace trainer {

void PrintingReporter::report(const QString& text)
{
    ++reportCount_;
    QTextStream(stderr) << "The program reports: " << text << Qt::endl;
}

}  // namespace trainer
