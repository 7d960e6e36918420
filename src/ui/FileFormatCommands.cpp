/*
 * Turns the id of a file format into a dialog, an export or an import. run looks the id up in the
 * registry and branches: orders go to importOrders, an exporter of both history and recipients to
 * exportCarrier, and other exporters and importers are run on the spot. The constructor fills in
 * missing file choosers, so the rest calls them without a test. Refusals, errors and results end
 * in showMessage, and the window hears of new history rows through the context's callbacks.
 */
#include "ui/FileFormatCommands.h"

#include "app/AppEnvironment.h"
#include "app/OutputTarget.h"
#include "app/formats/FormatRegistry.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/OrderImportDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kOrdersId = u"orders"_s;
const QString kTooManyFiles =
    u"一度に取り込める注文ファイルは2つまでです(Yahoo!ショッピングの注文と商品)。"_s;
const QString kExported = u"%1 件を書き出しました。\n%2"_s;
// A details list longer than this is cut, naming how many more.
constexpr int kDetailLines = 15;

} // namespace

FileFormatCommands::FileFormatCommands(const Context &context) : m_context(context)
{
    // The lambdas capture owner and env by value and not this, so they stay valid when the object
    // is copied. The work folder is asked for at each opening.
    if (!m_context.chooseOpenFiles) {
        m_context.chooseOpenFiles = [owner = m_context.owner, env = m_context.env](const QString &caption,
                                                                                   const QString &filter) {
            return QFileDialog::getOpenFileNames(owner, caption, env->workFolder(), filter);
        };
    }
    if (!m_context.chooseSaveFile) {
        m_context.chooseSaveFile = [owner = m_context.owner, env = m_context.env](const QString &caption,
                                                                                  const QString &filter) {
            return QFileDialog::getSaveFileName(owner, caption, env->workFolder(), filter);
        };
    }
}

void FileFormatCommands::showMessage(const QString &text, const QStringList &details)
{
    // With 18 details the box lists 15 and then names 3 more. Without details content stays empty
    // and the plain message is shown.
    QString content = details.mid(0, kDetailLines).join(u'\n');
    if (details.size() > kDetailLines)
        content += u"\n… ほか %1 件"_s.arg(details.size() - kDetailLines);
    if (content.isEmpty())
        InfoMessage(m_context.owner, kConfirm, text);
    else
        TaskMessage(m_context.owner, QGuiApplication::applicationDisplayName(), text, InformationIcon,
                    OkButton, content);
}

// All or nothing: one folder or web address among the URLs rejects the whole drop, and so do three
// files. Callers take an empty list as no order drop.
QStringList FileFormatCommands::orderFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths.size() <= 2 ? paths : QStringList();
}

void FileFormatCommands::run(const QString &formatId)
{
    const FileFormat *format = FormatRegistry::instance().find(formatId);
    if (!format)
        return;
    // Tested by id before the casts below, so the order files reach their own dialog whatever
    // interfaces their format has.
    if (formatId == kOrdersId) {
        const QStringList files = m_context.chooseOpenFiles(format->caption(), format->fileFilter());
        if (!files.isEmpty())
            importOrders(files);
        return;
    }
    if (const auto *exporter = dynamic_cast<const FileExporter *>(format)) {
        // A format that can take its rows from either source needs the dialog to choose between
        // them. Ticked recipients win as the starting source; without any, or without the
        // callback, the selected history rows are used.
        if (exporter->exportsHistory() && exporter->exportsRecipients()) {
            exportCarrier(m_context.checkedRecipientIds && !m_context.checkedRecipientIds().isEmpty()
                              ? CarrierExportDialog::Source::CheckedRecipients
                              : CarrierExportDialog::Source::SelectedHistory,
                          formatId);
            return;
        }
        const QString file = m_context.chooseSaveFile(format->caption(), format->fileFilter());
        if (file.isEmpty())
            return;
        // Checked before the exporter runs, so a refused target is never written to; the refusal
        // text is the reason shown.
        if (const QString refusal = OutputTarget::refusal(file, *m_context.env); !refusal.isEmpty()) {
            showMessage(refusal);
            return;
        }
        ExportSelection selection;
        if (exporter->exportsRecipients() && m_context.checkedRecipientIds)
            selection.recipientIds = m_context.checkedRecipientIds();
        const ExportResult result = exporter->exportTo(*m_context.env, file, selection);
        // The path goes in last, so a "%1" inside a file name is not taken for a placeholder.
        showMessage(result.ok ? kExported.arg(result.records).arg(file) : result.message);
        return;
    }
    // An importer that has to ask something first is not run here, and the command ends without a
    // message.
    const auto *importer = dynamic_cast<const FileImporter *>(format);
    if (!importer || !importer->importsWithoutQuestions())
        return;
    const QStringList files = m_context.chooseOpenFiles(format->caption(), format->fileFilter());
    if (files.isEmpty())
        return;
    // The file dialog lets the user mark any number of files, so the importer's limits are
    // enforced before it reads.
    if (files.size() < importer->minFiles() || files.size() > importer->maxFiles()) {
        showMessage(
            u"%1: ファイルを %2 つ選んでください。"_s.arg(format->caption()).arg(importer->maxFiles()));
        return;
    }
    QList<SystemPath> paths;
    for (const QString &file : files)
        paths.append(file);
    const ImportOutcome outcome = importer->importFrom(*m_context.env, paths);
    // Called whatever the outcome says, so rows stored by a partly failed import would show as
    // well.
    if (m_context.historyChanged)
        m_context.historyChanged();
    showMessage(outcome.message, outcome.details);
}

void FileFormatCommands::importOrders(const QStringList &paths)
{
    if (paths.size() > 2) {
        showMessage(kTooManyFiles);
        return;
    }
    OrderImportDialog::Context context;
    context.env = m_context.env;
    context.print = m_context.printRecipients;
    context.recipientsChanged = m_context.recipientsChanged;
    OrderImportDialog dialog(context, m_context.owner);
    QString error;
    // Files that cannot be loaded end here with the error text, and the dialog never appears.
    if (!dialog.load(paths, &error)) {
        showMessage(error);
        return;
    }
    dialog.exec();
    // Called however the dialog was closed.
    if (m_context.historyChanged)
        m_context.historyChanged();
}

void FileFormatCommands::exportCarrier(CarrierExportDialog::Source source, const QString &carrierId)
{
    CarrierExportDialog::Context context;
    context.env = m_context.env;
    context.selectedHistoryIds = m_context.selectedHistoryIds;
    context.checkedRecipientIds = m_context.checkedRecipientIds;
    CarrierExportDialog dialog(context, m_context.owner);
    if (!carrierId.isEmpty())
        dialog.setCarrier(carrierId);
    dialog.setSource(source);
    dialog.exec();
}
