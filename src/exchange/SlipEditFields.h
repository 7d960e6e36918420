#pragma once

#include "base/Edition.h"
#include "store/PostalDirectory.h"

#include <QString>
#include <QStringList>

class SlipValues;
struct MarketplaceMail;

// The fields of the direct slip editor as plain values: filled from the slip values (loadFrom),
// written back into them (storeInto), cleared, and filled by the postal-code look-ups, the guide
// and the marketplace paste. The dialog only moves texts between its controls and this struct,
// so every rule here runs without a window.
struct SlipEditFields
{
    QString name;     // x_namae, slot 8
    QString zip1;     // x_YUBIN1, the first three characters of slot 12
    QString zip2;     // x_YUBIN2, the rest
    QString address1; // x_address1, slot 13
    QString address2; // x_address2, slot 14
    QString address3; // x_address3, slot 41
    QString tel[3];   // x_tel1..3, slot 15 split at "-"
    QString goods[5]; // z_goods1..5, slots 17 to 21
    QString amount;   // z_kingaku, the edition's amount slot
    QString year;     // s_year, s_Month, s_day: slot 22 split at "/"
    QString month;
    QString day;
    QString timeBand; // timeSelect: the chosen entry, empty when none
    QString pieces;   // z_num1, slot 26
    QString insured;  // z_value, slot 29
    QString weight;   // z_kg: belongs to no slot and keeps its text between openings
    // The recipient the slip was composed for (slot 7). Not shown; emptied with the recipient's
    // fields, so a slip typed or pasted for someone else is never recorded under that ID.
    QString recipientId;

    // The time bands the editor offers in an edition (empty: the box is hidden), and how many of
    // them a stored band may select when the fields are filled.
    static QStringList timeBands(EditionCode edition);
    static int selectableTimeBands(EditionCode edition);

    // Fills every slot field from the slip; the weight keeps its text.
    void loadFrom(const SlipValues &values, EditionCode edition);
    // Writes every slot field into the slip (the weight excepted).
    void storeInto(SlipValues &values, EditionCode edition) const;
    // "全クリアー": the recipient's fields, goods lines 1 to 4, pieces, insured value, amount and
    // date are emptied and no band is chosen; goods line 5 and the weight stay.
    void clear();

    // Leaving the second postal box looks the code up only when both boxes hold text and
    // address line 1 is empty.
    bool lookUpOnLeave() const;
    QString zip() const { return zip1 + zip2; }
    // Takes the first row of a postal-code look-up into address line 1: city and town, with the
    // prefecture in front when withPrefecture. Without a row nothing changes; address line 2
    // is never touched. True when a row was taken.
    bool takeLookup(const QList<PostalRow> &rows, bool withPrefecture);
    // The guide's search text: the postal code when the first box holds text, otherwise
    // address line 1.
    QString guideSearchText() const;
    // Takes the row picked in the guide: the postal code, and address line 1 replaced by city
    // and town (with the prefecture in front when withPrefecture). A row without a postal code
    // changes nothing.
    void takeGuideRow(const PostalRow &row, bool withPrefecture);
    // Starts a clean slip from a marketplace mail: the fields it gives (goods line 1, telephone,
    // name, postal code, address line 1) are filled and every other field is emptied (the
    // weight and goods line 5 included); the slip belongs to no stored recipient.
    void takeMail(const MarketplaceMail &mail);
};
