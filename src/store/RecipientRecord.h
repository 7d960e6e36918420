#pragma once

#include "base/Edition.h"

#include <QString>

// One recipient: the address row (shared by all editions) and the slip details of one edition
// (the memberitem row of recipient and edition). The one type every reader and writer of a
// recipient uses: the recipient editor, the slip composer, the import, the export and the
// history reuse. The storage rules are RecipientRepository's.
//
// The editor's boxes take the postal code, the telephone and the delivery date apart and show
// one amount per edition; `stored` keeps those columns exactly as read, for the slip and the
// export, which use them as they are (a telephone typed without dashes stays so).
struct RecipientRecord
{
    QString id; // address.ID; empty for a recipient not saved yet
    QString name1;
    QString name2;
    QString zip1; // the first three characters of the postal code
    QString zip2; // the rest
    QString area; // the prefecture text as stored
    QString city;
    QString location;
    QString building;
    QString tel[3];
    QString notes; // line breaks kept

    QString senderId; // memberitem.companyID; empty for none
    QString goods[5];
    QString year;
    QString month;
    QString day;
    QString timeBand; // memberitem.timeselect as stored
    QString amount;   // the edition's amount column (see amountColumn)
    QString pieces;   // num
    QString weight;   // kg
    QString insured;  // hoken
    QString charge;   // not edited: printed and recorded as stored

    struct Stored
    {
        QString zipcode;
        QString tel;
        QString arrivedate;
        QString uriage;  // kept when "0"
        QString daibiki; // kept when "0"
    } stored;

    enum class Outcome {
        Saved,
        AddressFailed,  // the insert or update of the address row failed: nothing was written
        AddressMissing, // the recipient was deleted meanwhile: nothing was written
        DetailsFailed,  // the address row was saved, the slip details were not
    };

    // The memberitem column the amount box stands for: "uriage" in edition 10, "daibiki" in
    // editions 30 and 60; empty where the edition has no amount box (both columns are written
    // empty there).
    static QString amountColumn(EditionCode edition);
    // A message in Japanese for an outcome other than Saved.
    static QString outcomeMessage(Outcome outcome);

    // Fills the editor's fields from `stored`: the postal code and telephone parts, and the
    // delivery date parts and the edition's amount.
    void takeApartAddress();
    void takeApartDetails(EditionCode edition);
};
