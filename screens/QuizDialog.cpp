/*
 * Runs Qt's own file dialog in folder mode and replaces its accept, so that one existing file or
 * folder can be chosen; ask returns the path that accept stored.
 */
#include "screens/QuizDialog.h"

#include "screens/ToolkitSettings.h"

#include <QFileInfo>
#include <QStringList>

namespace trainer {

QuizDialog::QuizDialog(QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Открыть викторину: папку или файл заданий"), QString(),
                  QStringLiteral("Файлы заданий (*.[tT][xX][tT]);;Все файлы (*)"))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QString QuizDialog::ask(QWidget& window)
{
    guardToolkitSettings();
    QuizDialog dialog(&window);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
}

void QuizDialog::accept()
{
    const QStringList selected = selectedFiles();
    if (selected.size() != 1)
        return;
    const QFileInfo entry(selected.constFirst());
    if (!entry.exists())
        return;
    chosen_ = entry.absoluteFilePath();
    // Not QFileDialog::accept, which in folder mode does not close on a file.
    QDialog::accept();
}

}  // namespace trainer
