#pragma once

#include "exchange/CsvGrid.h"

#include <QAbstractTableModel>

// The import tool's grid as an item model: row 0 is the assignment row, the rows below hold
// the CSV values. The vertical header is the grid's fixed first column (the row numbers, and
// "取込先項目" in row 0); the horizontal header shows the CSV's own column names, so each
// column stays recognisable once row 0 shows its assignment. Cells are read-only.
class CsvGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CsvGridModel(QObject *parent = nullptr);

    const CsvGrid &grid() const { return m_grid; }
    void setGrid(CsvGrid grid);
    void setAssignment(int column, const QString &entry);
    void applyRememberedAssignment(const QStringList &entries);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    CsvGrid m_grid;
    bool m_loaded = false;
};
