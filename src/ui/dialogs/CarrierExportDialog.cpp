/*
 * Lets the user pick a carrier, a source of slips and a file, then writes the slips in that
 * carrier's format. The context supplies the environment and callbacks for the selected and
 * checked ids, the file choice and the question about refused rows; the last two get dialogs of
 * their own when left empty. An export runs from source to ids, file check, refusal check,
 * question and writing, and each step can end it with a text in the result label.
 */
#include "ui/dialogs/CarrierExportDialog.h"

#include "app/AppEnvironment.h"
#include "app/OutputTarget.h"
#include "app/formats/FormatRegistry.h"
#include "exchange/carriers/CarrierFormat.h"
#include "store/HistoryRepository.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/CarrierSettingsDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"送り状データの書き出し"_s;
const QString kSelected = u"送付履歴で選択した行 (%1 件)"_s;
const QString kPeriod = u"送付履歴の期間"_s;
const QString kChecked = u"チェックを入れたお届け先 (%1 件)"_s;
const QString kBrowse = u"参照..."_s;
const QString kSettings = u"設定..."_s;
const QString kExport = u"書き出す"_s;
const QString kClose = u"閉じる"_s;
const QString kNothing =
    u"書き出す送り状がありません(選んだ行、期間の記録、チェックを入れたお届け先がありません)。"_s;
const QString kNoFile = u"書き出すファイルを指定してください。"_s;
const QString kAllRefused = u"書き出せる送り状がありません。理由は一覧のとおりです。"_s;
const QString kQuestion = u"%1 件は書き出せません(理由は一覧のとおりです)。残りの %2 件を書き出しますか?"_s;
const QString kDone = u"%1 に%2の送り状 %3 件を出力しました。"_s;
const QString kNotWritten = u"書き出しませんでした。"_s;
const QString kFilter = u"CSVファイル(csv) (*.csv)"_s;

} // namespace

