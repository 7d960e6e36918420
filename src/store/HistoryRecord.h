#pragma once

#include "base/Edition.h"

#include <QDate>
#include <QString>
#include <QStringList>

// One sending-history row as the history record editor shows and saves it. Plain code: the
// dialog only moves texts between its fields and this struct.
struct HistoryRecord
{
    QString number; // slip number ("伝票番号")
    QString userid; // shown, never saved
    QString namae;
    QString zipcode; // seven digits, no hyphen
    QString address[3];
    QString tel; // three parts joined by "-"
    QString goods[5];
    QString arrivedate; // year/month/day joined by "/"
    QString timeselect;
    QString num;
    QString amount; // uriage, or daibiki in edition 30
    QString kg;
    QString hoken;
    QString snamae;
    QString szipcode;
    QString saddress[2];
    QString stel;
    QString snumber[3];
    QString orderNumber; // orderid: the marketplace's order the slip was printed for

    // Reads the row of this ID; false when there is none (the record stays empty). Database
    // errors throw DatabaseError.
    bool load(const QString &membersDbPath, const QString &id, EditionCode editionCode);
    // The first value over its limit as the text shown under "確認" (message, line break,
    // value), or an empty text. With unchanged, a value equal to its value there is not
    // checked: a printed slip is recorded whole, and a correction elsewhere must not fail on it.
    QString lengthProblem(const HistoryRecord *unchanged = nullptr) const;
    // One update of the row with bound values; false when the statement failed or no row has
    // this ID.
    bool save(const QString &membersDbPath, const QString &id, EditionCode editionCode) const;
    // Deletes the row; false when the statement failed.
    static bool remove(const QString &membersDbPath, const QString &id);
    // The IDs of the edition's rows sent from one day to another (both included), oldest first.
    static QStringList idsSentBetween(const QString &membersDbPath, EditionCode editionCode,
                                      const QDate &from, const QDate &to);
    // The IDs of the edition's rows printed for an order number.
    static QStringList idsOfOrder(const QString &membersDbPath, EditionCode editionCode,
                                  const QString &orderNumber);
    // Records the order a row was printed for, or the carrier's slip number of a row; false
    // when no row has this ID.
    static bool setOrderNumber(const QString &membersDbPath, qint64 id, const QString &orderNumber);
    static bool setSlipNumber(const QString &membersDbPath, qint64 id, const QString &slipNumber);
};
