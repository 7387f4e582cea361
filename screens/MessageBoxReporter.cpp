/*
 * Shows errors in a message box made anew for each report and kept wide enough for its caption;
 * while report waits, the box's own event loop goes on handling events.
 */
#include "screens/MessageBoxReporter.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <utility>

namespace trainer {
namespace {

constexpr int kTitleBarButtonsWidth = 160;

}  // namespace

MessageBoxReporter::MessageBoxReporter(QString caption) : caption_(std::move(caption)) {}

void MessageBoxReporter::report(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption_, text, QMessageBox::Ok, QApplication::activeWindow());
    // Wide enough for the caption beside the title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // A caption 200 pixels wide asks for 360. The box takes its size from its layout, so the
        // width is set by an empty spacer of no height, in a row of its own across the columns.
        const int width = box.fontMetrics().horizontalAdvance(caption_) + kTitleBarButtonsWidth;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}

}  // namespace trainer
