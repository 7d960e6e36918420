/*
 * Shows one stored shipping-history record for correction or deletion, in a layout that depends on
 * the edition. The caller passes the mode and record id through setHandOver() before showing the
 * dialog; the id lives in the second status panel, and loading, saving and deleting read it from
 * there. Showing the dialog runs start(), which adapts the rows, loads the record and keeps a
 * snapshot of the fields. On saving, fields() gathers the widgets into a new record that is
 * checked against the snapshot and written. historyChanged() is emitted only after a successful
 * save or delete.
 */
#include "ui/dialogs/HistoryRecordDialog.h"

#include "app/EditorLayout.h"
#include "base/EditionTraits.h"
#include "base/TextSplit.h"
#include "base/WaveDash.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Further properties are appended to this text for the title band, so it has to end with a
// semicolon.
const QString kBandStyle = u"background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(118,120,146), "
                           u"stop:1 rgb(83,85,108)); color: white; font-weight: bold; padding: 4px 8px;"_s;

// Each row has a layout of its own, so no grid lines the captions up. The common minimum width
// makes the fields start at the same place.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setMinimumWidth(72);
    return label;
}

// Puts several widgets side by side as one field of a row. The trailing stretch keeps narrow boxes
// together at the left; without it the widgets share the full width, as the slip number does
// beside the narrow user id. The margins are zero because the result is nested in a row that has
// its own layout.
QWidget *row(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *container = new QWidget;
    auto *box = new QHBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    for (QWidget *w : widgets)
        box->addWidget(w);
    if (stretch)
        box->addStretch(1);
    return container;
}

QLabel *separator(const QString &text)
{
    return new QLabel(text);
}

// One captioned row of a block. Rows live in a vertical box, so a hidden row leaves no gap and
// the rows below it move up.
QWidget *addGridRow(QVBoxLayout *block, QWidget *label, QWidget *field)
{
    auto *container = new QWidget;
    auto *box = new QHBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    // A null label becomes an empty caption of the same width, so the field of a continuation line
    // stays under the one above it.
    box->addWidget(label ? label : caption(QString()));
    box->addWidget(field, 1);
    block->addWidget(container);
    return container;
}

// A date part split from a text without any separator would lose the text on saving; SplitDate
// gives empty parts then, so such a text is kept whole in the first part.
QString datePart(const QString &date, int n)
{
    if (!date.contains(u'/') && !date.contains(u'-'))
        return n == 1 ? date : QString();
    return SplitDate(date, n);
}

} // namespace

