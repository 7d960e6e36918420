/*
 * Builds a form with just the fields the given carrier has and writes them back to the settings
 * file the carriers share. The constructor reads the file, creates one carrier's widgets and
 * leaves the other pointers null; save() tells from those null pointers which values it may
 * replace. At saving the file is read afresh, the form's values are laid over that copy and the
 * whole is written, so values the form does not show pass through. An unreadable file or a carrier
 * without fields leaves the save button disabled.
 */
#include "ui/dialogs/CarrierSettingsDialog.h"

#include "exchange/carriers/CarrierFormat.h"
#include "exchange/carriers/CarrierSettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"%1の設定"_s;
const QString kNothing = u"この運送会社に設定する項目はありません。"_s;
const QString kUnreadable = u"設定ファイルを直すか削除してから開き直してください。"_s;
const QString kSaved = u"保存しました。"_s;
const QString kSave = u"保存"_s;
const QString kClose = u"閉じる"_s;

// The validator refuses typing that can no longer match the pattern but lets an unfinished entry
// stand: with ([0-9]{3})? the text 12 stays in the box, though hasAcceptableInput() is false for
// it. A pattern such as [0-9]{0,12} matches digits at every length up to its limit, so it has no
// unfinished state. The validator is a child of the box and is deleted with it.
QLineEdit *codeBox(const QString &name, const QString &value, const QString &pattern, const QString &hint)
{
    auto *box = new QLineEdit(value);
    box->setObjectName(name);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
    box->setPlaceholderText(hint);
    return box;
}

// Each item shows code and caption but carries the bare code as its data, which save() reads back.
// A stored code that is not in the list gives index -1 and falls to the first entry, so the next
// save writes that entry's code instead.
QComboBox *choiceBox(const QString &name, const QList<QPair<QString, QString>> &choices, const QString &value)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    for (const auto &[code, caption] : choices)
        box->addItem(code + u' ' + caption, code);
    const int index = box->findData(value);
    box->setCurrentIndex(index < 0 ? 0 : index);
    return box;
}

// An id without a registered format is returned as it is, so the window title still names the
// carrier.
QString captionOf(const QString &carrierId)
{
    for (const auto &carrier : carrierFormats()) {
        if (carrier->id() == carrierId)
            return carrier->caption();
    }
    return carrierId;
}

} // namespace

