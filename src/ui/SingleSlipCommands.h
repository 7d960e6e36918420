#pragma once

#include "slip/SlipControls.h"

#include <QObject>

#include <functional>

class AppEnvironment;
class EditorCommands;
class MainWindowForm;
class RecipientLists;
class SlipComposer;
class SlipEditDialog;
class QWidget;

// The main window's commands on the single slip: the direct slip editor (outside the recipient
// page), the paste of a marketplace order mail, and the two history commands that reprint a
// record or turn it into an address-book entry. Owns the direct slip editor, created once.
class SingleSlipCommands : public QObject
{
    Q_OBJECT

public:
    struct Context
    {
        QWidget *window = nullptr;
        MainWindowForm *form = nullptr;
        SlipComposer *composer = nullptr;
        const AppEnvironment *env = nullptr;
        RecipientLists *lists = nullptr;
        EditorCommands *editors = nullptr; // the guide, the text list and the recipient editor
        std::function<SlipControls()> slipControls;
        std::function<void()> redrawPreview;
        // Shows the print-settings page and the preview; the page refresh composes
        // the single slip.
        std::function<void()> showSettingsPage;
        // The option "郵便番号からの変換時": 0 with the prefecture, 1 without.
        std::function<int()> zipConversion;
        // The caption of the window's sender group (the edition's sender word).
        std::function<QString()> senderCaption;
    };

    explicit SingleSlipCommands(const Context &context);

    SlipEditDialog *slipEditor() const { return m_editor; }

    // Start-up: the editor's fields from the slip values as they stand.
    void loadEditor();
    // "選択中のお届け先を送り状編集" outside the recipient page.
    void editSingleSlip();
    // "クリップボード(楽天形式)から貼り付け" with a given text (the command passes the
    // clipboard's), then the editor for review.
    void pasteMarketplaceMail(const QString &text);
    void pasteFromClipboard();
    // The paste without the editor: the single slip is filled, saved, composed and redrawn on
    // the print-settings page. False (after a message) when the text is no usable mail.
    bool pasteIntoSingleSlip(const QString &text);
    // "履歴から印刷" and "履歴からご依頼人登録" on a history record (the grid's selected one);
    // nothing happens for an empty ID or a record that is gone.
    void printFromHistory(const QString &recordId);
    void historyToRecipient(const QString &recordId);
    // The reprint without the editor: the record becomes the single slip, saved and shown on
    // the print-settings page with its sender selected. False when there is no such record.
    bool reprintIntoSingleSlip(const QString &recordId);

private:
    void recompose();
    QStringList senderNames() const;
    void selectSenderRow(int row);

    Context m_context;
    SlipEditDialog *m_editor = nullptr;
};
