#pragma once

#include "app/PrintSelection.h"
#include "slip/SlipComposer.h"
#include "slip/SlipControls.h"

#include <QObject>

#include <functional>

class AppEnvironment;
class MainCommands;
class MainWindowForm;
class RecordListModel;
class SlipComposer;
class SenderSearchDialog;
class QWidget;

// The main window's two lists: the recipients (recipientList, with their check boxes feeding the
// print selection) and the senders (senderList). Reads them from the address book, keeps the
// selected rows, composes the slip of the row chosen and runs the list commands. The window owns
// it and asks it to reread when its pages change; destroyed before the window's composer, it
// takes its connections along, so nothing composes while the window takes its widgets down.
class RecipientLists : public QObject
{
    Q_OBJECT

public:
    struct Context
    {
        QWidget *window = nullptr;        // parent of the messages and the models
        MainWindowForm *form = nullptr;   // recipientList, senderList and their filter controls
        MainCommands *commands = nullptr; // popup menu and the recipient edit command
        SlipComposer *composer = nullptr;
        const AppEnvironment *env = nullptr;
        // The controls composition reads, as they stand.
        std::function<SlipControls()> slipControls;
        std::function<void()> redrawPreview;
        // A slip the user asked for (a click in a list) was composed: bring the preview page
        // up, whatever the right side showed, and redraw it.
        std::function<void()> showComposedSlip;
        // Brings the recipient page up (refreshing it when it is up already).
        std::function<void()> showRecipientPage;
    };

    explicit RecipientLists(const Context &context);

    RecordListModel *recipientModel() const { return m_recipients; }
    RecordListModel *senderModel() const { return m_senders; }
    const PrintSelection &printSelection() const { return m_selection; }
    // The sequence number the next composition prints.
    qint64 sequenceNumber() const { return m_sequenceNumber; }
    int recipientSortState() const;
    int senderSortState() const;

    void readRecipients();
    void readSenders();
    void syncCheckMarks();
    // Composes the selected recipient's slip (none selected: the page shown decides); with
    // Source::Recipient the recipient's whatever page is shown.
    void composeSelectedRecipient(SlipComposer::Source source = SlipComposer::Source::ActivePage);
    void selectSender(int senderId);
    // The recipient page's refresh: reads the list again and keeps the selected row (the first
    // one when none was selected or the list was empty).
    void reloadRecipients();
    void selectAll();
    void selectCancel();
    void deleteChecked();
    // A recipient deleted elsewhere leaves the print selection.
    void forgetRecipient(const QString &id) { m_selection.remove(id); }
    // After a restore: the selection names recipients of the data that was replaced.
    void clearPrintSelection() { m_selection.clear(); }
    void senderFilter();
    // Selects a recipient row (-1: none) without composing twice.
    void selectRecipientRow(int row);
    int selectedRecipientRow() const;
    int selectedSenderRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectLists();

    Context m_context;
    MainWindowForm &m_form;
    RecordListModel *m_recipients = nullptr;
    RecordListModel *m_senders = nullptr;
    SenderSearchDialog *m_senderSearch = nullptr;
    PrintSelection m_selection;
    qint64 m_sequenceNumber = 1;
    bool m_refreshing = false;
};
