#pragma once

#include "base/Edition.h"

#include <QString>

// One recipient as the recipient editor shows it: the address row (shared by all editions) and
// the slip details of one edition (the memberitem row of recipient and edition). Fields mirror
// the editor's boxes; load and save hold the storage rules, so they run without a dialog.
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

    enum class Outcome {
        Saved,
        AddressFailed,  // the insert or update of the address row failed: nothing was written
        AddressMissing, // the recipient was deleted meanwhile: nothing was written
        DetailsFailed,  // the address row was saved, the slip details were not
    };

    // Reads the address row and the slip details of the edition; false (the record keeps only
    // the ID) when no address row has this ID. Database errors throw DatabaseError.
    bool load(const QString &addressDbPath, const QString &membersDbPath, const QString &recipientId,
              EditionCode edition);
    // Reads only the slip details; a missing row empties them.
    void loadDetails(const QString &membersDbPath, EditionCode edition);
    // Updates the address row (or inserts it and takes the new ID), then updates or inserts the
    // slip details of the edition. Line breaks are removed from every value but the notes.
    Outcome save(const QString &addressDbPath, const QString &membersDbPath, EditionCode edition);
    // The first recipient (by ID) with these two names and this postal code (digits), or an
    // empty text.
    static QString findId(const QString &addressDbPath, const QString &name1, const QString &name2,
                          const QString &zipDigits);
    // Deletes the address row; the slip details stay. False when the statement failed or no
    // row had this ID.
    static bool remove(const QString &addressDbPath, const QString &recipientId);

    // The memberitem column the amount box stands for: "uriage" in edition 10, "daibiki" in
    // editions 30 and 60; empty where the edition has no amount box (both columns are written
    // empty there).
    static QString amountColumn(EditionCode edition);
    // A message in Japanese for an outcome other than Saved.
    static QString outcomeMessage(Outcome outcome);
};
