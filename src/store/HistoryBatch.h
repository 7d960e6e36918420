#pragma once

#include "base/Edition.h"
#include "store/DataStore.h"
#include "store/HistoryWriter.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>

class Database;
class Transaction;

// The history rows of one print run, written in as few transactions as the run allows: one
// transaction takes a thousand rows in milliseconds where a thousand separate writes take
// seconds, and a run that is killed leaves all or none of a transaction's rows.
//
// With maxOpenMs < 0 the whole run is one transaction, committed by commit() (the command
// line, which commits before it puts the PDF in place). With maxOpenMs >= 0 a transaction that
// has been open that long is committed at the next row (the window, which records each page as
// it reaches the printer and must not hold other programs off the file for a whole run).
// Anything not committed when the batch goes away is rolled back.
//
// Made while the store keeps its files open (DataStore::KeptOpen), the batch writes on the kept
// members connection, so the reads of a run and its history rows share one connection and one
// transaction: a run then records each page as it completes without holding its values, and
// its reads never wait for its own write lock. The guard must outlive the batch.
class HistoryBatch
{
public:
    HistoryBatch(const DataStore &store, EditionCode editionCode, const QDate &sendingDate,
                 int maxOpenMs = -1);
    ~HistoryBatch();
    HistoryBatch(const HistoryBatch &) = delete;
    HistoryBatch &operator=(const HistoryBatch &) = delete;

    // Adds one slip with its values whole. A database failure ends the open transaction (its
    // rows are rolled back) and is reported with its reason; the next row starts a new one.
    HistoryWriteResult write(const QStringList &slipValues);
    // Commits the open transaction. False with the reason (nothing of it is kept).
    bool commit(QString *error);
    // Removes the committed rows of this batch again (the run's output could not be put in
    // place after all). False with the reason.
    bool undo(QString *error);
    // Marks the open transaction's rows as waiting for the run's output file (PendingOutput), so
    // that commit() records the mark with them. False with the reason (the transaction is
    // rolled back).
    bool markOutput(const QByteArray &output, const QString &identity, QString *error);
    // The output is in place: the marks of the committed rows are cleared. False with the reason
    // (the marks stay; the next start finds the file in place and clears them).
    bool outputPlaced(QString *error);

    // Rows written and committed so far.
    int committed() const { return m_committed; }
    // Rows of the open transaction.
    int pending() const { return int(m_pendingIds.size()); }

private:
    bool begin(QString *error);
    void rollback();
    // The members connection: the kept one, or one of the batch's own opened on first use.
    Database &connection();

    DataStore m_store;
    EditionCode m_edition;
    QDate m_sendingDate;
    int m_maxOpenMs;
    Database *m_kept = nullptr;
    std::unique_ptr<Database> m_own;
    Database *m_db = nullptr;
    std::unique_ptr<Transaction> m_transaction;
    QElapsedTimer m_opened;
    QList<qint64> m_pendingIds;
    QList<qint64> m_committedIds;
    int m_committed = 0;
};
