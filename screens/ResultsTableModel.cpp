#include "screens/ResultsTableModel.h"

#include <QString>

#include <array>
#include <utility>

namespace trainer {
namespace {

const std::array<QString, ResultsTableModel::kColumnCount> kHeaders{
    QStringLiteral("Задание"), QStringLiteral("Всего заданий"), QStringLiteral("Число ошибок"),
    QStringLiteral("Режим")};

}  // namespace

ResultsTableModel::ResultsTableModel(const SharedState& state, QBrush fixedColumn, QObject* parent)
    : QAbstractTableModel(parent), state_(state), fixedColumn_(std::move(fixedColumn))
{
}

void ResultsTableModel::reload()
{
    beginResetModel();
    rows_ = state_.resultCount;
    endResetModel();
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_);
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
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
    static const trez kEmptySlot;
    const std::size_t slot = static_cast<std::size_t>(index.row()) + 1;
    const trez& result = slot < state_.results.size() ? state_.results[slot] : kEmptySlot;
    switch (index.column()) {
    case 0:
        return QString::fromStdString(result.topic);
    case 1:
        return QString::number(result.total);
    case 2:
        return QString::number(result.errors);
    case 3:
        return QString::fromStdString(result.modeName);
    default:
        return {};
    }
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return kHeaders[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultsTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace trainer
