/*
 * Decides which shipments of an import go in and afterwards ties the printed pages to their
 * orders. check gathers the facts for each shipment and reasonLeftOut turns them into a decision.
 * Around the print the order of calls matters: historyMark is taken before it, and rememberOrders
 * gets that mark after it.
 */
#include "app/OrderImportRun.h"

#include "store/DataStore.h"
#include "store/HistoryRepository.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

QList<OrderImportRun::Row> OrderImportRun::check(const QList<Shipment> &shipments, EditionCode edition,
                                                 const DataStore *store)
{
    QList<Row> rows;
    rows.reserve(shipments.size());
    for (const Shipment &s : shipments) {
        Row row;
        row.shipment = s;
        row.problems = OrderImport::problems(s, edition);
        // Without a store or an order number the history is not asked and printedBefore stays
        // false.
        if (store && !s.orderNumber.isEmpty())
            row.printedBefore = !store->history().idsOfOrder(edition, s.orderNumber).isEmpty();
        rows.append(row);
    }
    return rows;
}

QString OrderImportRun::printedBeforeText()
{
    return u"印刷済みです"_s;
}

QString OrderImportRun::reasonLeftOut(const Row &row, bool again)
{
    // Problems come first and again does not lift them; it only lets an already printed order
    // through.
    if (!row.problems.isEmpty())
        return row.problems.join(u"、"_s);
    if (row.printedBefore && !again)
        return printedBeforeText();
    return QString();
}

qint64 OrderImportRun::historyMark(const DataStore &store)
{
    return store.history().lastId();
}

bool OrderImportRun::rememberOrders(const DataStore &store, EditionCode edition, qint64 mark,
                                    const QList<Shipment> &printed, const QStringList &recipientIds)
{
    // Both lists are paired by index, so different lengths cannot be matched.
    if (recipientIds.size() != printed.size())
        return false;
    const QSet<QString> wanted(recipientIds.begin(), recipientIds.end());
    QHash<QString, QList<qint64>> rowsOf;
    for (const auto &[id, recipient] : store.history().recipientsAfter(edition, mark)) {
        if (wanted.contains(recipient))
            rowsOf[recipient].append(id);
    }
    // The run records one row per slip in the order it printed them.
    QList<qint64> rows;
    // Each recipient has a queue of new rows. For recipients A, B, A and rows 101 (A), 102 (B),
    // 103 (A), the result is 101, 102, 103, so repeated recipients get separate rows.
    for (const QString &recipient : recipientIds) {
        QList<qint64> &queue = rowsOf[recipient];
        if (queue.isEmpty())
            return false;
        rows.append(queue.takeFirst());
    }
    // Writing starts only after every shipment has found its row; a missing one has already
    // returned false with nothing marked.
    for (qsizetype i = 0; i < rows.size(); ++i)
        store.history().setOrderNumber(rows.at(i), printed.at(i).orderNumber);
    return true;
}

QString OrderImportRun::summary(const QString &format, qsizetype shipments, const OrderImport::Result &added,
                                qsizetype printed, qsizetype leftOut)
{
    return u"%1: 出荷 %2 件のうち、住所録に追加 %3 件・更新 %4 件、印刷 %5 件、除外 %6 件。"_s.arg(format)
        .arg(shipments)
        .arg(added.newCount)
        .arg(added.updatedCount)
        .arg(printed)
        .arg(leftOut);
}
