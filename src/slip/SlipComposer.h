#pragma once

#include "base/Edition.h"
#include "slip/SlipControls.h"
#include "slip/SlipValues.h"
#include "store/DataStore.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <array>
#include <memory>

class AppFolders;
class StyleSheet;

// Composes the current slip: fills SlipValues from a recipient (address book, slip details and
// sender) or from the single-slip file, applies the fixed items, the sequence number and the yen
// mark, and writes every value into the layout item that carries its data number. It never
// draws; callers refresh the preview.
class SlipComposer
{
public:
    // Which data compose composes from: the page shown decides (recipient list: recipient
    // mode, otherwise the single-slip file), or recipient mode whatever is shown (continuous run).
    enum class Source { ActivePage, Recipient };

    // Goods lines 1 to 5 and the amount of the last composition made while fixing was off.
    struct RememberedItems
    {
        std::array<QString, 5> goods;
        QString amount;
    };

    SlipComposer(EditionCode editionCode, const DataStore &store, const QString &singleSlipPath,
                 StyleSheet &sheet);
    SlipComposer(const AppFolders &env, StyleSheet &sheet);
    ~SlipComposer();

    EditionCode editionCode() const { return m_editionCode; }
    // The store compositions read from; its KeptOpen guard (DatabasesKeptOpen) shares the open
    // files with whatever else is given this very store.
    const DataStore &store() const { return m_store; }
    StyleSheet &styleSheet() { return m_sheet; }
    QString singleSlipPath() const { return m_singleSlipPath; }
    // Why the last compose of the single slip could not read its file (in Japanese, naming the
    // file; the slip was composed from empty values); empty when it could.
    QString singleSlipProblem() const { return m_singleSlipProblem; }

    SlipControls &controls() { return m_controls; }
    const SlipControls &controls() const { return m_controls; }
    void setControls(const SlipControls &controls) { m_controls = controls; }

    SlipValues &values() { return m_values; }
    const SlipValues &values() const { return m_values; }

    // The number printed after the sequence prefix.
    qint64 sequenceNumber() const { return m_sequenceNumber; }
    void setSequenceNumber(qint64 number) { m_sequenceNumber = number; }

    const RememberedItems &rememberedItems() const { return m_remembered; }

    // Composes the slip of a recipient id (empty: none). Database errors propagate as
    // DatabaseError; SlipValues then holds what was composed so far.
    void compose(const QString &recipientId, Source source = Source::ActivePage);
    // Puts a sender on the slip: slots 32 to 36 and 38 to 40 and their data items. An id below
    // 1, empty or not a number means sender 1; an id without a row gives empty values.
    void selectSender(const QString &senderId);
    // Fixed items on: slots 17 to 21 and the amount take the fixed texts; off: they take back
    // RememberedItems. Then the sequence, the goods items and the amount items follow as in
    // compose.
    void applyFixedItems();
    // Data numbers 121 to 123: the print date, or empty while date printing is off.
    void applyDatePrinting();
    // The layout-generation date items 28, 29 and 30, from the picker's date when it is checked.
    void applyDateItems();
    // Empties data numbers 1 to 120, so that values saved with a layout never show. Fixed
    // lettering (field 2 "0") keeps its text.
    void clearValueItems();

    // Keeps both database files open until the guard goes away: a run that composes many slips
    // would otherwise spend most of its time opening them and reading their schema again.
    class DatabasesKeptOpen
    {
    public:
        explicit DatabasesKeptOpen(SlipComposer &composer) : m_kept(composer.m_store) {}

    private:
        DataStore::KeptOpen m_kept;
    };

    // The sender id composition uses when nothing else names one: the selected sender row, or
    // the first sender of the table.
    QString selectedSenderId() const;

    // The recipients among recipientIds whose slips would print a placeholder sender of a new
    // book ("会社名1"...) or none at all (the sender named is not in the list, or its name is
    // blank). Empty while the sender is not printed at all. Database errors throw.
    QStringList slipsWithoutRealSender(const QStringList &recipientIds) const;
    // The same for the slip composed last.
    bool composedWithoutRealSender() const;
    // The question asked once before such a run.
    static QString placeholderSenderQuestion(qsizetype slips);

    // The data number (61 to 67) that marks a time band in an edition, or 0.
    static int timeBandItem(EditionCode editionCode, const QString &band);
    // The Japanese era name with the two-digit year within the era ("令和07").
    static QString japaneseEraYear(const QDate &date);

private:
    // Values are gathered per composition and written into the layout in one walk over it.
    void setItem(int number, const QString &text) { m_pending.insert(number, text); }
    void writePendingItems();
    void senderSelectItems(const QString &senderId);
    void datePrintingItems();
    void applyFixedAndRemembered();
    // Goods lines 1 to 5 and the edition's amount slot.
    void putGoodsAndAmount(const std::array<QString, 5> &goods, const QString &amount);
    void applySequenceGoodsAndAmount();

    EditionCode m_editionCode;
    DataStore m_store;
    QString m_singleSlipPath;
    QString m_singleSlipProblem;
    StyleSheet &m_sheet;
    SlipControls m_controls;
    SlipValues m_values;
    RememberedItems m_remembered;
    qint64 m_sequenceNumber = 1;
    QHash<int, QString> m_pending; // data number, value
};
