#pragma once

#include "base/Edition.h"

#include <QDate>
#include <QString>
#include <QStringList>

// One sending-history row as the history record editor shows and saves it (HistoryRepository
// reads and writes it). Plain code: the dialog only moves texts between its fields and this
// struct.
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

    // The first value over its limit as the text shown under "確認" (message, line break,
    // value), or an empty text. With unchanged, a value equal to its value there is not
    // checked: a printed slip is recorded whole, and a correction elsewhere must not fail on it.
    QString lengthProblem(const HistoryRecord *unchanged = nullptr) const;
};
