#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// A report list of records: one row per record with its key (the record's ID, not shown) and
// the texts of its columns, optionally a check box in the first column, and sorting by the
// shared column-sort routine. Backs the recipient list, the sender lists and their dialogs;
// an address book of 100,000 rows fills and sorts without per-row widgets.
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Row
    {
        QString id;
        QStringList cells;
        bool checked = false;
    };

    RecordListModel(const QStringList &headers, bool checkable, QObject *parent = nullptr);

    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }
    QString id(int row) const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    // Checks or unchecks every row in one change.
    void setAllChecked(bool checked);
    // The row of an ID, or -1.
    int rowOf(const QString &id) const;

    // The sort state (see ListSort); it survives setRows, which keeps the rows in the order
    // given until the next header click.
    int sortState() const { return m_sortState; }
    void setSortState(int state) { m_sortState = state; }
    // A click on the header of section (0-based): next state, then re-sort all rows.
    void headerClicked(int section);
    // Re-sorts the rows by the current state.
    void applySort();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The user (or setChecked) changed the check mark of a row.
    void checkToggled(int row);

private:
    QStringList m_headers;
    bool m_checkable;
    QList<Row> m_rows;
    int m_sortState = 0;
};
