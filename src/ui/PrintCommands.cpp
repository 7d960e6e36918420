/*
 * Runs the window's print and page set-up commands on one QPrinter and one SlipComposer, both
 * shared through m_context. A print passes the printer dialog, gets its job title, and then goes
 * page by page through SlipPrintRun into a PrinterPageSink. The slip prints ask about placeholder
 * senders before that dialog and record history from callbacks inside the run. What happened to
 * paper and history is collected along the way and shown in a single message at the end.
 */
#include "ui/PrintCommands.h"

#include "settings/PrinterSettingsFile.h"
#include "slip/PrinterPageSink.h"
#include "slip/PrinterSetupApply.h"
#include "slip/SlipComposer.h"
#include "store/DataStore.h"
#include "store/DatabaseError.h"
#include "store/HistoryBatch.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/PrintSetupDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The longest a run keeps the history file's write lock before it commits what it has.
constexpr int kHistorySegmentMs = 1000;

} // namespace

PrintCommands::PrintCommands(const Context &context) : m_context(context) {}

// Changes the shared printer in place; false means the user declined, and callers must stop before
// they set a title or open a sink.
bool PrintCommands::askPrinter()
{
    if (m_context.choosePrinter) {
        if (!m_context.choosePrinter(m_context.printer))
            return false;
    } else if (!PrintSetupDialog::run(m_context.printer, PrintSetupDialog::Purpose::Print, m_context.owner,
                                      m_context.printNotes ? m_context.printNotes() : QStringList())) {
        return false;
    }
    // The copies box decides how many copies a slip gets; a continuous run prints each slip once.
    m_context.printer->setCopyCount(1);
    // The dialog may have switched printer or paper, so the geometry is measured again before the
    // caller starts to draw.
    if (m_context.printerChanged)
        m_context.printerChanged();
    saveSettingsIfMissing();
    return true;
}

// Writes the file only when none exists, so a printer picked for one run does not replace the
// stored set-up; pageSetup() is what rewrites it. A failed write is reported, but the print still
// goes on.
void PrintCommands::saveSettingsIfMissing()
{
    if (m_context.printerSettingsPath.isEmpty() || QFileInfo::exists(m_context.printerSettingsPath))
        return;
    QString error;
    if (!writePrinterSettings(m_context.printerSettingsPath, *m_context.printer, &error))
        showFailure(error);
}

// Writes one record directly through the repository, for the single slip. The values come from the
// caller, while the edition and the sending date are read from the composer at the moment of the
// call.
HistoryWriteResult PrintCommands::recordHistory(const SlipValues &values)
{
    const SlipControls &controls = m_context.composer->controls();
    return m_context.store->history().write(
        values.texts(), m_context.composer->editionCode(),
        HistoryWriter::sendingDate(controls.printDate, controls.datePrintingOff));
}

QString PrintCommands::jobTitle(EditionCode edition, const QString &what, int count)
{
    // The three texts go in with one arg() call, so a "%3" inside the description stays as it is
    // instead of being taken for a placeholder.
    return u"Ombaro XE2 (%1) %2 %3枚"_s.arg(QString::number(toInt(edition)), what, QString::number(count));
}

void PrintCommands::showFailure(const QString &text)
{
    QMessageBox::warning(m_context.owner, QGuiApplication::applicationDisplayName(), text);
}

