#include "exchange/orders/OrderImport.h"

#include "base/EditionTraits.h"
#include "exchange/RecipientImport.h"
#include "store/DataStore.h"
#include "store/RecipientRepository.h"

#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGoodsSlots = 5;
const QString kAbortPrefix = u"[取込を中止しました]"_s;

// The goods as the five goods fields take them: lines past the fifth counted in the last.
QStringList goodsTexts(const Shipment &s)
{
    QStringList texts;
    for (qsizetype i = 0; i < s.goods.size(); ++i) {
        if (i == kGoodsSlots - 1 && s.goods.size() > kGoodsSlots) {
            texts.append(s.goods.at(i).text() + u" 他%1点"_s.arg(s.goods.size() - kGoodsSlots));
            break;
        }
        texts.append(s.goods.at(i).text());
    }
    while (texts.size() < kGoodsSlots)
        texts.append(QString());
    return texts;
}

QString recipientName(const Shipment &s)
{
    return s.company.isEmpty() ? s.name : s.company + u' ' + s.name;
}

QString firstUnprintable(const QString &text)
{
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        const QByteArray bytes = encoder.encode(c);
        if (encoder.hasError() || bytes.isEmpty())
            return c;
        i += n;
    }
    return QString();
}

} // namespace

RecipientRecord OrderImport::recordOf(const Shipment &s, EditionCode edition)
{
    RecipientRecord r;
    r.name1 = recipientName(s);
    r.zip1 = s.zip.left(3);
    r.zip2 = s.zip.mid(3);
    r.area = s.prefecture;
    r.city = s.city;
    r.location = s.street;
    r.building = s.building;
    const QStringList phone = s.phoneShown().split(u'-');
    for (int i = 0; i < 3; ++i)
        r.tel[i] = phone.value(i);
    const QStringList goods = goodsTexts(s);
    for (int i = 0; i < kGoodsSlots; ++i)
        r.goods[i] = goods.at(i);
    if (s.deliveryDate.isValid()) {
        r.year = QString::number(s.deliveryDate.year());
        r.month = QString::number(s.deliveryDate.month());
        r.day = QString::number(s.deliveryDate.day());
    }
    bool offered = false;
    r.timeBand = TimeBands::editionText(edition, s.band.band, &offered);
    if (s.cashOnDelivery > 0 && RecipientRecord::amountColumn(edition) == u"daibiki"_s)
        r.amount = QString::number(s.cashOnDelivery);
    return r;
}

QStringList OrderImport::problems(const Shipment &s, EditionCode edition)
{
    QStringList found;
    if (s.zip.size() != 7)
        found.append(u"郵便番号が7桁ではありません"_s);
    if (s.band.band == TimeBand::Unknown) {
        found.append(u"時間帯「%1」を読み取れません"_s.arg(s.band.text));
    } else {
        bool offered = false;
        TimeBands::editionText(edition, s.band.band, &offered);
        if (!offered)
            found.append(u"この伝票には時間帯「%1」がありません"_s.arg(TimeBands::caption(s.band.band)));
    }
    if (s.cashOnDeliveryUnknown)
        found.append(u"代金引換の金額がありません"_s);
    else if (s.cashOnDelivery > 0 && RecipientRecord::amountColumn(edition) != u"daibiki"_s)
        found.append(u"この伝票には代金引換額の欄がありません"_s);
    if (s.name.isEmpty())
        found.append(u"お届け先の名前がありません"_s);

    const RecipientRecord r = recordOf(s, edition);
    RecipientImport::Entry entry;
    entry.name1 = r.name1;
    entry.postalCode = s.zip;
    entry.prefecture = r.area;
    entry.city = r.city;
    entry.street = r.location;
    entry.building = r.building;
    entry.telephone = s.phoneShown();
    for (int i = 0; i < 4; ++i)
        entry.goods.append(r.goods[i]);
    if (const QString tooLong = RecipientImport::lengthProblem(entry); !tooLong.isEmpty()) {
        QString line = tooLong.section(u'\n', 0, 0);
        if (line.startsWith(kAbortPrefix))
            line = line.mid(kAbortPrefix.size());
        found.append(line);
    }
    if (r.goods[4].size() > 80)
        found.append(u"商品名5が長すぎます。"_s);
    for (const QString &text : {r.name1, r.area, r.city, r.location, r.building, r.goods[0], r.goods[1],
                                r.goods[2], r.goods[3], r.goods[4]}) {
        if (const QString bad = firstUnprintable(text); !bad.isEmpty()) {
            found.append(u"文字「%1」を印刷できません"_s.arg(bad));
            break;
        }
    }
    return found;
}

OrderImport::Result OrderImport::add(const QList<Shipment> &shipments, const DataStore &store,
                                     EditionCode edition, const QString &senderId)
{
    // Nothing was written: the transactions roll back.
    const auto failed = [](const QString &message) {
        Result nothing;
        nothing.message = message;
        return nothing;
    };
    Result result;
    const RecipientRepository recipients = store.recipients();
    try {
        // All shipments in one transaction per file on connections kept open: a failure leaves
        // the book as it was, and a thousand orders do not wait for a thousand syncs.
        const DataStore::KeptOpen kept(store);
        Transaction addressWrites(*store.open(DataFile::Address));
        Transaction membersWrites(*store.open(DataFile::Members));
        // Who is in the book already, read once; shipments added here join it, so a second
        // order to the same new recipient updates the first one's entry.
        QHash<QString, QString> known = recipients.firstIdsByNameAndZip();
        for (const Shipment &s : shipments) {
            RecipientRecord record = recordOf(s, edition);
            const QString key = RecipientRepository::nameAndZipKey(record.name1, record.name2, s.zip);
            record.id = known.value(key);
            Added added;
            added.updated = !record.id.isEmpty();
            if (added.updated) {
                // What the order does not say stays as the user keeps it: the sender chosen for
                // this recipient, the notes, pieces, weight and insured value.
                RecipientRecord stored;
                if (recipients.load(stored, record.id, edition)) {
                    record.senderId = stored.senderId.isEmpty() ? senderId : stored.senderId;
                    record.notes = stored.notes;
                    record.pieces = stored.pieces;
                    record.weight = stored.weight;
                    record.insured = stored.insured;
                }
            } else {
                record.senderId = senderId;
            }
            const RecipientRecord::Outcome outcome = recipients.save(record, edition);
            if (outcome != RecipientRecord::Outcome::Saved)
                return failed(RecipientRecord::outcomeMessage(outcome));
            known.insert(key, record.id);
            added.recipientId = record.id;
            result.added.append(added);
            added.updated ? ++result.updatedCount : ++result.newCount;
        }
        addressWrites.commit();
        membersWrites.commit();
    } catch (const DatabaseError &error) {
        return failed(error.message());
    }
    return result;
}
