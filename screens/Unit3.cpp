#include "screens/Unit3.h"

#include "screens/FormSetup.h"
#include "screens/RepeatedKeyFilter.h"
#include "ui_Unit3.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStringList>
#include <QTableWidgetItem>

#include <cstddef>
#include <string>

namespace trainer {
namespace {

QTableWidgetItem* readOnlyCell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

}  // namespace

TForm3::TForm3(const SharedState& state, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm3>()), state_(state)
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
    new RepeatedKeyFilter(*this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
}

TForm3::~TForm3() = default;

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
    grid.setHorizontalHeaderLabels({QStringLiteral("Задание"), QStringLiteral("Всего заданий"),
                                    QStringLiteral("Число ошибок"), QStringLiteral("Режим")});
    // Row 0 of the table holds slot 1: the header row stands for slot 0.
    grid.setRowCount(static_cast<int>(state_.resultCount));
    const QBrush fixedColumn = palette().button();
    for (std::size_t slot = 1; slot <= state_.resultCount; ++slot) {
        const trez result = slot < state_.results.size() ? state_.results[slot] : trez{};
        const int row = static_cast<int>(slot - 1);
        QTableWidgetItem* topic = readOnlyCell(QString::fromStdString(result.topic));
        topic->setBackground(fixedColumn);
        grid.setItem(row, 0, topic);
        grid.setItem(row, 1, readOnlyCell(QString::number(result.total)));
        grid.setItem(row, 2, readOnlyCell(QString::number(result.errors)));
        grid.setItem(row, 3, readOnlyCell(QString::fromStdString(result.modeName)));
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

}  // namespace trainer
