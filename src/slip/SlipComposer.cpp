/*
 * Builds a slip in two stages: texts first go into the numbered slots of SlipValues, then from
 * there to data numbers gathered in m_pending, which one walk over the style sheet writes out.
 * compose runs the whole path; selectSender, applyFixedItems and applyDatePrinting rerun one part
 * of it on the slip as it stands. The helpers that only gather leave the layout alone, so their
 * caller must finish with writePendingItems. Later steps read slots that earlier ones filled, so
 * the order inside compose matters.
 */
#include "slip/SlipComposer.h"

#include "base/AppFolders.h"
#include "base/EditionTraits.h"
#include "base/TextSplit.h"
#include "base/WaveDash.h"
#include "layout/LayoutFields.h"
#include "layout/StyleSheet.h"
#include "slip/DataNumber.h"
#include "store/RecipientRepository.h"
#include "store/SenderRepository.h"

#include <QDir>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Amounts, counts and weights of the slip details print nothing when they are "0".
QString blankWhenZero(const QString &text)
{
    return text == u"0"_s ? QString() : text;
}

// An id as the sender list and the slip details hold it; anything below 1 means sender 1.
int senderNumber(const QString &text)
{
    bool ok = false;
    // The range is tested on the 64-bit value, before the cast to int: " 7 " gives 7, while "",
    // "abc", "0" and "3000000000" all give 1.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok && number >= 1 && number <= std::numeric_limits<int>::max() ? int(number) : 1;
}

// The calendar year of the start day counts as year 1 of the era, however late in the year that
// day falls.
struct Era
{
    QDate start;
    const char16_t *name;
};

} // namespace

SlipComposer::SlipComposer(EditionCode editionCode, const DataStore &store, const QString &singleSlipPath,
                           StyleSheet &sheet)
    : m_editionCode(editionCode), m_store(store), m_singleSlipPath(singleSlipPath), m_sheet(sheet)
{
}

SlipComposer::SlipComposer(const AppFolders &env, StyleSheet &sheet)
    : SlipComposer(env.editionCode(), DataStore(env), QDir(env.confFolder()).filePath(u"singledata.txt"_s),
                   sheet)
{
}

SlipComposer::~SlipComposer() = default;

void SlipComposer::writePendingItems()
{
    // The first record carrying a number gets its value, as setItemText does, in a single walk.
    const QList<LayoutItem> &items = m_sheet.items();
    for (qsizetype index = 0; index < items.size() && !m_pending.isEmpty(); ++index) {
        const std::optional<int> number = items.at(index).dataNumber();
        if (!number)
            continue;
        const auto found = m_pending.constFind(*number);
        if (found == m_pending.constEnd())
            continue;
        // The value is used before erase, which invalidates the iterator. Erasing it leaves later
        // records with the same number as they are and lets the loop end once nothing is pending.
        m_sheet.setItemTextAt(index, found.value());
        m_pending.erase(found);
    }
    // What remains are numbers this layout has no record for; dropped here, they cannot turn up in
    // a later write.
    m_pending.clear();
}

QString SlipComposer::selectedSenderId() const
{
    if (!m_controls.selectedSenderId.isEmpty())
        return m_controls.selectedSenderId;
    return m_store.senders().firstId();
}

bool SlipComposer::composedWithoutRealSender() const
{
    // senderSelectItems blanks this slot when the sender is hidden, so an empty name alone does
    // not prove that a sender is missing; hence the test of senderHidden as well.
    const QString name = m_values.value(SlipValues::SenderName).trimmed();
    return !m_controls.senderHidden && (name.isEmpty() || SenderRecord::isSeedSender(name));
}

QStringList SlipComposer::slipsWithoutRealSender(const QStringList &recipientIds) const
{
    if (m_controls.senderHidden)
        return {};
    // The names by sender ID, read once; the details' senders in one query for a whole run.
    QHash<int, QString> names;
    for (const SenderRepository::ListRow &sender : m_store.senders().list())
        names.insert(sender.id.toInt(), sender.name.trimmed());
    const auto placeholder = [&names](const QString &senderId) {
        // A recipient without a sender in the details arrives here as an empty text and becomes
        // sender 1, by the same rule as in compose.
        const auto found = names.constFind(senderNumber(senderId));
        return found == names.constEnd() || found->isEmpty() || SenderRecord::isSeedSender(*found);
    };
    // As compose chooses: fixed items put every slip on the selected sender, otherwise each
    // recipient's details name theirs (none: sender 1).
    if (m_controls.fixing)
        return placeholder(selectedSenderId()) ? recipientIds : QStringList{};
    const QHash<QString, QString> detailsSender = m_store.recipients().detailsSenders(m_editionCode);
    QStringList without;
    for (const QString &id : recipientIds) {
        if (placeholder(detailsSender.value(id)))
            without.append(id);
    }
    return without;
}

