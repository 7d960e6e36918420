/*
 * Runs an external program and then imports the file it leaves behind. Starting checks the tool
 * and its folder, launches the process and returns; the process's signals carry on from there,
 * either to the import or to a start failure message. The process pointer doubles as the running
 * flag, so both endings clear it, switch the command back on and then emit finished.
 */
#include "ui/CsvImportCommand.h"

#include "exchange/CsvHandOver.h"
#include "exchange/RecipientImport.h"
#include "store/DataStore.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kToolMissing = u"CSVエディタ－がインストールされていません\n"
                             u"CSV取込プログラム(kanpuro)を本体と同じフォルダーに入れてください。\n"
                             u"入手方法はホームページをご覧ください。\nhttps://www.ombaro.jp/"_s;
const QString kToolFailed = u"CSV取込プログラムを起動できませんでした。\n%1"_s;
const QString kDuplicateQuestion = u"名前の重複している人がいる場合、別データとして取り込みますか？"_s;
const QString kImported = u"CSVファイルから取り込みました。"_s;
const QString kProgress = u"CSVファイルから取り込んでいます..."_s;
const QString kCancelled = u"取込を中止しました。何も取り込んでいません。"_s;

} // namespace

CsvImportCommand::CsvImportCommand(const Context &context, QObject *parent)
    : QObject(parent), m_context(context)
{
}

// The process is a child of this object, and destroying a running QProcess kills it and can still
// emit finished. Without the disconnect, that signal could reach toolEnded when this object is
// already partly destroyed.
CsvImportCommand::~CsvImportCommand()
{
    // The window goes away while the tool is open only when the program itself is ending.
    if (m_process)
        m_process->disconnect(this);
}

void CsvImportCommand::start()
{
    // A second start while the tool runs is ignored, which keeps m_process pointing at the one
    // live process.
    if (m_process)
        return;
    m_context.showRecipients();
    if (!QFileInfo(m_context.toolPath).isExecutable()) {
        InfoMessage(m_context.window, kConfirm, kToolMissing);
        return;
    }
    // The tool gets the folder inside its single argument; a folder it could not get whole
    // (a comma in it) or cannot write to is refused here, before anything starts.
    QString problem;
    if (!CsvHandOver::checkFolder(m_context.handOverFolder, &problem)) {
        InfoMessage(m_context.window, kConfirm, problem);
        return;
    }

    m_process = new QProcess(this);
    m_process->setProgram(m_context.toolPath);
    m_process->setArguments({CsvHandOver::toolArgument(QDir::toNativeSeparators(m_context.handOverFolder),
                                                       toInt(m_context.editionCode))});
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(m_process, &QProcess::finished, this, &CsvImportCommand::toolEnded);
    // A process that never started emits no finished signal, so this handler does the clean-up
    // that toolEnded does otherwise. A crash is reported here too, but finished follows it, so it
    // is left to toolEnded.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString reason = m_process->errorString();
        // The process is still emitting this signal, so it is deleted later from the event loop
        // and not on the spot.
        m_process->deleteLater();
        m_process = nullptr;
        m_context.setToolRunning(false);
        m_context.command->setEnabled(true);
        InfoMessage(m_context.window, kConfirm, kToolFailed.arg(reason));
        emit finished();
    });
    // The running state is set before start(), because a failure may be reported from within that
    // call; set afterwards, it would overwrite the handler's reset.
    m_context.setToolRunning(true);
    m_context.command->setEnabled(false);
    m_process->start();
}

void CsvImportCommand::toolEnded()
{
    // The exit code is not looked at: whether there is something to import is decided by the
    // hand-over file alone. The window is released first, so it is usable again whatever the
    // import does.
    m_process->deleteLater();
    m_process = nullptr;
    m_context.setToolRunning(false);
    m_context.command->setEnabled(true);
    CommandGuard::run(m_context.window, [this] { importHandOver(); });
    emit finished();
}

// A preset answer of 0 means ask; ResultYes imports duplicates as separate records, and every
// other value counts as no.
void CsvImportCommand::importHandOver(int presetAnswer)
{
    const QString handOver = QDir(m_context.handOverFolder).filePath(CsvHandOver::importFileName());
    // No file: the user cancelled in the tool.
    if (!QFileInfo::exists(handOver))
        return;
    int answer = presetAnswer;
    if (!answer) {
        QMessageBox question(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                             kDuplicateQuestion, QMessageBox::Yes | QMessageBox::No, m_context.window);
        // No is the default, so pressing Enter at once does not create second records for the same
        // name.
        question.setDefaultButton(QMessageBox::No);
        answer = question.exec() == QMessageBox::Yes ? ResultYes : ResultNo;
    }

    RecipientImport::Options options;
    options.editionCode = m_context.editionCode;
    options.duplicatesAsNew = answer == ResultYes;
    options.companyId = m_context.selectedSenderId();
    QProgressDialog progress(kProgress, u"キャンセル"_s, 0, 100, m_context.window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    options.progress = [&progress](qsizetype done, qsizetype total) {
        // The percentage is done * 100 / total, so 150 of 600 lines gives 25; a total of 0 is
        // raised to 1 to avoid dividing by zero. Setting the value of a modal progress dialog also
        // processes events, which is how a click on the cancel button gets noticed by the next
        // line.
        progress.setValue(int(done * 100 / std::max<qsizetype>(total, 1)));
        return !progress.wasCanceled();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RecipientImport::Result result = RecipientImport::importFile(handOver, *m_context.store, options);
    QApplication::restoreOverrideCursor();
    // Closes the progress dialog before a result message opens over the window.
    progress.reset();
    switch (result.status) {
    case RecipientImport::Status::Done: {
        QString text = kImported;
        // The summary is given a limit of 15, and an empty one adds nothing to the message.
        const QString kept = RecipientImport::telephoneSummary(result, 15);
        if (!kept.isEmpty())
            text += u"\n\n"_s + kept;
        InfoMessage(m_context.window, kConfirm, text);
        m_context.showRecipients();
        return;
    }
    case RecipientImport::Status::Cancelled:
        InfoMessage(m_context.window, kConfirm, kCancelled);
        return;
    case RecipientImport::Status::InvalidLine:
        // Named as the command line names it, so the user finds the row in the sheet.
        InfoMessage(m_context.window, kConfirm, RecipientImport::invalidLineMessage(result));
        return;
    case RecipientImport::Status::DatabaseFailed:
    case RecipientImport::Status::FileUnreadable:
        InfoMessage(m_context.window, kConfirm, result.message);
        return;
    }
}
