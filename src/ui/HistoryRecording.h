#pragma once

#include "base/Edition.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

// The window's side of HistoryWriter: records a slip and shows a refusal or the confirmation
// through InfoMessage, under "確認".
class HistoryRecording
{
public:
    // Records one printed slip; on a refusal shows the message. True when the row was written.
    static bool writeHistory(QWidget *owner, const QStringList &slipValues, EditionCode editionCode,
                             const QDate &sendingDate, const QString &membersDbPath);
    // The command "履歴を書き込む" (see HistoryWriter::recordShownSlip); on success shows
    // "送信記録を登録しました". True when the row was written.
    static bool recordShownSlip(QWidget *owner, const QStringList &slipValues, bool printSettingsPageShown,
                                EditionCode editionCode, const QDate &sendingDate,
                                const QString &membersDbPath);
};