bool PrintCommands::senderConfirmed(qsizetype slips)
{
    if (slips == 0)
        return true;
    if (m_context.confirmSender)
        return m_context.confirmSender(slips);
    QMessageBox question(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                         SlipComposer::placeholderSenderQuestion(slips), QMessageBox::Yes | QMessageBox::No,
                         m_context.owner);
    // Enter on the open box means No, and any result other than Yes stops the print.
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

void PrintCommands::printSlips()
{
    SlipComposer &composer = *m_context.composer;
    // The slip counts once however many copies are asked for. A refusal here ends the command
    // before the printer dialog opens.
    if (!senderConfirmed(composer.composedWithoutRealSender() ? 1 : 0) || !askPrinter())
        return;
    // A copy taken before the run, so the callback records these values whatever the composer
    // holds by then.
    const SlipValues values = composer.values();
    const bool record = !composer.controls().historyOff;
    const int copies = composer.controls().copies;
    m_context.printer->setDocName(jobTitle(composer.editionCode(), u"単票印刷"_s, copies));
    PrinterPageSink sink(*m_context.printer);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool printed = false;
    HistoryWriteResult written;
    // The callback writes the history while the run is still under way. If it is not called,
    // printed stays false and written keeps its defaults, which is why the code below tests
    // printed before it looks at written.
    const SlipPrintRun::Result result = SlipPrintRun::printSlips(composer, sink, m_context.draw, copies, [&] {
        printed = true;
        if (record)
            written = recordHistory(values);
    });
    QApplication::restoreOverrideCursor();
    // One message after the print, saying what happened to the paper and to the history.
    QStringList said;
    // failedIndex counts from 0, so index 2 is reported as the third sheet. Without a started job
    // no sheet can be named and the error stands alone.
    if (!result.ok) {
        said.append(result.jobStarted ? u"%1枚目の印刷に失敗しました。\n%2"_s.arg(
                                            QString::number(result.failedIndex + 1), result.error)
                                      : result.error);
    } else {
        said.append(result.pagesDone > 0 ? u"%1枚印刷しました。"_s.arg(result.pagesDone)
                                         : u"枚数が0のため印刷していません。"_s);
    }
    if (printed && record)
        said.append(written.written ? HistoryWriter::recordedMessage() : written.message);
    // A failure of either the paper or the history turns the whole message into a warning: a good
    // print with a failed record is still shown in a box, not in the status bar.
    if (!result.ok || (printed && record && !written.written))
        showFailure(said.join(u'\n'));
    else if (m_context.showStatus)
        m_context.showStatus(said.join(u' '));
    else
        InfoMessage(m_context.owner, u"確認"_s, said.join(u'\n'));
}

// False is returned only before the run begins (empty selection, sender refused, printer dialog
// declined), and nextSequence is then left untouched. Once the run has been started the result is
// true, even if it failed or was cancelled.
bool PrintCommands::printSelected(const QStringList &ids, const QString &recipientCaption,
                                  QString *nextSequence)
{
    if (ids.isEmpty()) {
        InfoMessage(m_context.owner, u"確認"_s, SlipPrintRun::emptySelectionMessage(recipientCaption));
        return false;
    }
    SlipComposer &composer = *m_context.composer;
    qsizetype withoutSender = 0;
    try {
        withoutSender = composer.slipsWithoutRealSender(ids).size();
    } catch (const DatabaseError &) {
        // The run reads the same files and says what is wrong with them.
    }
    if (!senderConfirmed(withoutSender) || !askPrinter())
        return false;
    const bool record = !composer.controls().historyOff;
    m_context.printer->setDocName(jobTitle(composer.editionCode(), u"連票印刷"_s, int(ids.size())));

    // No box may open while the progress box is up: a modal box beneath the window-modal
    // progress takes no input and the run never ends. What the run has to say is collected and
    // shown once, after the progress box is gone.
    auto progress = std::make_unique<QProgressDialog>(u"印刷しています…"_s, u"中止"_s, 0, int(ids.size()),
                                                      m_context.owner);
    progress->setObjectName(u"printProgress"_s);
    progress->setWindowTitle(QGuiApplication::applicationDisplayName());
    progress->setWindowModality(Qt::WindowModal);
    // By default the box resets and hides itself when its value reaches the maximum. With both
    // switched off it stays up until it is destroyed after the final commit.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->show();
    PrinterPageSink sink(*m_context.printer);
    // Each page is recorded as it reaches the printer, in transactions of at most a second: a
    // thousand rows take milliseconds, and other programs never wait long for the file. After a
    // database failure the run prints on without recording.
    std::unique_ptr<HistoryBatch> history;
    if (record) {
        const SlipControls &controls = composer.controls();
        history = std::make_unique<HistoryBatch>(
            *m_context.store, composer.editionCode(),
            HistoryWriter::sendingDate(controls.printDate, controls.datePrintingOff), kHistorySegmentMs);
    }
    QStringList historyProblems;
    bool historyStopped = false;
    int notRecorded = 0;
    const SlipPrintRun::Result result = SlipPrintRun::printSelected(
        composer, ids, sink, m_context.draw,
        [&](int, const SlipValues &values) {
            if (!history)
                return;
            // After a database failure each further slip is only counted, so the total in the
            // closing message stays right.
            if (historyStopped) {
                ++notRecorded;
                return;
            }
            const HistoryWriteResult written = history->write(values.texts());
            if (!written.written) {
                // The slip that failed is lost together with the rows write() reports as rolled
                // back: with rolledBack at 4, five slips are added.
                notRecorded += 1 + written.rolledBack;
                if (!historyProblems.contains(written.message))
                    historyProblems.append(written.message);
                // Other failures leave this false, so the next slip is tried again.
                historyStopped = written.databaseFailed;
            }
        },
        [&](int index, int) {
            progress->setValue(index);
            // The cancel button is read between slips; the box itself is modal, so nothing else
            // of the window can be reached meanwhile.
            QCoreApplication::processEvents();
            return !progress->wasCanceled();
        });
    QString historyError;
    if (history) {
        // Read before the commit, because these are the rows to count as lost if it fails.
        const int pending = history->pending();
        if (!history->commit(&historyError)) {
            notRecorded += pending;
            historyProblems.append(HistoryWriter::failedMessage() + u'\n' + historyError);
        }
    }
    progress.reset();

    // Handed back after a failed or cancelled run too, since the composer's number may have moved
    // on by then.
    if (nextSequence)
        *nextSequence = QString::number(composer.sequenceNumber());
    QStringList said;
    if (!result.ok) {
        // The failed slip is the one composed last: its name is still in the slip values.
        said.append(result.jobStarted ? SlipPrintRun::failureMessage(
                                            result, composer.values().value(SlipValues::RecipientName))
                                      : result.error);
    } else if (result.cancelled) {
        said.append(u"印刷を中止しました。印刷されたのは%1件中%2件です。"_s.arg(
            QString::number(ids.size()), QString::number(result.pagesDone)));
    }
    // With 10 pages done and 3 not recorded, the last line says 7 of 10 were recorded. The
    // problems come first, each distinct write message once.
    if (record && result.pagesDone > 0) {
        if (notRecorded == 0) {
            said.append(HistoryWriter::recordedMessage());
        } else {
            said.append(historyProblems.join(u'\n'));
            said.append(u"送付履歴に記録されたのは%1件中%2件です。"_s.arg(
                QString::number(result.pagesDone), QString::number(result.pagesDone - notRecorded)));
        }
    }
    // A complete run with history switched off has nothing to report and ends silently.
    if (said.isEmpty())
        return true;
    // A cancelled run whose pages were all recorded is not a failure and gets the plain
    // information box.
    if (!result.ok || notRecorded > 0)
        showFailure(said.join(u'\n'));
    else
        InfoMessage(m_context.owner, u"確認"_s, said.join(u'\n'));
    return true;
}

// Uses the same run as a single slip but with alignmentDraw, one copy and no recording callback.
// The sender question is skipped, and success shows no message.
void PrintCommands::printAlignmentPage()
{
    if (!askPrinter())
        return;
    m_context.printer->setDocName(jobTitle(m_context.composer->editionCode(), u"位置合わせテスト印刷"_s, 1));
    PrinterPageSink sink(*m_context.printer);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SlipPrintRun::Result result =
        SlipPrintRun::printSlips(*m_context.composer, sink, m_context.alignmentDraw, 1);
    QApplication::restoreOverrideCursor();
    if (!result.ok)
        showFailure(result.error);
}

// Loads the stored settings into the printer first, so the dialog opens with them. If they cannot
// be read, the error is shown and the dialog opens with what the printer holds.
void PrintCommands::pageSetup()
{
    QString error;
    if (!readPrinterSettings(m_context.printerSettingsPath, m_context.printer, &error))
        showFailure(error);
    if (m_context.choosePage) {
        if (!m_context.choosePage(m_context.printer))
            return;
    } else if (!PrintSetupDialog::run(m_context.printer, PrintSetupDialog::Purpose::Setup, m_context.owner)) {
        return;
    }
    // A failed write does not undo the choice: the printer keeps it, so the preview is still
    // refreshed below.
    if (!writePrinterSettings(m_context.printerSettingsPath, *m_context.printer, &error))
        showFailure(error);
    if (m_context.printerChanged)
        m_context.printerChanged();
}
