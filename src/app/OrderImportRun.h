#pragma once

#include "base/Edition.h"
#include "exchange/orders/OrderImport.h"
#include "exchange/orders/Shipment.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataStore;

// What the window's import dialog and --import-orders share after the file is read: each
// shipment's problems, whether its order was printed before, which shipments go in, the order
// number kept on each printed page's history row and the summary line.
class OrderImportRun
{
public:
    struct Row
    {
        Shipment shipment;
        QStringList problems;       // OrderImport::problems: the shipment is never written
        bool printedBefore = false; // the history holds a page of its order
    };

    // The shipments with their problems; printedBefore is read from the history when a store is
    // given (database errors throw DatabaseError).
    static QList<Row> check(const QList<Shipment> &shipments, EditionCode edition, const DataStore *store);
    // Why the row is left out as it stands ("" when it goes in). again: an order printed
    // before goes in once more.
    static QString reasonLeftOut(const Row &row, bool again);
    static QString printedBeforeText();

    // Where the history ends before a print, so that the rows the print adds can be told apart.
    static qint64 historyMark(const DataStore &store);
    // Marks the history rows the print added after the mark (one per page, in print order) with
    // the order numbers of the shipments printed, each shipment's row found by the recipient it
    // was printed for (recipientIds, in the same order): rows another run or computer wrote
    // meanwhile for other recipients are not taken, and the sending date printed does not
    // matter. False, marking nothing, when a shipment has no row of its own (a page not
    // recorded).
    static bool rememberOrders(const DataStore &store, EditionCode edition, qint64 mark,
                               const QList<Shipment> &printed, const QStringList &recipientIds);

    // The one line both tell the user afterwards.
    static QString summary(const QString &format, qsizetype shipments, const OrderImport::Result &added,
                           qsizetype printed, qsizetype leftOut);
};