CarrierExportDialog::CarrierExportDialog(const Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(u"CarrierExportDialog"_s);
    setWindowTitle(kTitle);
    resize(620, 460);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    auto *carrierRow = new QHBoxLayout;
    m_carrierBox = new QComboBox;
    m_carrierBox->setObjectName(u"CarrierBox"_s);
    for (const auto &format : carrierFormats()) {
        // Only carriers whose id leads to a file exporter in the registry are offered. The id is
        // kept as item data, since carrier(), setCarrier and the suggested file name work with the
        // id and not the caption.
        if (dynamic_cast<const FileExporter *>(FormatRegistry::instance().find(format->id())))
            m_carrierBox->addItem(format->caption(), format->id());
    }
    auto *settings = new QPushButton(kSettings);
    settings->setObjectName(u"CarrierSettingsButton"_s);
    carrierRow->addWidget(m_carrierBox, 1);
    carrierRow->addWidget(settings);
    form->addRow(u"運送会社"_s, carrierRow);

    // An absent callback counts as zero. The counts serve the captions and the source checked at
    // the start: selected rows come first, then checked recipients, then the period. With 0
    // selected and 3 checked, the recipients are preset. The ids themselves are fetched again at
    // export time.
    const qsizetype selected = m_context.selectedHistoryIds ? m_context.selectedHistoryIds().size() : 0;
    const qsizetype checked = m_context.checkedRecipientIds ? m_context.checkedRecipientIds().size() : 0;
    m_selectedSource = new QRadioButton(kSelected.arg(selected));
    m_selectedSource->setObjectName(u"CarrierSourceSelected"_s);
    m_periodSource = new QRadioButton(kPeriod);
    m_periodSource->setObjectName(u"CarrierSourcePeriod"_s);
    m_checkedSource = new QRadioButton(kChecked.arg(checked));
    m_checkedSource->setObjectName(u"CarrierSourceChecked"_s);
    m_from = new QDateEdit(QDate::currentDate());
    m_from->setObjectName(u"CarrierFromDate"_s);
    m_to = new QDateEdit(QDate::currentDate());
    m_to->setObjectName(u"CarrierToDate"_s);
    for (QDateEdit *date : {m_from, m_to}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(u"yyyy/MM/dd"_s);
    }
    auto *sources = new QVBoxLayout;
    sources->addWidget(m_selectedSource);
    auto *period = new QHBoxLayout;
    period->addWidget(m_periodSource);
    period->addWidget(m_from);
    period->addWidget(new QLabel(u"～"_s));
    period->addWidget(m_to);
    period->addStretch(1);
    sources->addLayout(period);
    sources->addWidget(m_checkedSource);
    form->addRow(u"書き出す送り状"_s, sources);
    (selected > 0 ? m_selectedSource : checked > 0 ? m_checkedSource : m_periodSource)->setChecked(true);

    auto *fileRow = new QHBoxLayout;
    m_file = new QLineEdit;
    m_file->setObjectName(u"CarrierFileEdit"_s);
    auto *browse = new QPushButton(kBrowse);
    browse->setObjectName(u"CarrierFileButton"_s);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    form->addRow(u"ファイル"_s, fileRow);

    m_refused = new QPlainTextEdit;
    m_refused->setObjectName(u"CarrierRefusedText"_s);
    m_refused->setReadOnly(true);
    m_refused->setPlaceholderText(u"書き出せない送り状があれば、ここに理由と一緒に並びます。"_s);
    layout->addWidget(m_refused, 1);
    m_result = new QLabel;
    m_result->setObjectName(u"CarrierResultLabel"_s);
    m_result->setWordWrap(true);
    layout->addWidget(m_result);

    auto *buttons = new QDialogButtonBox;
    QPushButton *exportButton = buttons->addButton(kExport, QDialogButtonBox::AcceptRole);
    exportButton->setObjectName(u"CarrierExportButton"_s);
    QPushButton *close = buttons->addButton(kClose, QDialogButtonBox::RejectRole);
    close->setObjectName(u"CarrierCloseButton"_s);
    layout->addWidget(buttons);

    // The defaults go into the dialog's own m_context, so later code can call both callbacks
    // without testing them. They capture this and must not outlive the dialog.
    if (!m_context.chooseFile) {
        m_context.chooseFile = [this](const QString &suggested) {
            return QFileDialog::getSaveFileName(this, kTitle, suggested, kFilter);
        };
    }
    if (!m_context.confirmRefusals) {
        m_context.confirmRefusals = [this](const QStringList &refused, qsizetype writable) {
            // Only Yes continues; any other result means nothing is written.
            return TaskMessage(this, QGuiApplication::applicationDisplayName(), kTitle, QuestionIcon,
                               YesButton | NoButton,
                               kQuestion.arg(refused.size()).arg(writable)) == ResultYes;
        };
    }
    connect(browse, &QPushButton::clicked, this, [this] {
        // The path already entered is the suggestion; otherwise it is the carrier's id with ".csv"
        // in the work folder. A cancelled choice comes back empty and leaves the box as it was.
        const QString chosen = m_context.chooseFile(
            m_file->text().isEmpty() ? QDir(m_context.env->workFolder())
                                           .filePath(m_carrierBox->currentData().toString() + u".csv"_s)
                                     : m_file->text());
        if (!chosen.isEmpty())
            m_file->setText(chosen);
    });
    connect(settings, &QPushButton::clicked, this, &CarrierExportDialog::openSettings);
    // The export reads the database, so it runs through the guard: a DatabaseError shows its
    // message and the dialog stays open. Although the button has the accept role, nothing connects
    // accepted, so a finished export does not close the dialog either.
    connect(exportButton, &QPushButton::clicked, this, CommandGuard::slot(this, [this] { exportNow(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void CarrierExportDialog::setCarrier(const QString &id)
{
    // An id that is not offered leaves the current carrier selected.
    const int index = m_carrierBox->findData(id);
    if (index >= 0)
        m_carrierBox->setCurrentIndex(index);
}

void CarrierExportDialog::setSource(Source source)
{
    (source == Source::SelectedHistory ? m_selectedSource
     : source == Source::HistoryPeriod ? m_periodSource
                                       : m_checkedSource)
        ->setChecked(true);
}

void CarrierExportDialog::setFile(const QString &file)
{
    m_file->setText(file);
}

QString CarrierExportDialog::resultText() const
{
    return m_result->text();
}

QString CarrierExportDialog::refusedText() const
{
    return m_refused->toPlainText();
}

// Looks the exporter up anew from the current item's id. Null when the registry has no file
// exporter under it, which callers must check.
const FileExporter *CarrierExportDialog::carrier() const
{
    return dynamic_cast<const FileExporter *>(
        FormatRegistry::instance().find(m_carrierBox->currentData().toString()));
}

QList<qint64> CarrierExportDialog::periodIds() const
{
    QList<qint64> ids;
    // The two dates may be entered in either order: from 2024/05/31 to 2024/05/01 is searched as
    // May 1 to May 31.
    const QDate from = std::min(m_from->date(), m_to->date());
    const QDate to = std::max(m_from->date(), m_to->date());
    for (const QString &id :
         m_context.env->store().history().idsSentBetween(m_context.env->editionCode(), from, to))
        ids.append(id.toLongLong());
    return ids;
}

void CarrierExportDialog::openSettings()
{
    // Modal, and handed the carrier chosen at this moment, so the carrier box cannot change
    // underneath it.
    CarrierSettingsDialog settings(m_carrierBox->currentData().toString(), m_context.env->confFolder(), this);
    settings.exec();
}

void CarrierExportDialog::exportNow()
{
    // Cleared first, so that no early return leaves the outcome of an earlier run on display.
    m_refused->clear();
    m_result->clear();
    const FileExporter *format = carrier();
    if (!format)
        return;
    ExportSelection selection;
    // One branch at most fills the selection, so either history ids or recipient ids are set, not
    // both. A source whose callback is absent fills neither and ends at the check for nothing to
    // write.
    if (m_selectedSource->isChecked() && m_context.selectedHistoryIds)
        selection.historyIds = m_context.selectedHistoryIds();
    else if (m_periodSource->isChecked())
        selection.historyIds = periodIds();
    else if (m_checkedSource->isChecked() && m_context.checkedRecipientIds)
        selection.recipientIds = m_context.checkedRecipientIds();
    if (selection.historyIds.isEmpty() && selection.recipientIds.isEmpty()) {
        m_result->setText(kNothing);
        return;
    }
    // Asked only after the selection is known to hold something, so the user is not made to choose
    // a file for an empty export.
    if (m_file->text().trimmed().isEmpty()) {
        const QString chosen =
            m_context.chooseFile(QDir(m_context.env->workFolder()).filePath(format->id() + u".csv"_s));
        if (chosen.isEmpty()) {
            m_result->setText(kNoFile);
            return;
        }
        m_file->setText(chosen);
    }
    // Spaces around the path are dropped once here, and the check, the export and the final
    // message all use this same path.
    const QString file = m_file->text().trimmed();
    // An empty text means the target is accepted; otherwise it is the reason to show. This comes
    // before the format is asked to do any work.
    if (const QString refusal = OutputTarget::refusal(file, *m_context.env); !refusal.isEmpty()) {
        m_result->setText(refusal);
        return;
    }
    QStringList refused;
    QString error;
    // False means that the check itself failed, with the cause in error. Rows that cannot be
    // written are no failure: they come back in refused.
    if (!format->refusals(*m_context.env, selection, &refused, &error)) {
        m_result->setText(error);
        return;
    }
    const qsizetype rows = selection.historyIds.size() + selection.recipientIds.size();
    if (!refused.isEmpty()) {
        m_refused->setPlainText(refused.join(u'\n'));
        // Each line in refused is counted as one row. With 10 rows and 3 refusals the question
        // names 3 and 7; with 10 refusals nothing is left and no question is asked.
        const qsizetype writable = rows - refused.size();
        if (writable <= 0) {
            m_result->setText(kAllRefused);
            return;
        }
        if (!m_context.confirmRefusals(refused, writable)) {
            m_result->setText(kNotWritten);
            return;
        }
    }
    // The selection is passed on as it was built, with the refused rows still in it.
    const ExportResult written = format->exportTo(*m_context.env, file, selection);
    if (!written.ok) {
        m_result->setText(written.message);
        return;
    }
    // The count shown is the one the format reports for what it wrote, not the number worked out
    // for the question.
    m_result->setText(
        kDone.arg(QDir::toNativeSeparators(file), m_carrierBox->currentText()).arg(written.records));
}
