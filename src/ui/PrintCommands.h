#pragma once

#include "base/Edition.h"
#include "slip/SlipPrintRun.h"

#include <QString>
#include <QStringList>

#include <functional>

struct HistoryWriteResult;

class DataStore;
class QPrinter;
class QWidget;
class SlipComposer;

// The window's print commands: "単票印刷", "連票印刷", "位置合わせテスト印刷" and "用紙設定". They ask for
// the printer, keep the printer-settings file, run the print through SlipPrintRun on the window's printer,
// record the history and tell the user what happened. The window connects its actions here.
class PrintCommands
{
public:
    struct Context
    {
        QWidget *owner = nullptr;
        QPrinter *printer = nullptr;        // the window's current printer, kept for the whole run
        SlipComposer *composer = nullptr;   // its controls() mirror the window's boxes
        SlipPrintRun::Drawer draw;          // the preview's render pass
        SlipPrintRun::Drawer alignmentDraw; // the alignment test page
        QString printerSettingsPath;        // WorkFolder/conf/<program>.prt
        const DataStore *store = nullptr;
        // Measures the printer again, resizes the preview and redraws it.
        std::function<void()> printerChanged;
        // The printer and page dialogs; empty: PrintSetupDialog for both. True when the user
        // accepted.
        std::function<bool(QPrinter *)> choosePrinter;
        std::function<bool(QPrinter *)> choosePage;
        // Answers the question about slips without a real sender (their count); empty: the
        // question box.
        std::function<bool(qsizetype)> confirmSender;
        // What the print dialog says before printing (a stored paper that is not the form's,
        // values too long for their boxes); empty: nothing.
        std::function<QStringList()> printNotes;
        // Shows what a print that went well did, in the status bar; empty: in a message box.
        std::function<void(const QString &)> showStatus;
    };

    // The title of a print job, as a shared queue lists it: the edition and what is printed.
    static QString jobTitle(EditionCode edition, const QString &what, int count);

    explicit PrintCommands(const Context &context);

    // Replaces the printer and page dialogs (scripts and tests answer them), and the question
    // about slips without a real sender (by default: print them).
    void setDialogs(
        std::function<bool(QPrinter *)> choosePrinter, std::function<bool(QPrinter *)> choosePage,
        std::function<bool(qsizetype)> confirmSender = [](qsizetype) { return true; })
    {
        m_context.choosePrinter = std::move(choosePrinter);
        m_context.choosePage = std::move(choosePage);
        m_context.confirmSender = std::move(confirmSender);
    }

    // Both print commands first ask whether to print slips whose sender is still a placeholder
    // of a new book or missing; "いいえ" (the default) prints nothing.
    // "単票印刷": the slip shown, in the copies of the copies box; one history record.
    void printSlips();
    // "連票印刷" over the print selection in its order. recipientCaption is the recipient
    // panel's caption (for the empty-selection message). Returns true when a run happened;
    // nextSequence then holds the new text of the sequence start box.
    bool printSelected(const QStringList &ids, const QString &recipientCaption, QString *nextSequence);
    // "位置合わせテスト印刷": the printer dialog, then one page of the slip shown (samples where
    // it is empty) with a millimetre ruler and crosshairs, calibrated like every print. No
    // history is written.
    void printAlignmentPage();
    // "用紙設定": the stored printer settings, the print set-up dialog (printer, paper,
    // orientation, source), and the file rewritten when it is accepted.
    void pageSetup();

private:
    bool askPrinter();
    // Asks once before a run that has slips without a real sender (none: true at once).
    bool senderConfirmed(qsizetype slips);
    void saveSettingsIfMissing();
    HistoryWriteResult recordHistory(const SlipValues &values);
    void showFailure(const QString &text);

    Context m_context;
};