CarrierSettingsDialog::CarrierSettingsDialog(const QString &carrierId, const QString &confFolder,
                                             QWidget *parent)
    : QDialog(parent), m_carrier(carrierId), m_confFolder(confFolder)
{
    setObjectName(u"CarrierSettingsDialog"_s);
    setWindowTitle(kTitle.arg(captionOf(carrierId)));
    CarrierSettings settings;
    QString error;
    // Only the outcome is kept here; the error text waits until the message label exists at the
    // end of the constructor.
    m_readable = CarrierSettingsFile::read(confFolder, &settings, &error);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    if (carrierId == u"b2"_s) {
        m_customerCode =
            codeBox(u"CarrierCustomerCode"_s, settings.customerCode, u"[0-9]{0,12}"_s, u"数字12桁まで"_s);
        m_classCode = codeBox(u"CarrierClassCode"_s, settings.classCode, u"([0-9]{3})?"_s, u"空か数字3桁"_s);
        m_freightNumber =
            codeBox(u"CarrierFreightNumber"_s, settings.freightNumber, u"[0-9]{0,2}"_s, u"01"_s);
        m_prepaidKind = choiceBox(u"CarrierPrepaidKind"_s,
                                  {{u"0"_s, u"発払い"_s},
                                   {u"8"_s, u"宅急便コンパクト"_s},
                                   {u"7"_s, u"ネコポス"_s},
                                   {u"A"_s, u"ネコポス(新コード)"_s},
                                   {u"3"_s, u"DM便"_s},
                                   {u"4"_s, u"タイム"_s},
                                   {u"5"_s, u"着払い"_s}},
                                  settings.prepaidKind);
        m_coolKind =
            choiceBox(u"CarrierCoolKind"_s, {{u"0"_s, u"通常"_s}, {u"1"_s, u"冷凍"_s}, {u"2"_s, u"冷蔵"_s}},
                      settings.coolKind);
        form->addRow(u"請求先顧客コード"_s, m_customerCode);
        form->addRow(u"請求先分類コード"_s, m_classCode);
        form->addRow(u"運賃管理番号"_s, m_freightNumber);
        form->addRow(u"送り状種類(代引き以外)"_s, m_prepaidKind);
        form->addRow(u"クール区分"_s, m_coolKind);
    } else if (carrierId == u"ehiden3"_s) {
        m_sagawaCode =
            codeBox(u"CarrierSagawaCode"_s, settings.sagawaCustomerCode, u"[0-9]{0,12}"_s, u"数字12桁まで"_s);
        m_headerRow = new QCheckBox(u"1行目に見出しを書く"_s);
        m_headerRow->setObjectName(u"CarrierHeaderRow"_s);
        m_headerRow->setChecked(settings.headerRow);
        form->addRow(u"お客様コード"_s, m_sagawaCode);
        form->addRow(QString(), m_headerRow);
    }
    // The tax box is created for both carriers that have fields, so a null m_taxPercent also means
    // that this carrier has nothing to save.
    if (carrierId == u"b2"_s || carrierId == u"ehiden3"_s) {
        m_taxPercent = new QSpinBox;
        m_taxPercent->setObjectName(u"CarrierTaxPercent"_s);
        // A stored value outside the range is clamped by the box: 35 would show as 30 and be saved
        // as 30.
        m_taxPercent->setRange(0, 30);
        m_taxPercent->setSuffix(u" %"_s);
        m_taxPercent->setValue(settings.taxPercent);
        form->addRow(u"代金引換額の内消費税率"_s, m_taxPercent);
    }
    m_message = new QLabel;
    m_message->setObjectName(u"CarrierSettingsMessage"_s);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    auto *buttons = new QDialogButtonBox;
    m_saveButton = buttons->addButton(kSave, QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(u"CarrierSettingsSave"_s);
    QPushButton *close = buttons->addButton(kClose, QDialogButtonBox::RejectRole);
    close->setObjectName(u"CarrierSettingsClose"_s);
    layout->addWidget(buttons);
    // The dialog closes only when save() succeeded; after a failure it stays open with the reason
    // and the user's entries.
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Comes before the unreadable check, whose message replaces this one when both apply.
    if (!m_taxPercent) {
        m_message->setText(kNothing);
        m_saveButton->setEnabled(false);
    }
    // A file that cannot be read is never overwritten from here: the other carriers' values
    // in it would be lost.
    if (!m_readable) {
        m_message->setText(error + u'\n' + kUnreadable);
        m_saveButton->setEnabled(false);
    }
}

QString CarrierSettingsDialog::message() const
{
    return m_message->text();
}

// Reads, checks, then writes, and returns before the write when a step fails, so a refused entry
// leaves the file as it was.
bool CarrierSettingsDialog::save()
{
    // The method is public and can be called without the button, so the conditions that disable
    // the button are tested again.
    if (!m_readable || !m_taxPercent)
        return false;
    CarrierSettings settings;
    QString error;
    // Read again at saving: what another window saved for the other carriers stays.
    if (!CarrierSettingsFile::read(m_confFolder, &settings, &error)) {
        m_message->setText(error);
        return false;
    }
    // The five boxes of this carrier are created together, so one pointer answers for all of them.
    if (m_customerCode) {
        settings.customerCode = m_customerCode->text();
        settings.classCode = m_classCode->text();
        settings.freightNumber = m_freightNumber->text();
        settings.prepaidKind = m_prepaidKind->currentData().toString();
        settings.coolKind = m_coolKind->currentData().toString();
        // Catches a class code left at one or two digits, which the validator lets stand while
        // typing.
        if (!m_classCode->hasAcceptableInput()) {
            m_message->setText(u"請求先分類コードは空にするか数字3桁で入れてください。"_s);
            return false;
        }
    }
    if (m_sagawaCode) {
        settings.sagawaCustomerCode = m_sagawaCode->text();
        settings.headerRow = m_headerRow->isChecked();
    }
    // There is a single tax rate in the settings: changing it for one carrier changes it for the
    // other as well.
    settings.taxPercent = m_taxPercent->value();
    if (!CarrierSettingsFile::write(m_confFolder, settings, &error)) {
        m_message->setText(error);
        return false;
    }
    m_message->setText(kSaved);
    return true;
}
