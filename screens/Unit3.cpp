#include "screens/Unit3.h"

#include "content/ResultTable.h"
#include "screens/FormSetup.h"
#include "ui_Unit3.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSaveFile>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStringList>
#include <QTableWidgetItem>

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

namespace trainer {
namespace {

QTableWidgetItem* readOnlyCell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

// The file dialog of the desktop, in save mode, with ".csv" added to a
// name typed without it.
QString askInFileDialog(QWidget& window, const QString& offered)
{
    QFileDialog dialog(&window, QStringLiteral("Сохранить итоги"), QString(),
                       QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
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
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

std::chrono::year_month_day today()
{
    const QDate date = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year(date.year()), std::chrono::month(unsigned(date.month())),
                                       std::chrono::day(unsigned(date.day()))};
}

}  // namespace

TForm3::TForm3(const SharedState& state, ErrorReporter& reporter, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm3>()), state_(state), reporter_(reporter),
      askSavePath_(askInFileDialog)
{
    ui->setupUi(this);
    useFallbackFonts(*this);
    fitWidthToText(*ui->Label1);
    move(kLeft, kTop);

    QHeaderView* header = ui->StringGrid1->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < ui->StringGrid1->columnCount(); ++column)
        ui->StringGrid1->setColumnWidth(column, kColumnWidths[column]);

    connect(ui->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    // The grid's menu offers both; their keys work anywhere in the window.
    auto* copy = new QAction(QStringLiteral("Копировать"), ui->StringGrid1);
    copy->setObjectName(QStringLiteral("copyAction"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &TForm3::copyResults);
    auto* save = new QAction(QStringLiteral("Сохранить…"), ui->StringGrid1);
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &TForm3::saveResults);
    ui->StringGrid1->addActions({copy, save});
    ui->StringGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

TForm3::~TForm3() = default;

void TForm3::setSavePathQuestion(SavePathQuestion question)
{
    askSavePath_ = std::move(question);
}

void TForm3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
        ui->Button1->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm3::FormShow()
{
    QTableWidget& grid = *ui->StringGrid1;
    grid.clearContents();
    const TextTable table = resultTable(state_);
    QStringList header;
    for (const std::string& cell : table.front())
        header.append(QString::fromStdString(cell));
    grid.setHorizontalHeaderLabels(header);
    // Row 0 of the grid holds slot 1: the header row stands for slot 0.
    grid.setRowCount(static_cast<int>(table.size() - 1));
    const QBrush fixedColumn = palette().button();
    for (std::size_t r = 1; r < table.size(); ++r) {
        for (std::size_t column = 0; column < table[r].size(); ++column) {
            QTableWidgetItem* cell = readOnlyCell(QString::fromStdString(table[r][column]));
            if (column == 0)
                cell->setBackground(fixedColumn);
            grid.setItem(static_cast<int>(r - 1), static_cast<int>(column), cell);
        }
    }
    ui->Button1->setFocus();
}

void TForm3::Button1Click()
{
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
    const std::string csv = csvText(resultTable(state_));
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size())
                         && file.commit();
    if (!written) {
        reporter_.report(userMessage(QStringLiteral("Не удалось сохранить итоги в файл «%1»: %2")
                                         .arg(QDir::toNativeSeparators(path), file.errorString())
                                         .toStdString()));
    }
}

}  // namespace trainer
