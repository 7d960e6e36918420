#pragma once

#include "base/Edition.h"

#include <QDate>
#include <QString>
#include <QStringList>

class DataStore;
class QWidget;

// The window's side of HistoryWriter for "履歴を書き込む": records the shown slip and says what
// happened through InfoMessage, under "確認". (Printed slips are recorded by PrintCommands, which
// says it once after the print.)
class HistoryRecording
{
public:
    // The command "履歴を書き込む" (see HistoryWriter::recordShownSlip); on success shows
    // "送信記録を登録しました". True when the row was written.
    static bool recordShownSlip(QWidget *owner, const QStringList &slipValues, bool printSettingsPageShown,
                                EditionCode editionCode, const QDate &sendingDate, const DataStore &store);
};
