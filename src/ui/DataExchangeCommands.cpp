/*
 * Carries out the export, backup and restore commands of a window. Each one asks for a path, stops
 * silently when the answer is empty, runs the work under a wait cursor or a progress dialog, and
 * reports the result in a message box. The exports also have the chosen file checked before
 * anything is written. The dialogs are replaceable callbacks, and the last folder picked is shared
 * by backup and restore.
 */
#include "ui/DataExchangeCommands.h"

#include "app/AppEnvironment.h"
#include "app/OutputTarget.h"
#include "base/FileSystem.h"
#include "exchange/CsvExport.h"
#include "exchange/HistoryWorkbook.h"
#include "store/DatabaseBackup.h"
#include "ui/common/Messages.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kCsvFilter = u"CSVファイル(csv) (*.csv)"_s;
const QString kWorkbookFilter = u"Excelブック(xlsx) (*.xlsx)"_s;
const QString kBackupCaption = u"保存先にフォルダを選択してください"_s;
const QString kRestoreCaption = u"バックアップファイルの保存先フォルダを選択してください"_s;
const QString kWorkbookProgress = u"送付履歴を出力しています..."_s;
const QString kCancel = u"キャンセル"_s;
const QString kNotOpened =
    u"送付履歴を出力しました。開くプログラムが見つからないため、次のファイルを直接開いてください。"_s;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Returns an empty text on cancel, which callers take as the sign to stop. The default suffix is
// added when the user types none, so "list" becomes "list.csv" with the suffix csv.
QString saveDialog(QWidget *owner, const QString &folder, const QString &name, const QString &filter,
                   const QString &suffix)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(folder);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The wait cursor for work that takes a moment without a progress bar.
