#pragma once

#include "slip/SlipControls.h"

#include <QObject>

#include <functional>

class AppFolders;
class ItemEditDialog;
class MainCommands;
class MainWindowForm;
class PostalCodeGuide;
class RecipientDialog;
class RecipientLists;
class QLabel;
class QWidget;
class SenderDialog;
class TextListDialog;

// The main window's commands that open the record editors: new and changed recipients (also a
// double click and a click on the preview of the recipient page), the senders' buttons, the
// item exchange, the text list and the postal-code guide on their own, and the fixed-item labels
// that pick a text. Owns those dialogs, created once and reused; other commands reuse the text
// list and the guide through it.
class EditorCommands : public QObject
{
    Q_OBJECT

public:
    struct Context
    {
        QWidget *window = nullptr;
        MainWindowForm *form = nullptr;
        MainCommands *commands = nullptr;
        RecipientLists *lists = nullptr;
        const AppFolders *folders = nullptr;
        std::function<SlipControls()> slipControls;
        std::function<void()> redrawPreview;
        // Shows the recipient page (refreshing it when it is up already).
        std::function<void()> showRecipientPage;
        std::function<bool()> recipientPageShown;
        std::function<void()> applyFixedItems;
        // The recipient word and the sender word as the edition names them.
        std::function<QString()> recipientWord;
    };

    explicit EditorCommands(const Context &context);

    TextListDialog *textList() const { return m_textList; }
    PostalCodeGuide *guide() const { return m_guide; }
    RecipientDialog *recipientDialog() const { return m_recipient; }
    SenderDialog *senderDialog() const { return m_sender; }
    ItemEditDialog *itemDialog() const { return m_items; }

    void newRecipient();
    void changeRecipient();
    // The preview's edit command on the recipient page.
    void editSelectedRecipient();
    void itemExchange();
    void newSender();
    void editSender();
    // A fixed-item label: picks a text into the fixed item of that number (1 to 5).
    void pickFixedItem(int number);
    // The first-start hints: how to fill an empty address book, a reminder while the selected
    // sender is still one the program was installed with, and the status line's next step until
    // a sender of the user's own and a recipient exist.
    void updateHints();

private:
    void connectCommands();
    // Runs the recipient editor; true when it saved or deleted.
    bool runRecipientDialog(const QString &mode, const QString &recipientId);
    void afterSenderEditor(int rememberedRow, bool lastRowRule);
    // The heading of the text list: the caption of the window's text-list command.
    QString textListCaption() const;

    Context m_context;
    MainWindowForm &m_form;
    TextListDialog *m_textList;
    PostalCodeGuide *m_guide;
    RecipientDialog *m_recipient;
    SenderDialog *m_sender;
    ItemEditDialog *m_items;
    QLabel *m_nextStep; // in the window's status line
};
