/*
 * Moves a slip between its numbered slots and the separate fields of an edit form. loadFrom splits
 * joined values such as postal code, telephone and date into parts, and storeInto joins them
 * again. The edition decides which slot holds the amount and which time bands can be selected, so
 * both directions need the same edition. Postal lookups, guide rows and a pasted order mail change
 * only the form fields; the slip sees them once storeInto runs.
 */
#include "exchange/SlipEditFields.h"

#include "base/EditionTraits.h"
#include "base/JoinedFields.h"
#include "exchange/MarketplaceMail.h"
#include "slip/SlipValues.h"

using namespace Qt::StringLiterals;

QStringList SlipEditFields::timeBands(EditionCode edition)
{
    return editionTraits(edition).timeBands;
}

int SlipEditFields::selectableTimeBands(EditionCode edition)
{
    return editionTraits(edition).selectableTimeBands;
}

void SlipEditFields::loadFrom(const SlipValues &values, EditionCode edition)
{
    recipientId = values.value(SlipSlots::RecipientId);
    name = values.value(SlipSlots::RecipientName);
    const QString zipText = values.value(SlipSlots::RecipientZip);
    zip1 = JoinedFields::zipFirst(zipText);
    zip2 = JoinedFields::zipSecond(zipText);
    address1 = values.value(SlipSlots::RecipientAddress1);
    address2 = values.value(SlipSlots::RecipientAddress2);
    address3 = values.value(SlipSlots::RecipientAddress3);
    const QString telText = values.value(SlipSlots::RecipientTel);
    // telPart and datePart count parts from 1, while the tel array starts at 0.
    for (int i = 0; i < 3; ++i)
        tel[i] = JoinedFields::telPart(telText, i + 1);
    // The five goods slots are consecutive, so Goods1 + i reaches each of them.
    for (int i = 0; i < 5; ++i)
        goods[i] = values.value(SlipSlots::Goods1 + i);
    amount = values.value(editionTraits(edition).amountSlot);
    const QString date = values.value(SlipSlots::DeliveryDate);
    year = JoinedFields::datePart(date, 1);
    month = JoinedFields::datePart(date, 2);
    day = JoinedFields::datePart(date, 3);
    // A band selects its entry only among the selectable ones; "印刷しない" and any other text
    // select nothing.
    const QString band = values.value(SlipSlots::TimeBand);
    // The selectable bands are the first ones of the edition's list; mid cuts off the entries
    // after them.
    const QStringList bands = timeBands(edition).mid(0, selectableTimeBands(edition));
    timeBand = bands.contains(band) ? band : QString();
    pieces = values.value(SlipSlots::Parcels);
    insured = values.value(SlipSlots::Insured);
}

// A band that loadFrom did not recognise is empty by now, so loading and storing a slip replaces
// that text with an empty one.
void SlipEditFields::storeInto(SlipValues &values, EditionCode edition) const
{
    values.padToSlotCount();
    values.setValue(SlipSlots::RecipientId, recipientId);
    values.setValue(SlipSlots::RecipientName, name);
    // Joined without a hyphen: "100" and "0001" are stored as "1000001".
    values.setValue(SlipSlots::RecipientZip, zip1 + zip2);
    values.setValue(SlipSlots::RecipientAddress1, address1);
    values.setValue(SlipSlots::RecipientAddress2, address2);
    values.setValue(SlipSlots::RecipientAddress3, address3);
    values.setValue(SlipSlots::RecipientTel, JoinedFields::joinTel(tel[0], tel[1], tel[2]));
    for (int i = 0; i < 5; ++i)
        values.setValue(SlipSlots::Goods1 + i, goods[i]);
    values.setValue(editionTraits(edition).amountSlot, amount);
    values.setValue(SlipSlots::DeliveryDate, JoinedFields::joinDate(year, month, day));
    values.setValue(SlipSlots::TimeBand, timeBand);
    values.setValue(SlipSlots::Parcels, pieces);
    values.setValue(SlipSlots::Insured, insured);
}

void SlipEditFields::clear()
{
    for (QString *field : {&name,    &zip1,   &zip2,     &address1, &address2, &address3, &tel[0],
                           &tel[1],  &tel[2], &goods[0], &goods[1], &goods[2], &goods[3], &pieces,
                           &insured, &amount, &year,     &month,    &day,      &timeBand, &recipientId})
        field->clear();
}

bool SlipEditFields::lookUpOnLeave() const
{
    return !zip1.isEmpty() && !zip2.isEmpty() && address1.isEmpty();
}

bool SlipEditFields::takeLookup(const QList<PostalRow> &rows, bool withPrefecture)
{
    if (rows.isEmpty())
        return false;
    const PostalRow &row = rows.first();
    address1 = (withPrefecture ? row.prefecture : QString()) + row.city + row.town;
    return true;
}

// The postal code wins as soon as its first part is filled, even if the second is still empty:
// "100" alone searches for "100".
QString SlipEditFields::guideSearchText() const
{
    return zip1.isEmpty() ? address1 : zip1 + zip2;
}

void SlipEditFields::takeGuideRow(const PostalRow &row, bool withPrefecture)
{
    // A row without a postal code changes nothing, not even the address.
    if (row.zip.isEmpty())
        return;
    zip1 = JoinedFields::zipFirst(row.zip);
    zip2 = JoinedFields::zipSecond(row.zip);
    // The search text the user typed into address line 1 is replaced, never added to.
    address1 = (withPrefecture ? row.prefecture : QString()) + row.city + row.town;
}

// The mail's status is not checked here: one that was not read carries empty values and would
// leave an empty form, so the caller has to look at the status first.
void SlipEditFields::takeMail(const MarketplaceMail &mail)
{
    // A pasted order is a slip of its own: nothing of the previous customer's slip (a building,
    // goods, a date) may stay on it.
    *this = SlipEditFields();
    goods[0] = mail.goods1;
    for (int i = 0; i < 3; ++i)
        tel[i] = mail.tel[i];
    name = mail.name;
    zip1 = mail.zip1;
    zip2 = mail.zip2;
    address1 = mail.address1;
}