// Creates the rows of all editions once; applyEditionLayout() decides later which of them show. No
// record is read here, since the id arrives only with setHandOver().
HistoryRecordDialog::HistoryRecordDialog(EditionCode editionCode, const QString &membersDbPath,
                                         QWidget *parent)
    : QDialog(parent), m_editionCode(editionCode), m_dbPath(membersDbPath)
{
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *band = new QLabel(u"送付履歴編集"_s);
    band->setStyleSheet(kBandStyle + u" font-size: 14pt;"_s);
    outer->addWidget(band);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(12);
    outer->addLayout(body, 1);

    // Recipient block.
    auto *recipient = new QVBoxLayout;
    m_recipientBand = new QLabel;
    m_recipientBand->setObjectName(u"Label8"_s);
    m_recipientBand->setStyleSheet(kBandStyle);
    recipient->addWidget(m_recipientBand);
    auto *rgrid = new QVBoxLayout;
    recipient->addLayout(rgrid);
    recipient->addStretch(1);
    body->addLayout(recipient, 3);

    // addLine() assigns the member, so it has to run before the pointer is put into a row() list;
    // used the other way round, the list would hold a pointer that is not set yet.
    addLine(&m_slipNumber, u"number"_s);
    addLine(&m_userId, u"userid"_s);
    // Read-only for the user, but fields() still reads it, so the id goes back into the record
    // unchanged.
    m_userId->setReadOnly(true);
    m_userId->setMaximumWidth(90);
    m_userId->setStyleSheet(u"background: palette(window);"_s);
    addGridRow(rgrid, caption(u"伝票番号"_s), row({m_slipNumber, m_userId}, false));
    addGridRow(rgrid, caption(u"お名前"_s), addLine(&m_name, u"x_namae"_s));
    // Three and four characters match the split in setFields(), which puts the first three
    // characters into the first box and the rest into the second.
    addLine(&m_zip1, u"x_YUBIN1"_s, 3);
    addLine(&m_zip2, u"x_YUBIN2"_s, 4);
    m_zip1->setMaximumWidth(50);
    m_zip2->setMaximumWidth(60);
    addGridRow(rgrid, caption(u"郵便番号"_s), row({m_zip1, separator(u"-"_s), m_zip2}));
    addGridRow(rgrid, caption(u"住　所1"_s), addLine(&m_address[0], u"x_address1"_s));
    addGridRow(rgrid, caption(u"住　所2"_s), addLine(&m_address[1], u"x_address2"_s));
    addGridRow(rgrid, nullptr, addLine(&m_address[2], u"x_address3"_s));
    for (int i = 0; i < 3; ++i) {
        addLine(&m_tel[i], u"x_tel%1"_s.arg(i + 1), 5);
        m_tel[i]->setMaximumWidth(70);
    }
    addGridRow(rgrid, caption(u"電話番号"_s),
               row({m_tel[0], separator(u"-"_s), m_tel[1], separator(u"-"_s), m_tel[2]}));

    m_goodsGroup = new QGroupBox;
    auto *ggrid = new QVBoxLayout(m_goodsGroup);
    // The captions stay empty until applyEditionLayout() fills them in. Each row's container is
    // kept because hiding only the line edit would leave its caption behind.
    for (int i = 0; i < 5; ++i) {
        m_goodsLabel[i] = caption(QString());
        m_goodsRow[i] = addGridRow(ggrid, m_goodsLabel[i], addLine(&m_goods[i], u"z_goods%1"_s.arg(i + 1)));
    }
    rgrid->addWidget(m_goodsGroup);

    m_dateLabel = caption(QString());
    addLine(&m_year, u"s_year"_s);
    addLine(&m_month, u"s_Month"_s);
    addLine(&m_day, u"s_day"_s);
    m_year->setMaximumWidth(60);
    m_month->setMaximumWidth(40);
    m_day->setMaximumWidth(40);
    // Kept in a member, unlike the other units, because it is hidden together with the year in
    // editions that show only month and day.
    m_yearUnit = separator(u"年"_s);
    m_dateRow = addGridRow(rgrid, m_dateLabel,
                           row({m_year, m_yearUnit, m_month, separator(u"月"_s), m_day, separator(u"日"_s)}));

    m_timeLabel = caption(u"希望時間帯"_s);
    // Filled in applyEditionLayout(). The box is not editable, so a text outside the list can be
    // shown only as its placeholder.
    m_timeBand = new QComboBox;
    m_timeBand->setObjectName(u"timeSelect"_s);
    m_timeBand->setMinimumWidth(140);
    m_timeRow = addGridRow(rgrid, m_timeLabel, row({m_timeBand}));
    m_countLabel = caption(u"個　数"_s);
    m_countRow = addGridRow(rgrid, m_countLabel, row({addLine(&m_count, u"z_num1"_s)}));
    m_amountLabel = caption(u"金 額"_s);
    m_amountRow = addGridRow(rgrid, m_amountLabel, row({addLine(&m_amount, u"z_kingaku"_s)}));
    m_weightLabel = caption(u"重　量"_s);
    m_weightRow = addGridRow(rgrid, m_weightLabel, row({addLine(&m_weight, u"z_kg"_s)}));
    m_insuredLabel = caption(u"保険金額"_s);
    m_insuredRow = addGridRow(rgrid, m_insuredLabel, row({addLine(&m_insured, u"z_value"_s)}));
    for (QLineEdit *amountField : {m_count, m_amount, m_weight, m_insured}) {
        amountField->setMaximumWidth(120);
        amountField->setAlignment(Qt::AlignRight);
    }

    // Sender block.
    auto *sender = new QVBoxLayout;
    m_senderBand = new QLabel;
    m_senderBand->setObjectName(u"Label9"_s);
    m_senderBand->setStyleSheet(kBandStyle);
    sender->addWidget(m_senderBand);
    auto *sgrid = new QVBoxLayout;
    sender->addLayout(sgrid);
    sender->addStretch(1);
    body->addLayout(sender, 2);

    addGridRow(sgrid, caption(u"お名前"_s), addLine(&m_senderName, u"y_namae"_s));
    addLine(&m_senderZip1, u"y_yubin1"_s, 3);
    addLine(&m_senderZip2, u"y_yubin2"_s, 4);
    m_senderZip1->setMaximumWidth(50);
    m_senderZip2->setMaximumWidth(60);
    m_senderZipLabel = caption(u"郵便番号"_s);
    m_senderZipRow =
        addGridRow(sgrid, m_senderZipLabel, row({m_senderZip1, separator(u"-"_s), m_senderZip2}));
    for (int i = 0; i < 2; ++i) {
        m_senderAddressLabel[i] = caption(i == 0 ? u"住　所1"_s : u"住　所2"_s);
        m_senderAddressRow[i] = addGridRow(sgrid, m_senderAddressLabel[i],
                                           addLine(&m_senderAddress[i], u"y_address%1"_s.arg(i + 1)));
    }
    for (int i = 0; i < 3; ++i) {
        addLine(&m_account[i], u"tagkey%1"_s.arg(i + 1));
        m_account[i]->setMaximumWidth(80);
    }
    m_accountLabel = caption(u"口座番号"_s);
    m_accountRow =
        addGridRow(sgrid, m_accountLabel,
                   row({m_account[0], separator(u"-"_s), m_account[1], separator(u"-"_s), m_account[2]}));
    for (int i = 0; i < 3; ++i) {
        // These boxes get no typing limit, unlike the recipient's telephone parts.
        addLine(&m_senderTel[i], u"y_tel%1"_s.arg(i + 1));
        m_senderTel[i]->setMaximumWidth(70);
    }
    m_senderTelLabel = caption(u"電話番号"_s);
    m_senderTelRow = addGridRow(
        sgrid, m_senderTelLabel,
        row({m_senderTel[0], separator(u"-"_s), m_senderTel[1], separator(u"-"_s), m_senderTel[2]}));

    // Buttons and the status bar that carries the hand-over.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 8);
    m_deleteButton = new QPushButton(u"削　除"_s);
    m_deleteButton->setObjectName(u"deleteBtn"_s);
    m_saveButton = new QPushButton(u"保　存"_s);
    m_saveButton->setObjectName(u"operate_btn"_s);
    // Enter in a field saves the record.
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(u"キャンセル"_s);
    m_cancelButton->setObjectName(u"IconButton1"_s);
    for (QPushButton *button : {m_deleteButton, m_saveButton, m_cancelButton})
        button->setMinimumWidth(110);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    outer->addLayout(buttons);
    // The buttons as in every editor: save and cancel first, the delete button last.
    setTabOrder(m_saveButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_deleteButton);

    // The panels are more than display: the second one is where the record id is stored.
    auto *status = new QStatusBar;
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel;
        m_panels[i]->setMinimumWidth(60);
        status->addWidget(m_panels[i]);
    }
    outer->addWidget(status);

    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveClicked(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    resize(860, 540);
}

