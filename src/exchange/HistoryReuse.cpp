/*
 * Builds print slips and recipient-editor contents from stored history records, and supplies the
 * comparisons and texts shown before an edit is saved. The functions are static and share no
 * state; what they need comes in as arguments, and only the entry lookup reads the database. That
 * lookup decides between change and add mode, then passes the loaded recipient, or null, to the
 * field builder. The stored and edited records can later be compared to list the differences.
 * Reprinting is a separate path that goes straight from record to slip.
 */
#include "exchange/HistoryReuse.h"

#include "base/EditionTraits.h"
#include "base/JoinedFields.h"
#include "base/PrefectureNames.h"
#include "store/DataStore.h"
#include "store/RecipientRepository.h"

#include <QRegularExpression>

#include <utility>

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
    // telPart counts its parts from 1, unlike the zero-based tel array of RecipientRecord.
    slip.setValue(SlipSlots::RecipientTel, JoinedFields::joinTel(JoinedFields::telPart(record.tel, 1),
                                                                 JoinedFields::telPart(record.tel, 2),
                                                                 JoinedFields::telPart(record.tel, 3)));
    // HistoryRecord reads the amount from the edition's own column (daibiki in edition 30).
    slip.setValue(editionTraits(edition).amountSlot, record.amount);
    // The slot is computed by adding i to Goods1, so the five goods slots must stay consecutive
    // and in order. The sender account slots below depend on the same layout.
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
    // Only these three values survive from the stored entry, apart from the name lines below.
    // Everything else comes from the record, so a blank there also replaces a filled stored value.
    if (existing) {
        fields.id = existing->id;
        fields.notes = existing->notes;
        fields.goods[4] = existing->goods[4];
    }
    // The slip printed the entry's two lines joined; blanks between them do not matter.
    const auto joined = [](const QString &text) {
        QString compact = text;
        // The full-width space is listed by itself because \s matches only ASCII blanks unless
        // Unicode properties are switched on.
        compact.remove(QRegularExpression(u"[\\s　]+"_s));
        return compact;
    };
    // Blanks are dropped only for the comparison: "山田 太郎" matches the lines "山田" and "太郎", since
    // both sides become "山田太郎". The stored lines are then copied with their own spacing.
    if (existing && !record.namae.isEmpty() &&
        joined(record.namae) == joined(existing->name1 + existing->name2)) {
        fields.name1 = existing->name1;
        fields.name2 = existing->name2;
    } else {
        // name2 stays empty here, so a stored second line shows up in changes() as being cleared.
        fields.name1 = record.namae;
    }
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
    // Stops at index 3 so that the fifth line taken from the existing entry is not overwritten.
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

HistoryReuse::Entry HistoryReuse::entry(const HistoryRecord &record, const DataStore &store,
                                        EditionCode edition)
{
    Entry entry;
    entry.mode = addMode();
    RecipientRecord existing;
    // A blank ID skips the lookup altogether and leads to add mode, as does an ID that is not
    // found.
    const bool exists = !record.userid.trimmed().isEmpty() &&
                        store.recipients().load(existing, record.userid.trimmed(), edition);
    if (exists) {
        entry.mode = changeMode();
        entry.recipientId = existing.id;
    }
    // Null is passed unless the load succeeded, so entryFields never takes values from an unloaded
    // record.
    entry.fields = entryFields(record, exists ? &existing : nullptr);
    return entry;
}

QStringList HistoryReuse::changes(const RecipientRecord &stored, const RecipientRecord &edited)
{
    // Three empty parts give an empty text, which is listed as "(空欄)" instead of "//". A partly
    // filled date keeps its slashes: month 5 and day 3 without a year give "/5/3".
    const auto date = [](const RecipientRecord &r) {
        return r.year.isEmpty() && r.month.isEmpty() && r.day.isEmpty()
                   ? QString()
                   : r.year + u'/' + r.month + u'/' + r.day;
    };
    const auto tel = [](const RecipientRecord &r) {
        return JoinedFields::joinTel(r.tel[0], r.tel[1], r.tel[2]);
    };
    // The halves are compared as one text, so moving a digit from one to the other is not reported
    // as a change.
    const auto zip = [](const RecipientRecord &r) { return r.zip1 + r.zip2; };
    const QList<std::pair<QString, std::pair<QString, QString>>> fields = {
        {u"お名前1"_s, {stored.name1, edited.name1}},
        {u"お名前2"_s, {stored.name2, edited.name2}},
        {u"郵便番号"_s, {zip(stored), zip(edited)}},
        {u"都道府県"_s, {stored.area, edited.area}},
        {u"市区町村"_s, {stored.city, edited.city}},
        {u"町名番地"_s, {stored.location, edited.location}},
        {u"建物等"_s, {stored.building, edited.building}},
        {u"電話番号"_s, {tel(stored), tel(edited)}},
        {u"備考"_s, {stored.notes, edited.notes}},
        {u"品名1"_s, {stored.goods[0], edited.goods[0]}},
        {u"品名2"_s, {stored.goods[1], edited.goods[1]}},
        {u"品名3"_s, {stored.goods[2], edited.goods[2]}},
        {u"品名4"_s, {stored.goods[3], edited.goods[3]}},
        {u"品名5"_s, {stored.goods[4], edited.goods[4]}},
        {u"お届け日"_s, {date(stored), date(edited)}},
        {u"希望時間帯"_s, {stored.timeBand, edited.timeBand}},
        {u"金額"_s, {stored.amount, edited.amount}},
        {u"個数"_s, {stored.pieces, edited.pieces}},
        {u"重量"_s, {stored.weight, edited.weight}},
        {u"保険金額"_s, {stored.insured, edited.insured}},
    };
    // Applied only after the raw values were found to differ, so the placeholder never affects the
    // comparison.
    const auto shown = [](const QString &value) { return value.isEmpty() ? u"(空欄)"_s : value; };
    QStringList lines;
    // Values are compared exactly, so a difference in blanks alone counts as a change. Passing the
    // three texts in one arg() call keeps a "%1" inside a value from being replaced.
    for (const auto &[caption, values] : fields) {
        if (values.first != values.second)
            lines.append(u"%1: %2 → %3"_s.arg(caption, shown(values.first), shown(values.second)));
    }
    return lines;
}

QString HistoryReuse::updateQuestion(const RecipientRecord &stored)
{
    // Trimming removes the joining space when either name line is empty.
    return u"登録済みのお届け先「%1」(ID %2) を履歴の内容で更新します。よろしいですか？"_s.arg(
        (stored.name1 + u' ' + stored.name2).trimmed(), stored.id);
}

int HistoryReuse::senderPosition(const QStringList &senderNames, const QString &name)
{
    // An empty name is searched for like any other and matches the first blank sender name, if
    // there is one.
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
