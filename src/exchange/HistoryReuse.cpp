#include "exchange/HistoryReuse.h"

#include "base/EditionTraits.h"
#include "base/JoinedFields.h"
#include "base/PrefectureNames.h"

using namespace Qt::StringLiterals;

SlipValues HistoryReuse::reprintSlip(const HistoryRecord &record, EditionCode edition)
{
    SlipValues slip;
    slip.reset();
    slip.setValue(SlipSlots::RecipientId, record.userid);
    slip.setValue(SlipSlots::RecipientName, record.namae);
    slip.setValue(SlipSlots::RecipientZip, record.zipcode);
    slip.setValue(SlipSlots::RecipientAddress1, record.address[0]);
    slip.setValue(SlipSlots::RecipientAddress2, record.address[1]);
    slip.setValue(SlipSlots::RecipientAddress3, record.address[2]);
    slip.setValue(SlipSlots::RecipientTel, JoinedFields::joinTel(JoinedFields::telPart(record.tel, 1),
                                                                 JoinedFields::telPart(record.tel, 2),
                                                                 JoinedFields::telPart(record.tel, 3)));
    // HistoryRecord reads the amount from the edition's own column (daibiki in edition 30).
    slip.setValue(editionTraits(edition).amountSlot, record.amount);
    for (int i = 0; i < 5; ++i)
        slip.setValue(SlipSlots::Goods1 + i, record.goods[i]);
    slip.setValue(SlipSlots::Parcels, record.num);
    slip.setValue(SlipSlots::Insured, record.hoken);
    slip.setValue(SlipSlots::SenderName, record.snamae);
    slip.setValue(SlipSlots::SenderZip, record.szipcode);
    slip.setValue(SlipSlots::SenderAddress, record.saddress[0]);
    slip.setValue(SlipSlots::SenderBuilding, record.saddress[1]);
    for (int i = 0; i < 3; ++i)
        slip.setValue(SlipSlots::SenderAccount1 + i, record.snumber[i]);
    return slip;
}

RecipientRecord HistoryReuse::entryFields(const HistoryRecord &record, const RecipientRecord *existing)
{
    RecipientRecord fields;
    if (existing) {
        fields.id = existing->id;
        fields.notes = existing->notes;
        fields.goods[4] = existing->goods[4];
    }
    fields.name1 = record.namae;
    fields.zip1 = JoinedFields::zipFirst(record.zipcode);
    fields.zip2 = JoinedFields::zipSecond(record.zipcode);
    // Only a prefecture the address starts with is taken apart; one inside a town or building
    // name stays where it is.
    const PrefectureNames::Split split = PrefectureNames::splitOff(record.address[0]);
    fields.area = split.prefecture;
    fields.city = split.rest;
    fields.location = record.address[1];
    fields.building = record.address[2];
    for (int i = 0; i < 3; ++i)
        fields.tel[i] = JoinedFields::telPart(record.tel, i + 1);
    fields.amount = record.amount;
    for (int i = 0; i < 4; ++i)
        fields.goods[i] = record.goods[i];
    fields.year = JoinedFields::datePart(record.arrivedate, 1);
    fields.month = JoinedFields::datePart(record.arrivedate, 2);
    fields.day = JoinedFields::datePart(record.arrivedate, 3);
    fields.timeBand = record.timeselect;
    fields.pieces = record.num;
    fields.weight = record.kg;
    fields.insured = record.hoken;
    return fields;
}

HistoryReuse::Entry HistoryReuse::entry(const HistoryRecord &record, const QString &addressDbPath,
                                        const QString &membersDbPath, EditionCode edition)
{
    Entry entry;
    entry.mode = addMode();
    RecipientRecord existing;
    const bool exists = !record.userid.trimmed().isEmpty() &&
                        existing.load(addressDbPath, membersDbPath, record.userid.trimmed(), edition);
    if (exists) {
        entry.mode = changeMode();
        entry.recipientId = existing.id;
    }
    entry.fields = entryFields(record, exists ? &existing : nullptr);
    return entry;
}

int HistoryReuse::senderPosition(const QStringList &senderNames, const QString &name)
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < senderNames.size(); ++i) {
        if (senderNames.at(i).trimmed() == wanted)
            return i;
    }
    return -1;
}

QString HistoryReuse::senderMissingMessage(const QString &senderCaption, const QString &name)
{
    return senderCaption + u"["_s + name + u"]が見つかりません。"_s;
}
