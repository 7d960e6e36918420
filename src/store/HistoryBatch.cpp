/*
 * Inserts rows into an open transaction and moves their IDs from m_pendingIds to m_committedIds
 * once it commits. write() starts a transaction when none is open. markOutput() works on the
 * pending rows, so it has to come before commit(), while undo() and outputPlaced() work on the
 * committed ones and come after it. A failed insert, mark or commit goes through rollback(), which
 * empties the pending list too.
 */
#include "store/HistoryBatch.h"

#include "store/Database.h"
#include "store/PendingOutput.h"

#include <QVariant>

using namespace Qt::StringLiterals;

HistoryBatch::HistoryBatch(const DataStore &store, EditionCode editionCode, const QDate &sendingDate,
                           int maxOpenMs)
    : m_store(store), m_edition(editionCode), m_sendingDate(sendingDate), m_maxOpenMs(maxOpenMs)
{
    // The handle is a temporary; the address stays valid because the store's guard holds the
    // connection.
    if (store.keptOpen())
        m_kept = &*store.open(DataFile::Members);
}

HistoryBatch::~HistoryBatch()
{
    rollback();
}

Database &HistoryBatch::connection()
{
    if (!m_db) {
        if (m_kept) {
            m_db = m_kept;
        } else {
            m_own = m_store.connect(DataFile::Members, Database::Mode::ReadWrite);
            m_db = m_own.get();
        }
    }
    return *m_db;
}

bool HistoryBatch::begin(QString *error)
{
    try {
        m_transaction = std::make_unique<Transaction>(connection());
        m_opened.start();
        return true;
    } catch (const DatabaseError &e) {
        // Dropping the connection as well makes the next row open a new one; a kept connection is
        // just picked up again.
        m_transaction.reset();
        m_db = nullptr;
        m_own.reset();
        *error = e.message();
        return false;
    }
}

void HistoryBatch::rollback()
{
    m_transaction.reset(); // rolls back
    m_pendingIds.clear();
}

HistoryWriteResult HistoryBatch::write(const QStringList &slipValues)
{
    HistoryWriteResult result;
    QString error;
    // Counted before commit(), which empties the list when it fails: with 12 rows open, rolledBack
    // is 12, not 0.
    const int open = pending();
    // The age is checked when a row arrives, so with a limit of 0 each row first commits the one
    // before it.
    if (m_transaction && m_maxOpenMs >= 0 && m_opened.elapsed() >= m_maxOpenMs && !commit(&error)) {
        result.message = HistoryWriter::failedMessage() + u'\n' + error;
        result.databaseFailed = true;
        result.rolledBack = open;
        return result;
    }
    if (!m_transaction && !begin(&error)) {
        result.message = HistoryWriter::failedMessage() + u'\n' + error;
        result.databaseFailed = true;
        return result;
    }
    try {
        result.recordId = HistoryWriter::insert(*m_db, slipValues, m_edition, m_sendingDate);
    } catch (const DatabaseError &e) {
        // The failed row has no ID in the list yet, so it is not counted as lost.
        const int lost = pending();
        rollback();
        result.message = HistoryWriter::failedMessage() + u'\n' + e.message();
        if (lost > 0)
            result.message += u"\n(この前の%1件も記録されていません)"_s.arg(lost);
        result.rolledBack = lost;
        result.databaseFailed = true;
        return result;
    }
    m_pendingIds.append(result.recordId);
    result.written = true;
    return result;
}

bool HistoryBatch::commit(QString *error)
{
    if (!m_transaction)
        return true;
    try {
        m_transaction->commit();
    } catch (const DatabaseError &e) {
        rollback();
        *error = e.message();
        return false;
    }
    m_transaction.reset();
    // The IDs move only now, so undo() never covers rows whose commit failed.
    m_committed += int(m_pendingIds.size());
    m_committedIds += m_pendingIds;
    m_pendingIds.clear();
    return true;
}

bool HistoryBatch::undo(QString *error)
{
    rollback();
    if (m_committedIds.isEmpty())
        return true;
    try {
        // The deletes share one transaction, so a failure among them removes no row, and the IDs
        // stay for another try.
        Transaction transaction(connection());
        for (const qint64 id : std::as_const(m_committedIds))
            m_db->exec(u"DELETE FROM sender WHERE ID = ?"_s, {QVariant(id)});
        transaction.commit();
        PendingOutput::clear(*m_db, m_committedIds);
    } catch (const DatabaseError &e) {
        *error = e.message();
        return false;
    }
    m_committed = 0;
    m_committedIds.clear();
    return true;
}

bool HistoryBatch::markOutput(const QByteArray &output, const QString &identity, QString *error)
{
    if (!m_transaction)
        return true;
    try {
        PendingOutput::mark(*m_db, m_pendingIds, output, identity);
    } catch (const DatabaseError &e) {
        rollback();
        *error = e.message();
        return false;
    }
    return true;
}

bool HistoryBatch::outputPlaced(QString *error)
{
    if (m_committedIds.isEmpty())
        return true;
    try {
        PendingOutput::clear(connection(), m_committedIds);
    } catch (const DatabaseError &e) {
        *error = e.message();
        return false;
    }
    return true;
}