// Creates the line edit, stores it in the caller's member and returns it, so that a call can stand
// directly inside addGridRow(). It has no parent until a layout takes it in. A limit is only noted
// as a property here; setText() turns it into a maximum length once the stored value is known. A
// maxLength of 0 or less means no limit.
QLineEdit *HistoryRecordDialog::addLine(QLineEdit **field, const QString &name, int maxLength)
{
    *field = new QLineEdit;
    (*field)->setObjectName(name);
    if (maxLength > 0)
        (*field)->setProperty("typedLimit", maxLength);
    return *field;
}

void HistoryRecordDialog::setText(QLineEdit *field, const QString &text) const
{
    // The typing limit never cuts a stored value short: a longer one would be lost on saving.
    const int limit = field->property("typedLimit").toInt();
    // The maximum is set before the text, because setText() of a line edit cuts what exceeds it.
    // With a limit of 3, a stored text of 5 characters raises the maximum to 5, while an empty one
    // leaves it at 3. Without the property toInt() gives 0, and 32767, the usual maximum of a line
    // edit, applies.
    field->setMaxLength(limit > 0 ? std::max<int>(limit, int(text.size())) : 32767);
    field->setText(text);
}

// Has to be called before the dialog is shown, because start() loads the record whose id stands in
// the panel.
void HistoryRecordDialog::setHandOver(const QString &mode, const QString &recordId)
{
    m_panels[0]->setText(mode);
    m_panels[1]->setText(recordId);
}

// An index outside 0 to 2 gives an empty string instead of reading past the array.
QString HistoryRecordDialog::statusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index]->text() : QString();
}

