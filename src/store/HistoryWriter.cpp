#include "store/HistoryWriter.h"

#include "base/TextSplit.h"
#include "store/DatabaseHelpers.h"
#include "store/SqliteDatabase.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

struct LengthRule
{
    int slot;
    int limit;
    const char16_t *message;
};

// Checked in this order; the first value over its limit is the one reported.
const LengthRule kLengthRules[] = {
    {8, 20, u"[保存できませんでした]氏名が長すぎます。"},
    {12, 7, u"[保存できませんでした]郵便番号が長すぎます。"},
    {13, 80, u"[保存できませんでした]住所1が長すぎます。"},
    {14, 80, u"[保存できませんでした]住所2が長すぎます。"},
    {41, 80, u"[保存できませんでした]住所3が長すぎます。"},
    {15, 15, u"[保存できませんでした]電話番号が長すぎます。"},
    {17, 80, u"[保存できませんでした]商品分類1が長すぎます。"},
    {18, 80, u"[保存できませんでした]商品分類2が長すぎます。"},
    {19, 80, u"[保存できませんでした]商品分類3が長すぎます。"},
    {20, 80, u"[保存できませんでした]商品分類4が長すぎます。"},
    {21, 80, u"[保存できませんでした]商品分類5が長すぎます。"},
};

} // namespace

QDate HistoryWriter::sendingDate(const QDate &printDate, bool datePrintingOff, const QDate &today)
{
    if (datePrintingOff || !printDate.isValid())
        return today;
    return printDate;
}

QString HistoryWriter::tooLong(const QString &value, int limit, const QString &message)
{
    if (value.size() <= limit)
        return {};
    return message + u'\n' + value;
}

QString HistoryWriter::lengthProblem(const QStringList &slipValues)
{
    for (const LengthRule &rule : kLengthRules) {
        // Line breaks are removed before storing, so they do not count against the limit.
        const QString problem =
            tooLong(StripNewlines(slipValues.value(rule.slot)), rule.limit, QString::fromUtf16(rule.message));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

HistoryWriteResult HistoryWriter::writeHistory(const QStringList &slipValues, int editionCode,
                                               const QDate &sendingDate, const QString &membersDbPath)
{
    HistoryWriteResult result;
    result.message = lengthProblem(slipValues);
    if (!result.message.isEmpty())
        return result;

    // Every value is text without line breaks; an empty value is an empty text, never NULL.
    const auto slot = [&slipValues](int n) { return QVariant(StripNewlines(slipValues.value(n))); };
    const QVariant empty(QString(u""_s));
    const QVariantList params = {
        empty,                                           // orderid
        QVariant(sendingDate.toString(u"yyyy-MM-dd"_s)), // senderdate
        QVariant(QString::number(editionCode)),          // kind
        slot(7),                                         // userid
        slot(8),                                         // namae1
        empty,
        empty,
        empty,    // furigana1, namae2, furigana2
        slot(12), // zipcode
        slot(13),
        slot(14),
        slot(41),                             // address1..3
        slot(15),                             // tel
        editionCode == 10 ? slot(16) : empty, // uriage
        slot(17),
        slot(18),
        slot(19),
        slot(20),
        slot(21),                             // itemname1..5
        slot(22),                             // arrivedate
        slot(23),                             // timeselect
        empty,                                // number: entered later by hand
        editionCode == 30 ? slot(25) : empty, // daibiki
        slot(26),
        slot(27),
        slot(28),
        slot(29), // num, kg, charge, hoken
        empty,    // notes
        slot(32),
        slot(33),
        slot(34),
        slot(35),
        slot(36), // snamae1, szipcode, saddress1, saddress2, stel
        empty,    // sfax
        slot(38),
        slot(39),
        slot(40), // snumber1..3
        empty,    // paynotes
    };
    static const QString sql =
        u"INSERT INTO sender (orderid, senderdate, kind, userid, namae1, furigana1, namae2, "
        u"furigana2, zipcode, address1, address2, address3, tel, uriage, itemname1, "
        u"itemname2, itemname3, itemname4, itemname5, arrivedate, timeselect, number, "
        u"daibiki, num, kg, charge, hoken, notes, snamae1, szipcode, saddress1, saddress2, "
        u"stel, sfax, snumber1, snumber2, snumber3, paynotes) VALUES "
        u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    try {
        SqliteDatabase db(membersDbPath);
        db.exec(sql, params);
        result.recordId = db.lastInsertRowId();
    } catch (const DatabaseError &) {
        // A damaged or unreachable file fails like a missing table: the slip is not recorded.
        result.message = failedMessage();
        return result;
    }
    result.written = true;
    return result;
}

HistoryWriteResult HistoryWriter::recordShownSlip(QStringList slipValues, bool printSettingsPageShown,
                                                  int editionCode, const QDate &sendingDate,
                                                  const QString &membersDbPath)
{
    if (printSettingsPageShown && slipValues.size() > 7)
        slipValues[7].clear();
    return writeHistory(slipValues, editionCode, sendingDate, membersDbPath);
}
