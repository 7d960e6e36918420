/*
 * Passes the shown slip to HistoryWriter and reports the result in one message box, with the fixed
 * success text when the row was written and the writer's own message otherwise.
 */
#include "ui/HistoryRecording.h"

#include "store/HistoryWriter.h"
#include "ui/common/Messages.h"

using namespace Qt::StringLiterals;

bool HistoryRecording::recordShownSlip(QWidget *owner, const QStringList &slipValues,
                                       bool printSettingsPageShown, EditionCode editionCode,
                                       const QDate &sendingDate, const DataStore &store)
{
    const HistoryWriteResult result =
        HistoryWriter::recordShownSlip(slipValues, printSettingsPageShown, editionCode, sendingDate, store);
    InfoMessage(owner, u"確認"_s, result.written ? HistoryWriter::recordedMessage() : result.message);
    return result.written;
}