// Only shows, hides and captions rows. A hidden field is still filled by setFields() and read by
// fields(), so a value the edition does not display survives a save.
void HistoryRecordDialog::applyEditionLayout()
{
    const EditorLayout l = EditorLayout::historyRecord(m_editionCode);
    m_recipientBand->setText(l.heading);
    m_senderBand->setText(l.senderCaption);
    m_goodsGroup->setTitle(l.goodsCaption);
    for (int i = 0; i < 5; ++i) {
        // value() gives an empty text where the edition has fewer labels than there are rows.
        m_goodsLabel[i]->setText(l.goodsLabels.value(i));
        // Shows the first goodsShown rows: with 3, rows 0 to 2 are visible and rows 3 and 4
        // hidden.
        m_goodsRow[i]->setVisible(i < l.goodsShown);
    }
    m_dateLabel->setText(l.dateCaption);
    // An empty caption is the layout's way of saying that the edition has no such row; the amount
    // row follows the same rule.
    m_dateRow->setVisible(!l.dateCaption.isEmpty());
    m_year->setVisible(l.yearShown);
    m_yearUnit->setVisible(l.yearShown);
    m_timeRow->setVisible(!l.timeBands.isEmpty());
    m_countRow->setVisible(l.piecesShown);
    m_amountLabel->setText(l.amountCaption);
    m_amountRow->setVisible(!l.amountCaption.isEmpty());
    m_weightRow->setVisible(l.weightShown);
    m_insuredRow->setVisible(l.insuredShown);
    m_accountRow->setVisible(l.accountShown);
    for (QWidget *w : {m_senderZipRow, m_senderAddressRow[0], m_senderAddressRow[1], m_senderTelRow})
        w->setVisible(l.senderAddressShown);

    // The list holds the edition's bands even where the row is hidden, so a stored band stays.
    m_timeBand->clear();
    // The layout's own band list decides only whether the row shows; the entries come from the
    // edition's traits, the same list setFields() searches, so the indexes agree.
    m_timeBand->addItems(editionTraits(m_editionCode).timeBands);
}

// The order matters: the layout fills the time-band list that setFields() selects from, and
// clearing that list afterwards would lose the selection.
void HistoryRecordDialog::start()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    applyEditionLayout();
    HistoryRecord record;
    record.load(m_dbPath, m_panels[1]->text(), m_editionCode);
    setFields(record);
    // Taken from the widgets, not from the loaded record, because splitting and rejoining can
    // change a text: an empty telephone number comes back as two dashes. Untouched fields thus
    // compare equal when saving.
    m_shown = fields();
}

// Spreads the record over the boxes; fields() is its counterpart, and a change in how one splits a
// value needs the matching change in the other.
void HistoryRecordDialog::setFields(const HistoryRecord &r)
{
    setText(m_slipNumber, r.number);
    setText(m_userId, r.userid);
    setText(m_name, r.namae);
    // 1234567 becomes 123 and 4567. Nothing is dropped for other lengths: the second box takes all
    // that follows the third character, and setText() widens its limit if needed, so joining the
    // two gives the stored text again.
    setText(m_zip1, r.zipcode.left(3));
    setText(m_zip2, r.zipcode.mid(3));
    for (int i = 0; i < 3; ++i)
        setText(m_address[i], r.address[i]);
    for (int i = 0; i < 3; ++i)
        setText(m_tel[i], SplitDash(r.tel, i + 1));
    for (int i = 0; i < 5; ++i)
        setText(m_goods[i], r.goods[i]);
    // A date without a separator appears whole in the year box, with month and day empty.
    setText(m_year, datePart(r.arrivedate, 1));
    setText(m_month, datePart(r.arrivedate, 2));
    setText(m_day, datePart(r.arrivedate, 3));
    setText(m_count, r.num);
    setText(m_amount, r.amount);
    setText(m_weight, r.kg);
    setText(m_insured, r.hoken);
    setText(m_senderName, r.snamae);
    setText(m_senderZip1, r.szipcode.left(3));
    setText(m_senderZip2, r.szipcode.mid(3));
    for (int i = 0; i < 2; ++i)
        setText(m_senderAddress[i], r.saddress[i]);
    for (int i = 0; i < 3; ++i)
        setText(m_senderTel[i], SplitDash(r.stel, i + 1));
    for (int i = 0; i < 3; ++i)
        setText(m_account[i], r.snumber[i]);

    // Only the first entries of the list may be selected by a stored band; any other text, "印刷しない"
    // among them, selects nothing, stays shown in the box and is saved back as it is unless the
    // user chooses another band.
    const EditionTraits &traits = editionTraits(m_editionCode);
    const int selectable = traits.selectableTimeBands;
    const int found = int(WaveDash::indexIn(traits.timeBands, r.timeselect));
    // Remembered separately because a box with nothing selected has no current text to give back;
    // fields() falls back to this value.
    m_storedTimeBand = r.timeselect;
    m_timeBand->setPlaceholderText(r.timeselect);
    // A band that is in the list but beyond the selectable part counts as not found: with 5
    // selectable entries, index 4 is selected, while index 5 gives -1 and the placeholder shows
    // the stored text.
    m_timeBand->setCurrentIndex(found >= 0 && found < selectable ? found : -1);
}

