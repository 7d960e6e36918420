#pragma once

#include "base/Edition.h"
#include "exchange/orders/Shipment.h"
#include "store/RecipientRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataStore;

// Shipments read from order files, checked against the edition and put into the address book
// with their slip details. A shipment with a problem is never written; a recipient already in
// the book (same name and postal code) is updated, never added twice.
class OrderImport
{
public:
    // Why the shipment cannot go in as it stands, one Japanese line each: the postal code not
    // seven digits, a band the edition's form lacks or that could not be read, a name, address
    // or goods line over its field, a character the form's code page cannot print, cash on
    // delivery without an amount or where the form has no box for it.
    static QStringList problems(const Shipment &shipment, EditionCode edition);
    // The recipient editor's record of a shipment (no ID).
    static RecipientRecord recordOf(const Shipment &shipment, EditionCode edition);

    struct Added
    {
        QString recipientId;
        bool updated = false; // an existing recipient took the values
    };
    struct Result
    {
        QList<Added> added; // per shipment given, in order
        qsizetype newCount = 0;
        qsizetype updatedCount = 0;
        QString message; // why writing stopped (a database failure), else empty
    };
    // Writes the shipments (all of which must be free of problems) into the book, all or none:
    // on a failure the result holds only the message and the book is as it was. senderId: the
    // sender their slip details name (empty: the first real sender).
    static Result add(const QList<Shipment> &shipments, const DataStore &store, EditionCode edition,
                      const QString &senderId);
};
