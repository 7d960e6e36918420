#pragma once

#include "base/Edition.h"
#include "store/HistoryRecord.h"
#include "store/HistoryWriter.h"
#include "store/SqlDialect.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class DataStore;
class Database;
class Transaction;

// The sending history (table sender of the members file): printed slips recorded, the history
// list and its export, the history record editor. Database errors throw DatabaseError unless a
// method says otherwise.
class HistoryRepository
{
public:
    explicit HistoryRepository(const DataStore &store) : m_store(store) {}

    // Stores slipValues (the 42 slots of the slip) as one history row of the edition, stamped
    // with sendingDate, every value whole however long. Nothing is written when the insert
    // fails; the result says why (never throws).
    HistoryWriteResult write(const QStringList &slipValues, EditionCode edition,
                             const QDate &sendingDate) const;

    // Reads the row of this ID; false when there is none (the record stays empty).
    bool load(HistoryRecord &record, const QString &id, EditionCode edition) const;
    // One update of the row with bound values; false when the statement failed or no row has
    // this ID.
    bool save(const HistoryRecord &record, const QString &id, EditionCode edition) const;
    // Deletes the row; false when the statement failed.
    bool remove(const QString &id) const;

    // The IDs of the edition's rows sent from one day to another (both included), oldest first.
    QStringList idsSentBetween(EditionCode edition, const QDate &from, const QDate &to) const;
    // The highest row ID of the history (0 when it is empty): rows written later have higher ones.
    qint64 lastId() const;
    // The edition's rows with an ID above afterId, oldest first: each row's ID and the recipient
    // it was printed for.
    QList<QPair<qint64, QString>> recipientsAfter(EditionCode edition, qint64 afterId) const;
    // The IDs of the edition's rows printed for an order number.
    QStringList idsOfOrder(EditionCode edition, const QString &orderNumber) const;
    // Records the order a row was printed for, or the carrier's slip number of a row; false
    // when no row has this ID.
    bool setOrderNumber(qint64 id, const QString &orderNumber) const;
    bool setSlipNumber(qint64 id, const QString &slipNumber) const;

    // The list's order: a column of the history grid (1 number, 2 sending date, 3 name,
    // 4 address, 5 telephone, 6 the edition's column, 7 slip number, 8 goods, 9 user id),
    // descending or ascending. Equal keys list the newer record first.
    struct Order
    {
        int column = 2;
        bool ascending = false;
    };
    // The ORDER BY clause of an order ("" when the column gives none), in the engine's dialect.
    static QString orderBy(const Order &order, EditionCode edition,
                           const SqlDialect &dialect = SqlDialect::sqlite());
    // The record IDs of the edition in the order; with a search text, the records holding it
    // in a name, address, telephone, slip number, charge or goods column, newest first ("%"
    // and "_" act as wildcards).
    QVector<qint64> ids(EditionCode edition, const Order &order, const QString &search = QString()) const;

    // What the history list shows of a record.
    struct ListRow
    {
        qint64 id = 0;
        QString senderdate, namae1, address1, address2, address3, tel, uriage, number;
        QString goods[4];
        QString arrivedate, userid, daibiki;
    };
    // The rows of these IDs, in the table's order.
    QList<ListRow> listRows(const QVector<qint64> &ids) const;

    // The columns the history workbook writes of a record, SQLite's own UTF-8 bytes (valid
    // during the call that receives them).
    struct WorkbookRow
    {
        QByteArrayView id, senderdate, namae1, address1, address2, address3, tel, number, itemname1,
            arrivedate, uriage, daibiki;
    };
    // The records of ids, in that order, read twice over (a measuring pass and a writing
    // pass) from one read-only snapshot: the second pass sees the rows the first one saw.
    class InOrder
    {
    public:
        InOrder(const DataStore &store, const QVector<qint64> &ids);
        ~InOrder();
        InOrder(const InOrder &) = delete;
        InOrder &operator=(const InOrder &) = delete;
        // Calls take for every record; stops (returning false) when take does.
        bool read(const std::function<bool(const WorkbookRow &)> &take);

    private:
        std::unique_ptr<Database> m_db;
        std::unique_ptr<Transaction> m_snapshot;
    };

    // Start-up, before anything else uses the members file: resolves the rows left waiting
    // for the output of a run that no longer runs (see PendingOutput). Says what it removed,
    // empty when nothing was.
    QString recoverPendingOutput() const;

private:
    const DataStore &m_store;
};
