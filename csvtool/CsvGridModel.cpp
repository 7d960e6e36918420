/*
 * Presents a loaded CSV grid to a table view, with the column assignments as row 0 above the
 * values. Everything shown is read from the one CsvGrid held here, and changes go through the
 * setters, which also notify the views. Until setGrid() has been called the model reports no rows
 * and no columns.
 */
#include "CsvGridModel.h"

#include "exchange/CsvHandOver.h"

#include <QBrush>
#include <QColor>
#include <QFont>

using namespace Qt::StringLiterals;

namespace {

const QString kAssignmentRowLabel = u"取込先項目"_s;

} // namespace

CsvGridModel::CsvGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// The reset makes attached views drop their current cell and selection, so a caller has to set the
// current cell afterwards.
void CsvGridModel::setGrid(CsvGrid grid)
{
    beginResetModel();
    m_grid = std::move(grid);
    m_loaded = true;
    endResetModel();
}

void CsvGridModel::setAssignment(int column, const QString &entry)
{
    m_grid.setAssignment(column, entry);
    emit dataChanged(index(0, column), index(0, column));
}

// An assignment touches row 0 only, so one signal across that row is enough. A grid without
// columns has no valid index to report and emits nothing.
void CsvGridModel::applyRememberedAssignment(const QStringList &entries)
{
    m_grid.applyRememberedAssignment(entries);
    if (columnCount() > 0)
        emit dataChanged(index(0, 0), index(0, columnCount() - 1));
}

int CsvGridModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, hence 0 for a valid parent. The grid's own count includes the
    // assignment row.
    return parent.isValid() || !m_loaded ? 0 : int(m_grid.rowCount());
}

int CsvGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_loaded ? 0 : int(m_grid.columnCount());
}

QVariant CsvGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool assignmentRow = index.row() == 0;
    switch (role) {
    case Qt::DisplayRole:
        return assignmentRow ? m_grid.assignment().at(index.column())
                             : m_grid.value(index.row(), index.column());
    case Qt::BackgroundRole:
        // An assigned column stands out from the ones left out.
        if (assignmentRow)
            return QBrush(CsvHandOver::itemNumber(m_grid.assignment().at(index.column())) == CsvHandOver::Skip
                              ? QColor(235, 235, 235)
                              : QColor(192, 224, 224));
        return {};
    case Qt::FontRole:
        if (assignmentRow) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant CsvGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section < m_grid.columnCount() ? m_grid.table().displayName(section) : QString();
    return section == 0 ? kAssignmentRowLabel : m_grid.rowLabel(section);
}

Qt::ItemFlags CsvGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