class WaitCursor
{
public:
    // Override cursors form a stack, so each one set needs exactly one restore. The destructor
    // does that on every way out of the scope, an exception included.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one that somebody else had set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// Fills in the standard dialogs for callbacks left empty, so the commands can call them without
// checking. historyIds and afterRestore get no such default and must be set by the caller before
// exportHistory or restore runs.
DataExchangeCommands::DataExchangeCommands(const Context &context) : m_context(context)
{
    if (!m_context.chooseCsvFile) {
        // The lambda captures the owner pointer and not this object, so it does not depend on
        // where this object lives.
        m_context.chooseCsvFile = [owner = m_context.owner](const QString &folder, const QString &name) {
            return saveDialog(owner, folder, name, kCsvFilter, u"csv"_s);
        };
    }
    if (!m_context.chooseWorkbookFile) {
        m_context.chooseWorkbookFile = [owner = m_context.owner](const QString &folder, const QString &name) {
            return saveDialog(owner, folder, name, kWorkbookFilter, u"xlsx"_s);
        };
    }
    if (!m_context.chooseFolder) {
        m_context.chooseFolder = [owner = m_context.owner](const QString &caption, const QString &start) {
            return QFileDialog::getExistingDirectory(owner, caption, start);
        };
    }
    if (!m_context.openFile)
        m_context.openFile = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

// Callbacks left empty in the argument keep their present value, so none of the four can become
// uncallable here. The other members of the argument, such as owner and env, are not taken over.
void DataExchangeCommands::replaceDialogs(const Context &dialogs)
{
    if (dialogs.chooseCsvFile)
        m_context.chooseCsvFile = dialogs.chooseCsvFile;
    if (dialogs.chooseWorkbookFile)
        m_context.chooseWorkbookFile = dialogs.chooseWorkbookFile;
    if (dialogs.chooseFolder)
        m_context.chooseFolder = dialogs.chooseFolder;
    if (dialogs.openFile)
        m_context.openFile = dialogs.openFile;
}

QString DataExchangeCommands::lastFolder() const
{
    // The remembered folder may have been deleted or its drive removed since, so it is checked
    // again on each call.
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    return SpecialFolderPath(SpecialFolder::Personal);
}

QString DataExchangeCommands::askCsvFile()
{
    // The CSV dialog starts in the work folder without a suggested name, and its choice does not
    // change m_lastFolder.
    return m_context.chooseCsvFile(m_context.env->workFolder(), QString());
}

QString DataExchangeCommands::askFolder(const QString &caption)
{
    // A cancelled dialog leaves the remembered folder alone. After a backup, the restore dialog
    // therefore starts where the backup was put.
    const QString folder = m_context.chooseFolder(caption, lastFolder());
    if (!folder.isEmpty())
        m_lastFolder = folder;
    return folder;
}

void DataExchangeCommands::showNotice(const QString &text)
{
    InfoMessage(m_context.owner, kConfirm, text);
}

void DataExchangeCommands::showExportDone(const ExportResult &result, const QString &file)
{
    QString text = CsvExport::doneMessage() + u'\n' + nativePath(file);
    // A long list would push the box past the screen: the first values and how many more.
    const QString replaced = CsvExport::replacementSummary(result, 15);
    if (!replaced.isEmpty())
        text += u"\n\n"_s + replaced;
    showNotice(text);
}

void DataExchangeCommands::showFailure(const QString &text)
{
    TaskMessage(m_context.owner, QGuiApplication::applicationDisplayName(), kConfirm, WarningIcon, OkButton,
                text);
}

// The reason has already been shown when this returns true, so callers just return without a
// message of their own.
bool DataExchangeCommands::refusedTarget(const QString &file)
{
    const QString refusal = OutputTarget::refusal(file, *m_context.env);
    if (!refusal.isEmpty())
        showFailure(refusal);
    return !refusal.isEmpty();
}

void DataExchangeCommands::exportAddressBook()
{
    const QString file = askCsvFile();
    if (file.isEmpty() || refusedTarget(file))
        return;
    ExportResult result;
    {
        WaitCursor wait;
        result = CsvExport::exportAddressBook(m_context.env->store(), file);
    }
    if (result.ok)
        showExportDone(result, file);
    else
        showFailure(result.message);
}

void DataExchangeCommands::exportSenders()
{
    const QString file = askCsvFile();
    if (file.isEmpty() || refusedTarget(file))
        return;
    ExportResult result;
    {
        WaitCursor wait;
        result = CsvExport::exportSenders(m_context.env->store(), file);
    }
    if (result.ok)
        showExportDone(result, file);
    else
        showFailure(result.message);
}

void DataExchangeCommands::exportHistory()
{
    // The rows are the list's own, in its order: taken before the dialog, as the list stands.
    const QVector<qint64> ids = m_context.historyIds();
    const QString file = m_context.chooseWorkbookFile(SpecialFolderPath(SpecialFolder::Personal),
                                                      HistoryWorkbook::defaultFileName(QDate::currentDate()));
    if (file.isEmpty() || refusedTarget(file))
        return;

    // The range is 0 to 1000 instead of 0 to 100, so the bar moves in finer steps on a long
    // history.
    QProgressDialog progress(kWorkbookProgress, kCancel, 0, 1000, m_context.owner);
    progress.setWindowTitle(QGuiApplication::applicationDisplayName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // The value 0 starts the clock against which the minimum duration is measured; work that ends
    // sooner shows no dialog.
    progress.setValue(0);
    const ExportResult result = HistoryWorkbook::write(
        m_context.env->store(), m_context.env->editionCode(), ids, file, [&](qint64 done, qint64 total) {
            // Scaled to the bar's range: 3 of 8 rows gives 375, and a total of 0 stays at 0
            // instead of dividing by it. The product is formed in 64 bits and only the result is
            // narrowed to int.
            progress.setValue(int(total > 0 ? done * 1000 / total : 0));
            return !progress.wasCanceled();
        });
    progress.reset();
    // Tested before ok, so the user's own cancel ends quietly and is not reported as a failure.
    if (result.cancelled)
        return;
    if (!result.ok) {
        showFailure(result.message);
        return;
    }
    // The path is made absolute so that the file URL does not depend on the current directory. A
    // failed opening is no export error: the workbook exists, and the notice says where.
    if (!m_context.openFile(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())))
        showNotice(kNotOpened + u'\n' + nativePath(file));
}

void DataExchangeCommands::backup()
{
    // Data kept on a server is turned away before the folder dialog, so the user is not asked for
    // a choice that cannot be used.
    if (m_context.env->store().isServer()) {
        showNotice(DatabaseBackup::serverDataMessage());
        return;
    }
    const QString folder = askFolder(kBackupCaption);
    if (folder.isEmpty())
        return;
    DatabaseBackup::Result result;
    {
        WaitCursor wait;
        result = DatabaseBackup::backup(m_context.env->databaseFolder(), folder);
    }
    if (result.ok())
        showNotice(result.message + u'\n' + nativePath(folder));
    else
        showFailure(result.message);
}

void DataExchangeCommands::restore()
{
    if (m_context.env->store().isServer()) {
        showNotice(DatabaseBackup::serverDataMessage());
        return;
    }
    const QString folder = askFolder(kRestoreCaption);
    if (folder.isEmpty())
        return;
    // Both files are checked before the question: a wrong folder is named, nothing is asked.
    DatabaseBackup::Result result = DatabaseBackup::checkBackup(folder);
    if (!result.ok()) {
        showNotice(result.message);
        return;
    }
    // Every answer but OK, closing the box included, leaves the present data untouched.
    if (TaskMessage(m_context.owner, QGuiApplication::applicationDisplayName(), kConfirm, QuestionIcon,
                    OkButton | CancelButton, DatabaseBackup::restoreQuestion()) != ResultOk)
        return;
    {
        WaitCursor wait;
        result = DatabaseBackup::restore(folder, m_context.env->databaseFolder());
    }
    if (!result.ok()) {
        showFailure(result.message);
        return;
    }
    // The callback runs only after a successful restore, and before the notice, so the window
    // behind the box already shows the restored data.
    m_context.afterRestore();
    showNotice(result.message);
}
