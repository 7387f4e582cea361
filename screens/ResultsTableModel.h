#pragma once

#include "content/SharedState.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QStringList>

#include <cstddef>

namespace trainer {

// The results grid's rows: the rows and the header of the results table
// (content/ResultTable.h), one row per result slot 1..resultCount. Cells
// are read from the results when the grid draws them, so a grid of
// thousands of rows opens as fast as one of a few. Cells cannot be edited.
class ResultsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // `state` must outlive the model. `fixedColumn` is the background of
    // the topic column, which is drawn like a header.
    ResultsTableModel(const SharedState& state, QBrush fixedColumn, QObject* parent = nullptr);

    // Takes the number of rows from the results anew and drops whatever
    // the views kept of the old rows.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const SharedState& state_;
    QBrush fixedColumn_;
    QStringList headers_;
    std::size_t rows_ = 0;
};

}  // namespace trainer
