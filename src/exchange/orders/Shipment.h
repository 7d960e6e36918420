#pragma once

#include "exchange/orders/TimeBand.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One goods line of an order.
struct GoodsLine
{
    QString name;
    QString option; // the buyer's choices, as written
    qint64 quantity = 1;
    qint64 unitPrice = 0;

    // The line as a slip or a carrier file shows it: the name, " ×N" when N > 1.
    QString text() const;
};

// One parcel: an order (or one destination of an order) with where it goes and what it holds.
// Names, addresses and goods are kept as the file wrote them (trimmed); the postal code and the
// telephone are digits.
struct Shipment
{
    QString orderNumber;
    QString format;          // the caption of the format it was read from
    qsizetype firstLine = 0; // the file's line (1 = header) of the shipment's first row
    QString name;            // family and given name apart in the file: 姓 + U+3000 + 名
    QString kana;
    QString company;
    QString zip; // digits; seven when the file is right
    QString prefecture;
    QString city;   // empty where the file has it inside street
    QString street; // 町名・番地, with the building where the file has no field for it
    QString building;
    QString phone; // ASCII digits
    QList<GoodsLine> goods;
    QDate deliveryDate;
    TimeBandReading band;
    qint64 cashOnDelivery = 0; // yen to collect; 0: not cash on delivery
    // Cash on delivery whose amount the file marks invalid (Rakuten's -99999): the user decides.
    bool cashOnDeliveryUnknown = false;
    QString note;
    // What the reader found doubtful (postal code, band, amount), one Japanese line each.
    QStringList warnings;

    // For readers: a band or date text read into the shipment, a doubtful one warned about.
    void readBand(const QString &text);
    void readDate(const QString &text);
    // For readers, after the last row: the postal code checked.
    void finishReading();

    // "NNN-NNNN" for seven digits, else the digits; of this shipment or of any postal code.
    QString zipShown() const;
    static QString zipShown(const QString &digits);
    // The telephone in three groups joined by "-" where it is a Japanese number, else the digits.
    QString phoneShown() const;
};
