/*
 * Makes a pasted order mail or a history record into the single slip, or hands a history record to
 * the recipient dialog as an entry. Both slip paths end with the same values in the composer and
 * in the file at singleSlipPath(), then show the print-settings page; they return false when the
 * text or record cannot be used or the file cannot be written. The commands that call them open
 * the slip editor only after true.
 */
#include "ui/SingleSlipCommands.h"

#include "app/AppEnvironment.h"
#include "app/RecordListModel.h"
#include "exchange/HistoryReuse.h"
#include "exchange/MarketplaceMail.h"
#include "slip/SlipComposer.h"
#include "store/HistoryRecord.h"
#include "store/HistoryRepository.h"
#include "ui/EditorCommands.h"
#include "ui/MainWindowForm.h"
#include "ui/RecipientLists.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/RecipientDialog.h"
#include "ui/dialogs/SlipEditDialog.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kSaveFailed = u"送り状を保存できませんでした。\n"_s;

} // namespace

// The window is the parent of this object and of the editor. The guide and the text list are
// fetched from context.editors here, so that object must exist beforehand.
SingleSlipCommands::SingleSlipCommands(const Context &context) : QObject(context.window), m_context(context)
{
    const AppEnvironment &env = *context.env;
    SlipEditDialog::Context editor;
    editor.edition = env.editionCode();
    editor.postalDirectory = env.store().postalDirectory();
    editor.bannerPath =
        QDir(env.programFolder()).filePath(u"images/"_s + Edition::info(env.editionCode()).bannerFile);
    editor.guide = context.editors->guide();
    editor.textList = context.editors->textList();
    // The option is asked at each call, not copied, so a change to it applies without a new
    // editor.
    editor.withPrefecture = [this] { return m_context.zipConversion() == 0; };
    editor.recompose = [this] { recompose(); };
    editor.redrawPreview = context.redrawPreview;
    m_editor = new SlipEditDialog(editor, context.window);
}

void SingleSlipCommands::loadEditor()
{
    m_editor->loadFields(m_context.composer->values());
}

void SingleSlipCommands::recompose()
{
    SlipComposer &composer = *m_context.composer;
    // The controls are taken again each time, so changes on the form since the last composition
    // count.
    composer.setControls(m_context.slipControls());
    composer.compose(QString());
}

void SingleSlipCommands::editSingleSlip()
{
    SlipComposer &composer = *m_context.composer;
    m_editor->openSlip(composer.values(), composer.singleSlipPath());
    // No result of openSlip() is looked at: the preview is redrawn in any case.
    m_context.redrawPreview();
}

void SingleSlipCommands::pasteFromClipboard()
{
    pasteMarketplaceMail(QGuiApplication::clipboard()->text());
}

void SingleSlipCommands::pasteMarketplaceMail(const QString &text)
{
    if (!pasteIntoSingleSlip(text))
        return;
    editSingleSlip();
}

bool SingleSlipCommands::pasteIntoSingleSlip(const QString &text)
{
    const MarketplaceMail mail = MarketplaceMail::read(text, m_context.zipConversion() == 0);
    // Each refusal returns before the page, the editor or the slip is touched, so an unusable text
    // leaves the current slip as it was.
    switch (mail.status) {
    case MarketplaceMail::Status::NotMarketplaceMail:
        InfoMessage(m_context.window, kConfirm, MarketplaceMail::notMarketplaceMessage());
        return false;
    case MarketplaceMail::Status::EndsEarly:
    case MarketplaceMail::Status::TooLong:
        InfoMessage(m_context.window, kConfirm, mail.refusalMessage());
        return false;
    case MarketplaceMail::Status::Read:
        break;
    }
    // The pasted slip is the single slip: the print-settings page shows and prints it.
    m_context.showSettingsPage();
    SlipComposer &composer = *m_context.composer;
    // A clean slip: the fields the mail does not give are emptied.
    SlipEditFields fields;
    fields.takeMail(mail);
    // The editor serves as the converter: the mail's fields go into it here, and storeFields()
    // below writes them to the composer's slots. The reset has to come between, or it would wipe
    // what was stored.
    m_editor->setFields(fields);
    // Every slot the editor has no field for (weight, charge, the old recipient's whole texts)
    // is emptied too.
    composer.values().reset();
    m_editor->storeFields(composer.values());
    QString problem;
    if (!composer.values().writeFile(composer.singleSlipPath(), &problem)) {
        InfoMessage(m_context.window, kConfirm, kSaveFailed + problem);
        return false;
    }
    // The page was brought up before the mail's values were in the composer, so the slip is
    // composed again and redrawn.
    recompose();
    m_context.redrawPreview();
    return true;
}

