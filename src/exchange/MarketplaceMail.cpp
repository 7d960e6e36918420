#include "exchange/MarketplaceMail.h"

#include "base/JoinedFields.h"
#include "base/PrefectureNames.h"
#include "base/TextCleaning.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString kRecipientMarker = u"[送付先]"_s;
const QString kGoodsMarker = u"[商品]"_s;
const QString kPostalMark = u"〒"_s;

// Full-width digits and dashes as the half-width ones the slip prints.
QString halfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'‐' || u == u'−')
            c = u'-';
    }
    return out;
}

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

// Characters from position to position + count (count < 0: to the end), counted as
// characters: a character beyond U+FFFF is never cut in half.
QString characters(const QString &text, qsizetype position, qsizetype count = -1)
{
    const QList<uint> all = text.toUcs4();
    const QList<uint> part = all.mid(position, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size());
}

// The mail's lines, each without control characters (an escape sequence in a name would act on
// a terminal that shows it).
QStringList splitLines(const QString &text)
{
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineBreak);
    // A final line break ends the last line; it does not start another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line = WithoutControlCharacters(line);
    return lines;
}

// A value of the mail and the longest text its slip field takes from a mail, in characters:
// room for every real name, address (prefecture, city, street and building), product name and
// telephone line, far below what the single-slip file can hold.
struct FieldLimit
{
    QString MarketplaceMail::*value;
    qsizetype limit;
    QString field;
};

qsizetype lastLineContaining(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).trimmed().contains(marker))
            return i;
    }
    return -1;
}

QString nameFrom(QString line)
{
    line.remove(kRecipientMarker);
    line = line.trimmed();
    // The reading follows the name in parentheses, half- or full-width; a name without one is
    // taken whole but for a closing "様".
    static const QRegularExpression reading(u"[(（]"_s);
    const qsizetype at = line.indexOf(reading);
    QString name = (at < 0 ? line : line.left(at)).trimmed();
    // The honorific after a name without a reading is the mail's; the form prints its own.
    static const QRegularExpression honorific(u"[\\s　]*様$"_s);
    name.remove(honorific);
    return name;
}

} // namespace

qsizetype MarketplaceMail::leadingZip(const QString &text, QString *first, QString *second)
{
    static const QRegularExpression zip(u"^([0-9０-９]{3})[-－‐−ー]?([0-9０-９]{4})(?![0-9０-９])"_s);
    const QRegularExpressionMatch match = zip.match(text);
    if (!match.hasMatch())
        return 0;
    *first = halfWidth(match.captured(1));
    *second = halfWidth(match.captured(2));
    return match.capturedLength(0);
}

void MarketplaceMail::splitTelephone(const QString &number, QString parts[3])
{
    const QString text = halfWidth(number).trimmed();
    for (int i = 0; i < 3; ++i)
        parts[i].clear();
    if (text.contains(u'-')) {
        for (int i = 0; i < 3; ++i)
            parts[i] = JoinedFields::telPart(text, i + 1).trimmed();
        return;
    }
    if (allDigits(text)) {
        // Digits alone: a mobile number has 3, 4 and 4 digits; any other keeps its last four
        // apart and its first three in front.
        if (text.size() <= 3) {
            parts[0] = text;
        } else if (text.size() <= 7) {
            parts[0] = text.left(3);
            parts[1] = text.mid(3);
        } else {
            parts[0] = text.left(3);
            parts[1] = text.mid(3, text.size() - 7);
            parts[2] = text.right(4);
        }
        return;
    }
    // Laid out as 3, 3 and 4 characters with one separator between them.
    parts[0] = characters(text, 0, 3).trimmed();
    parts[1] = characters(text, 4, 3).trimmed();
    parts[2] = characters(text, 8).trimmed();
}

MarketplaceMail MarketplaceMail::read(const QString &text, bool keepPrefecture)
{
    MarketplaceMail mail;
    const QStringList lines = splitLines(text);
    const qsizetype recipientAt = lastLineContaining(lines, kRecipientMarker);
    const qsizetype goodsAt = lastLineContaining(lines, kGoodsMarker);
    if (recipientAt < 0 || goodsAt < 0)
        return mail;
    if (recipientAt + 2 >= lines.size() || goodsAt + 1 >= lines.size()) {
        mail.status = Status::EndsEarly;
        return mail;
    }
    mail.status = Status::Read;
    mail.goods1 = lines.at(goodsAt + 1);
    mail.name = nameFrom(lines.at(recipientAt));

    QString address = lines.at(recipientAt + 1);
    if (address.contains(kPostalMark)) {
        mail.hasZip = true;
        address.remove(kPostalMark);
        address = address.trimmed();
        const qsizetype zipLength = leadingZip(address, &mail.zip1, &mail.zip2);
        address = address.mid(zipLength);
    }
    address = address.trimmed();
    // Only a prefecture the address starts with is one: a name inside it ("京都府ビル") stays.
    if (!keepPrefecture)
        address = PrefectureNames::splitOff(address).rest;
    mail.address1 = address;

    QString tel = lines.at(recipientAt + 2);
    tel.remove(u"(TEL)"_s);
    tel.remove(u"（TEL）"_s);
    splitTelephone(tel, mail.tel);

    // A value no slip field holds is refused, not written into a single-slip file that could
    // not be read back.
    static const FieldLimit limits[] = {
        {&MarketplaceMail::name, kNameLimit, u"お届け先の名前"_s},
        {&MarketplaceMail::address1, kAddressLimit, u"住所"_s},
        {&MarketplaceMail::goods1, kGoodsLimit, u"商品名"_s},
    };
    QString tooLong;
    for (const FieldLimit &limit : limits) {
        if ((mail.*limit.value).size() > limit.limit) {
            tooLong = limit.field;
            break;
        }
    }
    if (tooLong.isEmpty() && (mail.tel[0] + mail.tel[1] + mail.tel[2]).size() > kTelephoneLimit)
        tooLong = u"電話番号"_s;
    if (!tooLong.isEmpty()) {
        MarketplaceMail refused;
        refused.status = Status::TooLong;
        refused.tooLongField = tooLong;
        return refused;
    }
    return mail;
}
