#pragma once

#include "base/Edition.h"

#include <QDate>
#include <QString>
#include <QStringList>

class DataStore;
class Database;

// The outcome of recording a slip: written, or refused with the text to show under "確認".
struct HistoryWriteResult
{
    bool written = false;
    QString message;             // empty when written
    bool databaseFailed = false; // refused by the database
    qint64 recordId = 0;         // the new history record's ID when written
    int rolledBack = 0;          // earlier rows of the same transaction lost with this failure
};

// The rows of the sending history (table sender of the members database) that printed slips
// become; HistoryRepository::write and HistoryBatch store them.
// Plain code without widgets: printing, the command line and the window share it; the window
// says what happened through PrintCommands and HistoryRecording.
class HistoryWriter
{
public:
    // The sending date of a record: today when date printing is switched off, otherwise the
    // print date the user chose.
    static QDate sendingDate(const QDate &printDate, bool datePrintingOff,
                             const QDate &today = QDate::currentDate());

    // One length rule of the history record editor: empty when value fits (a value exactly at
    // the limit fits), otherwise message + "\n" + value.
    static QString tooLong(const QString &value, int limit, const QString &message);

    // The command "履歴を書き込む": records the slip shown without printing it. When the print
    // settings page is shown the slip belongs to no recipient, so the record carries no
    // recipient id. The caller's slip values are left as they are.
    static HistoryWriteResult recordShownSlip(QStringList slipValues, bool printSettingsPageShown,
                                              EditionCode editionCode, const QDate &sendingDate,
                                              const DataStore &store);

    // Inserts the row into an open members database (inside the caller's transaction, if any)
    // and returns its ID. The lengths are the caller's to check. Throws DatabaseError.
    static qint64 insert(Database &db, const QStringList &slipValues, EditionCode editionCode,
                         const QDate &sendingDate);

    static QString recordedMessage() { return QStringLiteral("送信記録を登録しました"); }
    static QString failedMessage() { return QStringLiteral("送信記録の登録に失敗しました"); }
};
