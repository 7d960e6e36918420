#pragma once

#include "base/Edition.h"
#include "slip/SlipValues.h"
#include "store/HistoryRecord.h"
#include "store/RecipientRecord.h"

#include <QString>
#include <QStringList>

class DataStore;

// Turning a sending-history record back into a slip ("履歴から印刷") or into an address-book
// entry ("履歴からご依頼人登録"). Plain code: the window reads the record, calls these and shows
// the editors.
class HistoryReuse
{
public:
    // The single slip of a history record: starts from empty slots, so nothing of the previous
    // slip (weight, charge, delivery date, time band) is printed with it. The amount goes to
    // the edition's amount slot from the column the edition records it in.
    static SlipValues reprintSlip(const HistoryRecord &record, EditionCode edition);

    // How the recipient editor opens for a record.
    struct Entry
    {
        QString mode;        // "修正" for an entry that still exists, otherwise "追加"
        QString recipientId; // that entry's ID, or empty
        RecipientRecord fields;
    };
    // The editor's fields from a record. With the existing entry (mode "修正") its notes and
    // fifth goods line are kept: the history has neither, and saving must not lose them. The
    // history keeps the two name lines joined as the slip printed them: when they are the
    // existing entry's two lines, those lines are kept; any other name goes to line 1.
    static RecipientRecord entryFields(const HistoryRecord &record, const RecipientRecord *existing);
    // Looks up the record's recipient in the address book and builds the entry from it.
    // Database errors throw DatabaseError.
    static Entry entry(const HistoryRecord &record, const DataStore &store, EditionCode edition);

    // What saving edited over stored would change, one line per field in the editor's order:
    // "<caption>: <stored> → <edited>" (an empty value shown as "(空欄)"). The sender is not
    // compared. Empty when nothing changes.
    static QStringList changes(const RecipientRecord &stored, const RecipientRecord &edited);
    // The question asked before an entry opened from the history overwrites the stored one.
    static QString updateQuestion(const RecipientRecord &stored);

    // The position of the first sender whose name, trimmed, equals the given one, trimmed; -1.
    static int senderPosition(const QStringList &senderNames, const QString &name);
    // "<sender caption>[<name>]が見つかりません。"
    static QString senderMissingMessage(const QString &senderCaption, const QString &name);

    static QString changeMode() { return QStringLiteral("修正"); }
    static QString addMode() { return QStringLiteral("追加"); }
    static QString historyMarker() { return QStringLiteral("rireki"); }
};