QStringList SingleSlipCommands::senderNames() const
{
    QStringList names;
    // Adds one name for each row, an empty one if the cell is missing, so a position in this list
    // is also a row of the sender model. Column 0 is the ID and column 1 the name.
    for (const RecordListModel::Row &row : m_context.lists->senderModel()->rows())
        names.append(row.cells.value(1));
    return names;
}

void SingleSlipCommands::selectSenderRow(int row)
{
    QTableView *list = m_context.form->senderList;
    const QModelIndex index = m_context.lists->senderModel()->index(row, 0);
    // Selecting by code sends no clicked signal, so the sender list's click handler does not
    // compose here.
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}

void SingleSlipCommands::printFromHistory(const QString &recordId)
{
    if (reprintIntoSingleSlip(recordId))
        editSingleSlip();
}

bool SingleSlipCommands::reprintIntoSingleSlip(const QString &recordId)
{
    if (recordId.isEmpty())
        return false;
    const AppEnvironment &env = *m_context.env;
    HistoryRecord record;
    if (!env.store().history().load(record, recordId, env.editionCode()))
        return false;
    SlipComposer &composer = *m_context.composer;
    SlipValues slip = HistoryReuse::reprintSlip(record, env.editionCode());
    QString problem;
    // The file is written before the composer takes the values, so a failed write leaves the
    // composer's slip unchanged.
    if (!slip.writeFile(composer.singleSlipPath(), &problem)) {
        InfoMessage(m_context.window, kConfirm, kSaveFailed + problem);
        return false;
    }
    composer.values() = slip;
    // The record's sender when it is still there; otherwise the user is told which one is
    // missing before a slip with the selected sender is shown.
    const QString senderName = slip.value(SlipSlots::SenderName);
    // Position 0 is a valid match, the first row; a negative one means the sender is not in the
    // list. A record with a blank sender name brings no message.
    const int senderRow = HistoryReuse::senderPosition(senderNames(), senderName);
    if (senderRow >= 0)
        selectSenderRow(senderRow);
    else if (!senderName.trimmed().isEmpty())
        InfoMessage(m_context.window, kConfirm,
                    HistoryReuse::senderMissingMessage(m_context.senderCaption(), senderName));
    // Comes last because the page's refresh composes the slip, which needs the new values and the
    // sender row in place. That is why no recompose() follows, unlike after a paste.
    m_context.showSettingsPage();
    return true;
}

void SingleSlipCommands::historyToRecipient(const QString &recordId)
{
    if (recordId.isEmpty())
        return;
    const AppEnvironment &env = *m_context.env;
    HistoryRecord record;
    if (!env.store().history().load(record, recordId, env.editionCode()))
        return;
    HistoryReuse::Entry entry = HistoryReuse::entry(record, env.store(), env.editionCode());
    RecipientDialog *dialog = m_context.editors->recipientDialog();
    dialog->setHandOver(entry.mode, entry.recipientId, HistoryReuse::historyMarker());
    const QList<RecordListModel::Row> &senders = m_context.lists->senderModel()->rows();
    dialog->setSenderRows(senders);
    // The names and the rows come from the same model, so the position found among the names also
    // picks the sender's ID. For senders A, B and C, a record of B gives 1 and the ID of row 1;
    // without a match the ID is left empty.
    const int senderRow = HistoryReuse::senderPosition(senderNames(), record.snamae);
    entry.fields.senderId = senderRow >= 0 ? senders.at(senderRow).id : QString();
    dialog->setFields(entry.fields);
    // The message comes before the dialog opens, so the user knows that the sender has to be
    // chosen there.
    if (senderRow < 0)
        InfoMessage(m_context.window, kConfirm,
                    HistoryReuse::senderMissingMessage(m_context.senderCaption(), record.snamae));
    dialog->exec();
}