QString SlipComposer::placeholderSenderQuestion(qsizetype slips)
{
    return u"送り主が「会社名1」などの仮の名前のまま、または登録されていない送り状が %1 枚あります。\n"
           u"このまま印刷しますか？\n\n"
           u"「いいえ」を選ぶと印刷しません。送り主を登録して選んでから、もう一度印刷してください。"_s.arg(
               slips);
}

void SlipComposer::compose(const QString &recipientId, Source source)
{
    m_values.clear();
    // A composition that threw half-way may have left gathered items behind; they must not mix
    // with this slip.
    m_pending.clear();
    QString senderId;
    if (source == Source::Recipient || m_controls.recipientPage) {
        const RecipientRecord recipient = m_store.recipients().forSlip(recipientId, m_editionCode);
        const QString &id = recipient.id;
        const QString name = recipient.name1 + recipient.name2;
        const QString &zip = recipient.stored.zipcode;
        const QString &area = recipient.area;
        const QString &city = recipient.city;
        const QString &location = recipient.location;
        const QString &building = recipient.building;
        const QString &tel = recipient.stored.tel;
        // append works by position, so the order and number of entries fix the slots: this list
        // fills 0 to 15, the lines after it 16 to 29, the empty loop 30 to 40 and the building 41.
        // That count relies on goods having five lines. An entry added or left out shifts the
        // slots after it.
        for (const QString &slot :
             {zip, area + city + location + building, tel, name, QString(), QString(), QString(), id, name,
              QString(), QString(), QString(), zip, area + city, location, tel})
            m_values.append(slot);

        senderId = recipientId.isEmpty() || m_controls.fixing
                       ? selectedSenderId()
                       : QString::number(senderNumber(recipient.senderId));
        m_values.append(recipient.stored.uriage); // kept when "0"
        for (const QString &line : recipient.goods)
            m_values.append(line);
        m_values.append(recipient.stored.arrivedate);
        m_values.append(recipient.timeBand);
        m_values.append(QString());
        for (const QString &number : {recipient.stored.daibiki, recipient.pieces, recipient.weight,
                                      recipient.charge, recipient.insured})
            m_values.append(blankWhenZero(number));
        for (int slot = 30; slot <= 40; ++slot)
            m_values.append(QString());
        m_values.append(building);
    } else {
        m_singleSlipProblem.clear();
        m_values.readFile(m_singleSlipPath, &m_singleSlipProblem);
        senderId = selectedSenderId();
    }

    const QString zip = m_values.value(SlipValues::RecipientZip);
    // The postcode is cut by position: "1234567" gives "123" and "4567", and a text of three
    // characters or fewer leaves the second part empty.
    const QString recipientBlock[6] = {zip.left(3),
                                       zip.mid(3, 4),
                                       m_values.value(SlipValues::RecipientAddress1),
                                       m_values.value(SlipValues::RecipientAddress2),
                                       m_values.value(SlipValues::RecipientAddress3),
                                       m_values.value(SlipValues::RecipientName)};
    for (int i = 0; i < 6; ++i)
        setItem(DataNumber::RecipientZip1 + i, recipientBlock[i]);

    const QString tel = m_values.value(SlipValues::RecipientTel);
    if (editionTraits(m_editionCode).telephoneInOneItem) {
        // The three parts go into the first item with nothing between them. The other two are set
        // empty, because an item that is not set keeps the text of the slip before.
        setItem(DataNumber::RecipientTel1, SplitDash(tel, 1) + SplitDash(tel, 2) + SplitDash(tel, 3));
        setItem(DataNumber::RecipientTel1 + 1, QString());
        setItem(DataNumber::RecipientTel3, QString());
    } else {
        for (int part = 1; part <= 3; ++part)
            setItem(DataNumber::RecipientTel1 - 1 + part, SplitDash(tel, part));
    }

    // Goods and amount have to be remembered before the sequence number overwrites Goods4;
    // otherwise an old number would come back when fixing is switched off.
    applyFixedAndRemembered();
    applySequenceGoodsAndAmount();
    senderSelectItems(senderId);

    const QString date = m_values.value(SlipValues::DeliveryDate);
    for (int part = 1; part <= 3; ++part)
        setItem(DataNumber::DeliveryYear - 1 + part, SplitDate(date, part));

    // The same six texts go to a second position, whose numbers lie SecondPosition higher. Its
    // telephone is split in three whatever telephoneInOneItem says.
    for (int i = 0; i < 6; ++i)
        setItem(DataNumber::SecondPosition + DataNumber::RecipientZip1 + i, recipientBlock[i]);
    for (int part = 1; part <= 3; ++part)
        setItem(DataNumber::RecipientTelSecond1 - 1 + part, SplitDash(tel, part));

    setItem(DataNumber::Parcels, m_values.value(SlipValues::Parcels));
    setItem(DataNumber::Insured, m_values.value(SlipValues::Insured));

    // The band items are emptied first, so the mark of the slip before goes away. setItem replaces
    // a value already gathered, so the circle set afterwards wins; a band that is not found leaves
    // them all empty.
    for (int item = DataNumber::FirstTimeBand; item <= DataNumber::LastTimeBand; ++item)
        setItem(item, QString());
    const int marked = timeBandItem(m_editionCode, m_values.value(SlipValues::TimeBand));
    if (marked != 0)
        setItem(marked, u"〇"_s);

    datePrintingItems();
    writePendingItems();
}

