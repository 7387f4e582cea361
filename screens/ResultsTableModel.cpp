/*
 * Serves a grid from the shared results: the constructor copies the header titles once, reload()
 * takes a snapshot of the result count, and data() builds text from the current state on demand.
 * The row count changes only through reload(), so it has to be called after results are added or
 * removed, or the views keep the old number of rows.
 */
#include "screens/ResultsTableModel.h"

#include "content/ResultTable.h"

#include <QString>

#include <string>
#include <utility>

namespace trainer {

ResultsTableModel::ResultsTableModel(const SharedState& state, QBrush fixedColumn, QObject* parent)
    : QAbstractTableModel(parent), state_(state), fixedColumn_(std::move(fixedColumn))
{
    for (const std::string& title : resultHeader())
        headers_.append(QString::fromStdString(title));
}

void ResultsTableModel::reload()
{
    beginResetModel();
    rows_ = state_.resultCount;
    endResetModel();
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells of a table have no children, so a valid parent gets 0 here and in columnCount().
    return parent.isValid() ? 0 : static_cast<int>(rows_);
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::BackgroundRole)
        return index.column() == 0 ? QVariant(fixedColumn_) : QVariant();
    if (role != Qt::DisplayRole)
        return {};

    // Row 0 holds slot 1: the header row stands for slot 0.
    const std::vector<std::string> row = resultRow(state_, static_cast<std::size_t>(index.row()) + 1);
    const auto column = static_cast<std::size_t>(index.column());
    // A row shorter than the header leaves its last cells blank: with 3 strings, column 3 gives an
    // invalid QVariant.
    return column < row.size() ? QString::fromStdString(row[column]) : QVariant();
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultsTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace trainer
