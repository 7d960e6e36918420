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

    // Today's history rows of the edition, read before a print so that the rows the print adds
    // can be told apart.
    static QStringList historyToday(const DataStore &store, EditionCode edition);
    // Marks the history rows the print added (one per page, in print order) with the order
    // numbers of the shipments printed; false, marking nothing, when the count of new rows is
    // not the count of shipments (a page not recorded).
    static bool rememberOrders(const DataStore &store, EditionCode edition, const QStringList &before,
                               const QList<Shipment> &printed);

    // The one line both tell the user afterwards.
    static QString summary(const QString &format, qsizetype shipments, const OrderImport::Result &added,
                           qsizetype printed, qsizetype leftOut);
};
