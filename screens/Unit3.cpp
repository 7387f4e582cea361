#include "screens/Unit3.h"

#include "screens/FormSetup.h"
#include "screens/ResultsTableModel.h"
#include "ui_Unit3.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>

namespace trainer {

TForm3::TForm3(const SharedState& state, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    useFallbackFonts(*this);
    fitWidthToText(*ui->Label1);
    move(kLeft, kTop);

    results_ = new ResultsTableModel(state, palette().button(), this);
    ui->StringGrid1->setModel(results_);
    QHeaderView* header = ui->StringGrid1->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < ResultsTableModel::kColumnCount; ++column)
        ui->StringGrid1->setColumnWidth(column, kColumnWidths[column]);

    connect(ui->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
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
    results_->reload();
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
