#pragma once

#include "exchange/orders/Shipment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class OrderFormat;

// Reads a marketplace's order download into shipments. The format is known from the header
// alone (never from the file name); the encoding is UTF-8 with or without a byte-order mark
// when the bytes are UTF-8, else code page 932. Yahoo! ショッピング comes as two files, the
// order file and the item file, in either order.
class OrderFile
{
public:
    struct Result
    {
        bool ok = false;
        QString message; // why nothing was read, in Japanese, naming the file
        const OrderFormat *format = nullptr;
        QList<Shipment> shipments;
    };

    // One or two files; names appear in messages only.
    static Result read(const QList<QByteArray> &contents, const QStringList &names);
    static Result readFiles(const QStringList &paths);
    // The captions of every format, for the message about a file of none of them.
    static QString knownFormats();
};
