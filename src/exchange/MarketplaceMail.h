#pragma once

#include <QString>

// An order mail of the online marketplace, as the user copies it to the clipboard: the recipient
// block follows a line with "[送付先]" (name on that line, then the postal-code and address line,
// then the telephone line) and the goods follow a line with "[商品]". When a marker occurs more
// than once, its last occurrence counts. Plain code: the paste command fills the direct slip
// editor's fields from the result.
struct MarketplaceMail
{
    enum class Status {
        Read,
        NotMarketplaceMail, // a marker is missing
        EndsEarly,          // a marker stands too near the end for the lines that follow it
        TooLong,            // a value is longer than its slip field takes (tooLongField names it)
    };

    // The longest values taken, in characters.
    static constexpr qsizetype kNameLimit = 60;
    static constexpr qsizetype kAddressLimit = 200;
    static constexpr qsizetype kGoodsLimit = 80;
    static constexpr qsizetype kTelephoneLimit = 30;

    Status status = Status::NotMarketplaceMail;
    QString goods1;
    QString name;
    // Whether the address line carried a postal code ("〒"); without one the mail gives none.
    bool hasZip = false;
    QString zip1; // three digits
    QString zip2; // four digits
    QString address1;
    QString tel[3];
    QString tooLongField;

    // Reads a mail. Lines may end in CR LF, LF or CR; control characters are dropped (a tab is a
    // space). With keepPrefecture false, a prefecture
    // name at the start of the address is left out (the option "入れない").
    static MarketplaceMail read(const QString &text, bool keepPrefecture);

    // The telephone line's number in three parts: split at "-" where it has one; a number
    // without "-" is taken by position (3, 3 and 4 digits with one separator between them, or
    // digits alone split so that none is lost).
    static void splitTelephone(const QString &number, QString parts[3]);
    // The postal code at the start of a text after "〒": seven digits, half- or full-width, with
    // or without a hyphen between the third and the fourth. Returns the length of the code in
    // the text (0 when there is none) and its two parts in half-width digits.
    static qsizetype leadingZip(const QString &text, QString *first, QString *second);

    static QString notMarketplaceMessage() { return QStringLiteral("楽天の売上メール形式ではありません"); }
    QString tooLongMessage() const
    {
        return QStringLiteral("メールの%1が長すぎるため貼り付けられません。").arg(tooLongField);
    }
    // The message for a status other than Read.
    QString refusalMessage() const
    {
        return status == Status::TooLong     ? tooLongMessage()
               : status == Status::EndsEarly ? endsEarlyMessage()
                                             : notMarketplaceMessage();
    }
    static QString endsEarlyMessage()
    {
        return QStringLiteral("メールの[送付先]または[商品]の後の行が足りません。\n"
                              "メールを最後までコピーしてから貼り付けてください。");
    }
};
