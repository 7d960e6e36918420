/*
 * Turns the 42 values of a printed slip into one row of the sender table. A caller picks the
 * record's date with sendingDate, and insert maps the slots to columns, adds the edition number
 * and that date, and returns the new row's ID. recordShownSlip takes the other way in: it adjusts
 * its own copy of the slip and hands it to the store's history, which reports failure in its
 * result instead of throwing. Nothing here holds state between calls, and insert neither checks
 * lengths nor opens a transaction, so both stay with its caller.
 */
#include "store/HistoryWriter.h"

#include "base/EditionTraits.h"
#include "base/SlipSlots.h"
#include "base/TextSplit.h"
#include "base/WaveDash.h"
#include "store/DataStore.h"
#include "store/Database.h"
#include "store/HistoryRepository.h"

#include <QVariant>

using namespace Qt::StringLiterals;

QDate HistoryWriter::sendingDate(const QDate &printDate, bool datePrintingOff, const QDate &today)
{
    // An invalid print date counts as no choice and also gives today; insert would otherwise
    // format it as an empty senderdate.
    if (datePrintingOff || !printDate.isValid())
        return today;
    return printDate;
}

QString HistoryWriter::tooLong(const QString &value, int limit, const QString &message)
{
    // The size counts UTF-16 units, so a character outside the basic plane counts as two. With
    // limit 5, a value of 5 units returns an empty text, while one of 6 returns the message, a
    // line break and the value.
    if (value.size() <= limit)
        return {};
    return message + u'\n' + value;
}

qint64 HistoryWriter::insert(Database &db, const QStringList &slipValues, EditionCode editionCode,
                             const QDate &sendingDate)
{
    // Every value is text without line breaks; an empty value is an empty text, never NULL.
    const auto slot = [&slipValues](int n) { return QVariant(StripNewlines(slipValues.value(n))); };
    // Fills the columns for which a printed slip has no value, such as orderid and number, which
    // HistoryRepository can set later by row ID.
    const QVariant empty(QString(u""_s));
    const EditionTraits &traits = editionTraits(editionCode);
    // The amount is recorded in its own column only by the editions that print one.
    const auto amount = [&](const char16_t *column) {
        // Both tests must hold, so at most one of uriage and daibiki receives the amount. An
        // edition whose amountColumn is "uriage" fills that column and leaves daibiki empty; one
        // that records no amount leaves both empty.
        return traits.historyRecordsAmount && traits.amountColumn == QStringView(column)
                   ? slot(traits.amountSlot)
                   : empty;
    };
    // Binding is by position: these 38 values must stay in the order of the column list and match
    // the 38 placeholders below. Adding or moving a column means changing all three together,
    // since a swap of two text values would raise no error and store them in the wrong columns.
    // The date is written year first, as in 2024-03-05, so that text order is also date order. A
    // slip list that is too short gives empty texts for its missing slots.
    const QVariantList params = {
        empty,                                                      // orderid
        QVariant(sendingDate.toString(u"yyyy-MM-dd"_s)),            // senderdate
        QVariant(QString::number(toInt(editionCode))),              // kind
        slot(SlipSlots::RecipientId),                               // userid
        slot(SlipSlots::RecipientName),                             // namae1
        empty,                                                      // furigana1
        empty,                                                      // namae2
        empty,                                                      // furigana2
        slot(SlipSlots::RecipientZip),                              // zipcode
        slot(SlipSlots::RecipientAddress1),                         // address1
        slot(SlipSlots::RecipientAddress2),                         // address2
        slot(SlipSlots::RecipientAddress3),                         // address3
        slot(SlipSlots::RecipientTel),                              // tel
        amount(u"uriage"),                                          // uriage
        slot(SlipSlots::Goods1),                                    // itemname1
        slot(SlipSlots::Goods2),                                    // itemname2
        slot(SlipSlots::Goods3),                                    // itemname3
        slot(SlipSlots::Goods4),                                    // itemname4
        slot(SlipSlots::Goods5),                                    // itemname5
        slot(SlipSlots::DeliveryDate),                              // arrivedate
        WaveDash::normalized(slot(SlipSlots::TimeBand).toString()), // timeselect
        empty,                                                      // number: entered later by hand
        amount(u"daibiki"),                                         // daibiki
        slot(SlipSlots::Parcels),                                   // num
        slot(SlipSlots::Weight),                                    // kg
        slot(SlipSlots::Charge),                                    // charge
        slot(SlipSlots::Insured),                                   // hoken
        empty,                                                      // notes
        slot(SlipSlots::SenderName),                                // snamae1
        slot(SlipSlots::SenderZip),                                 // szipcode
        slot(SlipSlots::SenderAddress),                             // saddress1
        slot(SlipSlots::SenderBuilding),                            // saddress2
        slot(SlipSlots::SenderTel),                                 // stel
        empty,                                                      // sfax
        slot(SlipSlots::SenderAccount1),                            // snumber1
        slot(SlipSlots::SenderAccount2),                            // snumber2
        slot(SlipSlots::SenderAccount3),                            // snumber3
        empty,                                                      // paynotes
    };
    // ID is left out of the column list because the database assigns it.
    static const QString sql =
        u"INSERT INTO sender (orderid, senderdate, kind, userid, namae1, furigana1, namae2, "
        u"furigana2, zipcode, address1, address2, address3, tel, uriage, itemname1, "
        u"itemname2, itemname3, itemname4, itemname5, arrivedate, timeselect, number, "
        u"daibiki, num, kg, charge, hoken, notes, snamae1, szipcode, saddress1, saddress2, "
        u"stel, sfax, snumber1, snumber2, snumber3, paynotes) VALUES "
        u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    // A DatabaseError passes straight through, leaving the caller to roll back its transaction.
    return db.insert(sql, params);
}

HistoryWriteResult HistoryWriter::recordShownSlip(QStringList slipValues, bool printSettingsPageShown,
                                                  EditionCode editionCode, const QDate &sendingDate,
                                                  const DataStore &store)
{
    // The size check keeps the index in range; a list too short to hold the recipient id needs no
    // clearing, because insert reads a missing slot as empty.
    if (printSettingsPageShown && slipValues.size() > SlipSlots::RecipientId)
        slipValues[SlipSlots::RecipientId].clear();
    return store.history().write(slipValues, editionCode, sendingDate);
}
