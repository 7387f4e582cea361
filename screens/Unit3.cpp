/*
 * Shows the results of the run in a grid and hands the same results to the clipboard, a CSV file
 * or a printer. Each time the window is shown, the model is reloaded and the newest row gets the
 * focus, once at once and once more after the window is activated. The grid reads from the model,
 * whereas copying, saving and printing work from the shared state directly. Button, keys and
 * window closing all end in Button1Click, which hides the window and emits closed().
 */
#include "screens/Unit3.h"

#include "content/ResultTable.h"
#include "screens/Accessibility.h"
#include "screens/FocusRing.h"
#include "screens/FormSetup.h"
#include "screens/ScreenFit.h"
#include "screens/RepeatedKeyFilter.h"
#include "screens/ResultsPrint.h"
#include "screens/ResultsTableModel.h"
#include "screens/SafeFileWriter.h"
#include "screens/ToolkitSettings.h"
#include "screens/WholeTextTips.h"
#include "ui_Unit3.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace trainer {
namespace {

// The file dialog of the desktop, in save mode, with ".csv" added to a
// name typed without it.
QString askInFileDialog(QWidget& window, const QString& offered)
{
    guardToolkitSettings();
    QFileDialog dialog(&window, QStringLiteral("Сохранить итоги"), QString(),
                       QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The offered name is a full path, so it sets the dialog's folder as well as the file name.
    dialog.selectFile(offered);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Where the save dialog starts: the user's documents folder, or the home
// folder when there is none, so that it never opens in the quiz folder.
QString saveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty test comes first because QDir of an empty string means the current folder, which
    // exists. The location may also be named without being there, hence exists().
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

std::chrono::year_month_day today()
{
    const QDate date = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year(date.year()), std::chrono::month(unsigned(date.month())),
                                       std::chrono::day(unsigned(date.day()))};
}

}  // namespace

// The file dialog is the default question, so saveResults can call askSavePath_ without testing
// it.
TForm3::TForm3(const SharedState& state, ErrorReporter& reporter, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm3>()), state_(state), reporter_(reporter),
      askSavePath_(askInFileDialog)
{
    readAsWindow(*this);
    installAccessibleRoles();
    useFallbackFonts(*this);
    ui->setupUi(this);
    showFocusRing(*this);
    fitWidthToText(*ui->Label1);
    // The fixed position may lie partly outside a small screen, so the window is pulled inside
    // only after the move.
    move(kLeft, kTop);
    keepInsideScreen(*this);

    results_ = new ResultsTableModel(state, palette().button(), this);
    // Comes before fitColumns, which sets one width per model column, and before focusNewestRow,
    // which uses the selection model that the view gets along with its model.
    ui->StringGrid1->setModel(results_);
    QHeaderView* header = ui->StringGrid1->horizontalHeader();
    // Fixed keeps the user from dragging the columns, while setColumnWidth still works.
    header->setSectionResizeMode(QHeaderView::Fixed);
    fitColumns();
    // The viewport is watched, not the grid, because a vertical scroll bar that appears narrows
    // the viewport while the grid keeps its size.
    ui->StringGrid1->viewport()->installEventFilter(this);
    ui->StringGrid1->setItemDelegate(new WholeTextTips(ui->StringGrid1));

    connect(ui->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    // The grid's menu offers all three; their keys work anywhere in the
    // window.
    auto* copy = new QAction(QStringLiteral("Копировать"), ui->StringGrid1);
    copy->setObjectName(QStringLiteral("copyAction"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &TForm3::copyResults);
    auto* save = new QAction(QStringLiteral("Сохранить…"), ui->StringGrid1);
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &TForm3::saveResults);
    auto* print = new QAction(QStringLiteral("Печать…"), ui->StringGrid1);
    print->setObjectName(QStringLiteral("printAction"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &TForm3::showPrintPreview);
    // One list serves both purposes: it makes the shortcuts active, and the context menu policy
    // below builds the menu from it in this order.
    ui->StringGrid1->addActions({copy, save, print});
    ui->StringGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Lists the keys handled in keyPressEvent; the two have to be kept in step.
    new RepeatedKeyFilter(*this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
}

TForm3::~TForm3() = default;

void TForm3::setSavePathQuestion(SavePathQuestion question)
{
    askSavePath_ = std::move(question);
}

void TForm3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is a spontaneous show and must not reload the rows or move the
    // focus from where the user left it.
    if (!event->spontaneous())
        FormShow();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Going through click() gives the keys the same path as the mouse, so closed() is emitted
        // from one place.
        ui->Button1->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm3::FormShow()
{
    // The reload comes first, because focusNewestRow finds the newest row from the model's row
    // count.
    results_->reload();
    focusNewestRow();
    newestRowToBeRead_ = true;
}

void TForm3::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // When the window is activated the toolkit tells screen readers of the
    // grid after its row, and they read the grid alone; once that is done,
    // the row is made current again so that it is what they read.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && newestRowToBeRead_) {
        // Cleared at once, so that returning to the window later leaves the user on the row they
        // had reached.
        newestRowToBeRead_ = false;
        // Queued, so it runs from the event loop after the present activation event has been dealt
        // with.
        QMetaObject::invokeMethod(this, &TForm3::focusNewestRow, Qt::QueuedConnection);
    }
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->StringGrid1->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The resize is only observed here; it still goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}

// The designed widths add up to 465. A viewport of 448 is 17 short, so the first column shrinks
// from 150 to 133 and the others keep their widths; at 465 or more nothing is taken away. The
// model may not have more columns than kColumnWidths has entries.
void TForm3::fitColumns()
{
    int designed = 0;
    for (const int width : kColumnWidths)
        designed += width;
    const int excess = std::max(0, designed - ui->StringGrid1->viewport()->width());
    for (int column = 0; column < results_->columnCount(); ++column)
        ui->StringGrid1->setColumnWidth(column, kColumnWidths[column] - (column == 0 ? excess : 0));
}

void TForm3::focusNewestRow()
{
    const int last = results_->rowCount() - 1;
    if (last < 0) {
        ui->Button1->setFocus();
        return;
    }
    // A row that becomes current while the grid has the focus is what
    // screen readers read last. It is not selected, so it looks as the
    // others do.
    QItemSelectionModel* rows = ui->StringGrid1->selectionModel();
    // Without this, making the same row current a second time, as happens after activation, would
    // be no change and would go unannounced.
    rows->clearCurrentIndex();
    ui->StringGrid1->setFocus(Qt::OtherFocusReason);
    rows->setCurrentIndex(results_->index(last, 0), QItemSelectionModel::NoUpdate);
    ui->StringGrid1->scrollTo(results_->index(last, 0));
}

void TForm3::Button1Click()
{
    // Hidden before the signal, so whatever window the receivers show next does not share the
    // screen with this one.
    hide();
    emit closed();
}

void TForm3::FormClose()
{
    Button1Click();
}

void TForm3::copyResults()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(tabSeparatedText(resultTable(state_))));
}