void SlipComposer::applyFixedAndRemembered()
{
    // While fixing, m_remembered is left alone and still holds the texts of the last composition
    // without it, ready for applyFixedItems to bring back.
    if (m_controls.fixing) {
        putGoodsAndAmount(m_controls.fixItems, m_controls.fixAmount);
        return;
    }
    for (int i = 0; i < 5; ++i)
        m_remembered.goods[size_t(i)] = m_values.value(SlipValues::Goods1 + i);
    m_remembered.amount = m_values.value(editionTraits(m_editionCode).amountSlot);
}

void SlipComposer::putGoodsAndAmount(const std::array<QString, 5> &goods, const QString &amount)
{
    for (int i = 0; i < 5; ++i)
        m_values.setValue(SlipValues::Goods1 + i, goods[size_t(i)]);
    m_values.setValue(editionTraits(m_editionCode).amountSlot, amount);
}

void SlipComposer::applySequenceGoodsAndAmount()
{
    // With the prefix "SEQ." and the number 12 the slot becomes "SEQ.12". Readers of SlipValues
    // therefore see the text as printed. The number itself is not advanced here.
    if (m_controls.sequenceOn)
        m_values.setValue(SlipValues::Goods4, m_controls.sequencePrefix + QString::number(m_sequenceNumber));
    for (int i = 0; i < 5; ++i)
        setItem(DataNumber::Goods1 + i, m_values.value(SlipValues::Goods1 + i));
    QString amount = m_values.value(editionTraits(m_editionCode).amountSlot);
    // The mark goes on a local copy only: the slot keeps the plain amount, so running this again
    // does not add a second mark.
    if (m_controls.yenMark)
        amount.prepend(u'\\');
    setItem(DataNumber::Amount, amount);
    setItem(DataNumber::AmountSecond, amount);
}

void SlipComposer::applyFixedItems()
{
    m_values.padToSlotCount();
    // Both branches overwrite Goods4, which also removes an old sequence text; the call below puts
    // the current number back if the sequence is on.
    if (m_controls.fixing)
        putGoodsAndAmount(m_controls.fixItems, m_controls.fixAmount);
    else
        putGoodsAndAmount(m_remembered.goods, m_remembered.amount);
    applySequenceGoodsAndAmount();
    writePendingItems();
}

// The controls keep their selectedSenderId, so the next compose chooses its sender anew and may
// replace this one.
void SlipComposer::selectSender(const QString &senderId)
{
    senderSelectItems(senderId);
    writePendingItems();
}

