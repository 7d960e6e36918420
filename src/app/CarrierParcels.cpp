/*
 * Turns stored records into the CarrierParcel rows a carrier file is written from. Both functions
 * walk the ids in the order given, load one record per id, pass parts of its text through
 * OrderText and TimeBands, and append one parcel. Goods and cash on delivery go through shared
 * helpers, so both sources follow the same rules for them. An id whose record does not load is
 * passed over, so the result can be shorter than the id list.
 */
#include "app/CarrierParcels.h"

#include "app/AppEnvironment.h"
#include "base/PrefectureNames.h"
#include "exchange/orders/OrderText.h"
#include "store/HistoryRecord.h"
#include "store/RecipientRecord.h"
#include "store/SenderRecord.h"

using namespace Qt::StringLiterals;

namespace {

// Packs the non-blank entries in their order, so a gap closes: "A", " ", "B" gives two lines, A
// and B. The array must hold at least count entries.
void putGoods(const QString *goods, int count, Shipment *s)
{
    for (int i = 0; i < count; ++i) {
        if (goods[i].trimmed().isEmpty())
            continue;
        GoodsLine line;
        line.name = goods[i].trimmed();
        s->goods.append(line);
    }
}

// The amount counts as cash on delivery only in editions whose amount column is daibiki; elsewhere
// the parcel carries 0, whatever amount the record holds.
qint64 cashOnDelivery(EditionCode edition, const QString &amount)
{
    return RecipientRecord::amountColumn(edition) == u"daibiki"_s ? OrderText::amount(amount) : 0;
}

} // namespace

QList<CarrierParcel> CarrierParcels::fromHistory(const AppEnvironment &env, const QStringList &historyIds)
{
    QList<CarrierParcel> parcels;
    for (const QString &id : historyIds) {
        HistoryRecord r;
        if (!r.load(env.membersDbPath(), id, env.editionCode()))
            continue;
        CarrierParcel p;
        p.recordNumber = id.toLongLong();
        Shipment &s = p.shipment;
        s.orderNumber = r.orderNumber;
        s.name = r.namae;
        s.zip = OrderText::zipDigits(r.zipcode);
        // The history keeps the address as printed: prefecture and city, street, building.
        const PrefectureNames::Split split = PrefectureNames::splitOff(r.address[0]);
        s.prefecture = split.prefecture;
        s.city = split.rest;
        s.street = r.address[1];
        s.building = r.address[2];
        s.phone = OrderText::phoneDigits(r.tel);
        putGoods(r.goods, 5, &s);
        s.deliveryDate = OrderText::date(r.arrivedate);
        s.band = TimeBands::read(r.timeselect);
        s.cashOnDelivery = cashOnDelivery(env.editionCode(), r.amount);
        p.sender.name = r.snamae;
        p.sender.zip = OrderText::zipDigits(r.szipcode);
        p.sender.address = r.saddress[0];
        p.sender.building = r.saddress[1];
        p.sender.phone = r.stel;
        parcels.append(p);
    }
    return parcels;
}

QList<CarrierParcel> CarrierParcels::fromRecipients(const AppEnvironment &env,
                                                    const QStringList &recipientIds)
{
    QList<CarrierParcel> parcels;
    const QString fallbackSender = SenderRecord::defaultSenderId(env.addressDbPath());
    for (const QString &id : recipientIds) {
        RecipientRecord r;
        if (!r.load(env.addressDbPath(), env.membersDbPath(), id, env.editionCode()))
            continue;
        CarrierParcel p;
        Shipment &s = p.shipment;
        s.name = r.name1 + r.name2;
        s.zip = OrderText::zipDigits(r.zip1 + r.zip2);
        s.prefecture = r.area;
        s.city = r.city;
        s.street = r.location;
        s.building = r.building;
        s.phone = OrderText::phoneDigits(r.tel[0] + r.tel[1] + r.tel[2]);
        putGoods(r.goods, 5, &s);
        // The year alone decides whether a date was given; an empty month or day turns into 0 and
        // makes the QDate invalid.
        if (!r.year.isEmpty())
            s.deliveryDate = QDate(r.year.toInt(), r.month.toInt(), r.day.toInt());
        s.band = TimeBands::read(r.timeBand);
        s.cashOnDelivery = cashOnDelivery(env.editionCode(), r.amount);
        SenderRecord sender;
        // The recipient's own sender wins over the default. If the load fails, the parcel is still
        // appended, with its sender fields left as constructed.
        if (sender.load(env.addressDbPath(), r.senderId.isEmpty() ? fallbackSender : r.senderId)) {
            p.sender.name = sender.name;
            p.sender.zip = OrderText::zipDigits(sender.zip1 + sender.zip2);
            p.sender.address = sender.area + sender.city + sender.location;
            p.sender.building = sender.building;
            // Empty parts are dropped before joining so that no doubled hyphen appears: "03", "",
            // "1234" gives 03-1234.
            QStringList tel;
            for (const QString &part : sender.tel) {
                if (!part.isEmpty())
                    tel.append(part);
            }
            p.sender.phone = tel.join(u'-');
        }
        parcels.append(p);
    }
    return parcels;
}
