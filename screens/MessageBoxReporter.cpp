#include "screens/MessageBoxReporter.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace trainer {

MessageBoxReporter::MessageBoxReporter(QString caption) : caption_(std::move(caption)) {}

void MessageBoxReporter::report(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption_, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace trainer
