/*
 * Serves a table of texts to views. Row 0 is the header, so model row r reads table row r + 1. The
 * header also fixes the number of columns; a shorter row shows empty cells.
 */
#include "screens/classroom/TextTableModel.h"

namespace trainer {

void TextTableModel::setTable(TextTable table)
{
    // Both counts may change, so the table is replaced between the reset calls, which make views
    // drop their old indexes.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const
{
    // The size is unsigned, so an empty table must not reach the subtraction.
    return parent.isValid() || table_.empty() ? 0 : static_cast<int>(table_.size() - 1);
}

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || table_.empty() ? 0 : static_cast<int>(table_.front().size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const auto& row = table_.at(static_cast<std::size_t>(index.row()) + 1);
    const auto column = static_cast<std::size_t>(index.column());
    return column < row.size() ? QString::fromStdString(row[column]) : QString();
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || table_.empty() ||
        section >= static_cast<int>(table_.front().size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(table_.front()[static_cast<std::size_t>(section)]);
}

}  // namespace trainer