// Reads all boxes, hidden ones included, so the result is a complete record and not just the
// changes. start() uses it for the snapshot and saveClicked() for the record to write.
HistoryRecord HistoryRecordDialog::fields() const
{
    HistoryRecord r;
    r.number = m_slipNumber->text();
    r.userid = m_userId->text();
    r.namae = m_name->text();
    r.zipcode = m_zip1->text() + m_zip2->text();
    for (int i = 0; i < 3; ++i)
        r.address[i] = m_address[i]->text();
    // Both dashes are written even when parts are empty, so each part keeps its position: a number
    // with only the middle part filled, 123, becomes -123-.
    r.tel = m_tel[0]->text() + u'-' + m_tel[1]->text() + u'-' + m_tel[2]->text();
    for (int i = 0; i < 5; ++i)
        r.goods[i] = m_goods[i]->text();
    // The separators are fixed in the same way; three empty boxes give two slashes.
    r.arrivedate = m_year->text() + u'/' + m_month->text() + u'/' + m_day->text();
    // Index -1 means that the user has not chosen a band, so the stored text is returned,
    // including one the list does not offer.
    r.timeselect = m_timeBand->currentIndex() >= 0 ? m_timeBand->currentText() : m_storedTimeBand;
    r.num = m_count->text();
    r.amount = m_amount->text();
    r.kg = m_weight->text();
    r.hoken = m_insured->text();
    r.snamae = m_senderName->text();
    r.szipcode = m_senderZip1->text() + m_senderZip2->text();
    for (int i = 0; i < 2; ++i)
        r.saddress[i] = m_senderAddress[i]->text();
    r.stel = m_senderTel[0]->text() + u'-' + m_senderTel[1]->text() + u'-' + m_senderTel[2]->text();
    for (int i = 0; i < 3; ++i)
        r.snumber[i] = m_account[i]->text();
    return r;
}

// Returns true only when the record was written. A length problem or a failed write is reported
// and leaves the dialog open, with the entries still there to correct or retry.
bool HistoryRecordDialog::saveClicked()
{
    const HistoryRecord record = fields();
    // A printed slip is recorded whole: only what the user typed here must keep to the limits.
    const QString problem = record.lengthProblem(&m_shown);
    if (!problem.isEmpty()) {
        InfoMessage(this, u"確認"_s, problem);
        return false;
    }
    // A save that changed nothing is said so: the user must not believe a correction was kept.
    if (!record.save(m_dbPath, m_panels[1]->text(), m_editionCode)) {
        InfoMessage(this, u"確認"_s, u"[保存できませんでした]送付履歴を更新できませんでした。"_s);
        return false;
    }
    // Emitted after the write and before the dialog closes, so a listener that reads the history
    // again finds the new values.
    emit historyChanged();
    accept();
    return true;
}

// Returns true only when the row was removed. Edits in the fields play no part: the row is
// identified by the id in the status panel alone.
bool HistoryRecordDialog::deleteClicked()
{
    // Any answer other than OK, such as closing the question, counts as a refusal.
    if (TaskMessage(this, QGuiApplication::applicationDisplayName(), u"削除してもよろしいですか？"_s,
                    QuestionIcon, OkButton | CancelButton, QString()) != ResultOk)
        return false;
    if (!HistoryRecord::remove(m_dbPath, m_panels[1]->text())) {
        InfoMessage(this, u"確認"_s, u"削除に失敗しました"_s);
        return false;
    }
    emit historyChanged();
    accept();
    return true;
}

// The fields are filled before the base class handles the event, so the record is in place when
// QDialog finishes showing the window.
void HistoryRecordDialog::showEvent(QShowEvent *event)
{
    // Reading the row is the first step of the command that opened the dialog.
    CommandGuard::run(this, [this] { start(); });
    QDialog::showEvent(event);
}