void SlipComposer::senderSelectItems(const QString &senderId)
{
    m_values.padToSlotCount();
    const SenderRecord sender = m_store.senders().forSlip(senderNumber(senderId));
    const bool hidden = m_controls.senderHidden;
    // A hidden sender is still looked up, but each text is replaced by an empty one, which clears
    // the slots and items of an earlier sender.
    auto field = [hidden](const QString &text) { return hidden ? QString() : text; };
    m_values.setValue(SlipValues::SenderName, field(sender.name));
    m_values.setValue(SlipValues::SenderZip, field(sender.stored.zipcode));
    m_values.setValue(SlipValues::SenderAddress, field(sender.area + sender.city + sender.location));
    m_values.setValue(SlipValues::SenderBuilding, field(sender.building));
    m_values.setValue(SlipValues::SenderTel, field(sender.stored.tel));
    for (int part = 0; part < 3; ++part)
        m_values.setValue(SlipValues::SenderAccount1 + part, field(sender.account[part]));

    const QString name = m_values.value(SlipValues::SenderName);
    setItem(DataNumber::SenderName, name);
    setItem(DataNumber::SenderNameSecond, name);
    for (int part = 0; part < 3; ++part) {
        const QString account = m_values.value(SlipValues::SenderAccount1 + part);
        setItem(DataNumber::SenderAccount1 + part, account);
        setItem(DataNumber::SenderAccountSecond1 + part, account);
    }
    const QString zip = m_values.value(SlipValues::SenderZip);
    setItem(DataNumber::SenderZip1, zip.left(3));
    setItem(DataNumber::SenderZip2, zip.mid(3, 4));
    setItem(DataNumber::SenderAddress, m_values.value(SlipValues::SenderAddress));
    setItem(DataNumber::SenderBuilding, m_values.value(SlipValues::SenderBuilding));
    const QString tel = m_values.value(SlipValues::SenderTel);
    for (int part = 1; part <= 3; ++part)
        setItem(DataNumber::SenderTel1 - 1 + part, SplitDash(tel, part));
}

void SlipComposer::applyDatePrinting()
{
    datePrintingItems();
    writePendingItems();
}

void SlipComposer::datePrintingItems()
{
    const QDate date = m_controls.printDate;
    // An invalid date counts as printing switched off, so old texts are emptied rather than kept.
    const bool off = m_controls.datePrintingOff || !date.isValid();
    setItem(DataNumber::PrintYear, off ? QString() : date.toString(u"yyyy"_s));
    setItem(DataNumber::PrintMonth, off ? QString() : date.toString(u"MM"_s));
    setItem(DataNumber::PrintDay, off ? QString() : date.toString(u"dd"_s));
}

void SlipComposer::applyDateItems()
{
    const QDate date = m_controls.printDate;
    const bool on = m_controls.printDateChecked && date.isValid();
    // Each record from index 1 on that has one of the three numbers is written, not only the first
    // as in writePendingItems, and without going through m_pending. A record without a number
    // equals none of them and is passed over.
    for (qsizetype index = 1; index < m_sheet.size(); ++index) {
        const std::optional<int> number = m_sheet.item(index).dataNumber();
        QString text;
        if (number == DataNumber::LayoutYear)
            text = m_controls.dateFormat == 1 ? japaneseEraYear(date) : date.toString(u"yyyy"_s);
        else if (number == DataNumber::LayoutMonth)
            text = date.toString(u"MM"_s);
        else if (number == DataNumber::LayoutDay)
            text = date.toString(u"dd"_s);
        else
            continue;
        // Only field 20 changes; the record keeps every other field, also those past the 22nd.
        m_sheet.setItemTextAt(index, on ? text : QString(), LayoutItem::ValueRecord::InPlace);
    }
}

void SlipComposer::clearValueItems()
{
    // Number 0 names no value: fixed lettering carries "0" in field 2, and clearing it would
    // erase the first such text of the form.
    for (int number = 1; number <= DataNumber::LastValueItem; ++number)
        setItem(number, QString());
    writePendingItems();
}

int SlipComposer::timeBandItem(EditionCode editionCode, const QString &band)
{
    // The position in the edition's list is the offset from the first band item: index 2 gives 63.
    const qsizetype index = WaveDash::indexIn(editionTraits(editionCode).markedTimeBands, band);
    return index < 0 ? 0 : DataNumber::FirstTimeBand + int(index);
}

QString SlipComposer::japaneseEraYear(const QDate &date)
{
    static const Era eras[] = {
        {QDate(2019, 5, 1), u"令和"},  {QDate(1989, 1, 8), u"平成"}, {QDate(1926, 12, 25), u"昭和"},
        {QDate(1912, 7, 30), u"大正"}, {QDate(1868, 1, 1), u"明治"},
    };
    if (!date.isValid())
        return QString();
    // The list runs from newest to oldest, so the first era that had begun by the date wins: 30
    // April 2019 gives 2019 - 1989 + 1 = 31, "平成31", and the next day gives "令和01". Dates before
    // 1868 match none and get the western year below.
    for (const Era &era : eras) {
        if (date >= era.start)
            return QString::fromUtf16(era.name) +
                   u"%1"_s.arg(date.year() - era.start.year() + 1, 2, 10, QChar(u'0'));
    }
    return date.toString(u"yyyy"_s);
}
