#pragma once

#include "base/Edition.h"
#include "store/DataStore.h"
#include "store/HistoryRepository.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

// The sending history of one edition as the history grid shows it: ten columns (column 0 is the
// empty fixed column), newest first by default, sortable by header clicks and searchable.
//
// readHistory fetches only the record IDs in display order; the cell texts of a row are read in
// blocks when the view first asks for them, so a history of 100,000 records lists at once and
// stays light. Every read goes to the store's history.
class HistoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        FixedColumn,
        NoColumn,
        DateColumn,
        NameColumn,
        AddressColumn,
        TelColumn,
        EditionColumn,
        NumberColumn,
        GoodsColumn,
        UserIdColumn,
        ColumnCount
    };
    static constexpr int kDefaultSortState = 2; // sending date, descending
    static constexpr int kBlockSize = 256;

    HistoryModel(const DataStore &store, EditionCode editionCode, QObject *parent = nullptr);

    // Rebuilds the list from the database: every record of this edition in the order of the sort
    // state, or, when search is not empty, the records holding it in any searched column, newest
    // first. A database error throws DatabaseError and leaves the list as it was.
    void readHistory(const QString &search = QString());

    // Sort state: n (1..9) sorts column n descending, n + 10 ascending.
    int sortState() const { return m_sortState; }
    void setSortState(int state);
    // A click on the header of column (1..9) switches the state; the caller reads again.
    void headerClicked(int column);
    static int nextSortState(int state, int column);
    // The ORDER BY clause of a state ("" when the state gives no ordering).
    static QString orderBy(int state, EditionCode editionCode);
    static HistoryRepository::Order order(int state);

    // Header caption of a column with the sort mark.
    static QString headerCaption(int column, EditionCode editionCode, int sortState);
    // The text of column 6 from the row's arrivedate, uriage and daibiki, cleaned.
    static QString editionColumnText(EditionCode editionCode, const QString &arrivedate,
                                     const QString &uriage, const QString &daibiki);
    static Qt::Alignment alignment(int column, EditionCode editionCode);

    // The record ID of a grid row, or an empty text for the empty row.
    QString recordId(int row) const;
    // The IDs of the last read, in display order (the spreadsheet export uses them).
    const QVector<qint64> &recordIds() const { return m_ids; }
    // False until the first readHistory: the list is empty because nothing was read yet.
    bool hasRead() const { return m_hasRead; }
    EditionCode editionCode() const { return m_editionCode; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct RowText
    {
        QString cells[ColumnCount];
    };
    const RowText *rowText(int row) const;
    void loadBlock(int block) const;

    DataStore m_store;
    EditionCode m_editionCode;
    int m_sortState = kDefaultSortState;
    bool m_hasRead = false;
    QVector<qint64> m_ids;
    mutable QHash<int, QVector<RowText>> m_blocks;
};