void TForm3::saveResults()
{
    const QString offered = QDir(saveFolder()).filePath(QString::fromStdString(resultsFileName(today())));
    const QString path = askSavePath_(*this, offered);
    if (path.isEmpty())
        return;
    // The table is built after the question is answered, so cancelling costs nothing and the file
    // holds the results as they are at that moment.
    const std::string csv = csvText(resultTable(state_));
    const QString failure = writeWholeFile(path, QByteArray::fromStdString(csv));
    if (!failure.isEmpty()) {
        // Both values go into one arg() call, which replaces them together; with two calls in a
        // row, a "%2" within the path would be taken for the second placeholder.
        reporter_.report(userMessage(QStringLiteral("Не удалось сохранить итоги в файл «%1»: %2")
                                         .arg(QDir::toNativeSeparators(path), failure)
                                         .toStdString()));
    }
}

void TForm3::showPrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    // Taken once, so the document name and each repaint carry the same date even if midnight
    // passes while the preview is open.
    const std::chrono::year_month_day day = today();
    printer.setDocName(QString::fromStdString(resultsTitle(state_.quizFolder, day)));
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Печать итогов"));
    // The preview asks for painting whenever it needs the pages again, such as after a change of
    // paper or orientation, so the handler has to print the whole table each time. The printer is
    // declared before the preview and therefore outlives it.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, day](QPrinter* target) { printResults(state_, day, *target); });
    preview.exec();
}

}  // namespace trainer
