/*
 * Edits one slip in a form and writes it to the slip's own file. openSlip reads that file into the
 * caller's values, fills the boxes and runs the dialog; saveClicked puts the boxes back into the
 * same values and writes the file. In between, SlipEditFields is the working copy: clearing, the
 * postal lookup and the guide take it from fields(), change it and put the result back into the
 * boxes. The context supplies the shared dialogs and the callbacks, which are tested before use
 * because they may be unset.
 */
#include "ui/dialogs/SlipEditDialog.h"

#include "slip/SlipValues.h"
#include "store/DatabaseError.h"
#include "store/PostalDirectory.h"
#include "ui/common/EditorRows.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/PostalCodeGuide.h"
#include "ui/dialogs/TextListDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
// This text and the next end in a line break because the cause is appended to them.
const QString kSaveFailed = u"送り状を保存できませんでした。\n"_s;
const QString kLookupFailed = u"郵便番号を調べられませんでした。\n"_s;

} // namespace

SlipEditDialog::SlipEditDialog(const Context &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_layout(SlipEditLayout::forEdition(context.edition))
{
    setObjectName(u"FDATAEDIT"_s);
    setModal(true);
    build();
}

void SlipEditDialog::build()
{
    using R = EditorRows;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_heading = new QLabel(m_layout.header);
    m_heading->setObjectName(u"headerLabel"_s);
    outer->addWidget(R::band(m_context.bannerPath, m_heading));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 10, 12, 6);
    body->setSpacing(16);
    outer->addLayout(body, 1);

    // The recipient.
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    body->addLayout(left, 5);
    m_blockHeading = new QLabel(m_layout.blockHeading);
    m_blockHeading->setObjectName(u"blockHeading"_s);
    m_blockHeading->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    left->addWidget(m_blockHeading);
    m_name = R::box(u"x_namae"_s, true);
    R::addRow(left, R::caption(u"お名前"_s), m_name);
    m_zip1 = R::box(u"x_YUBIN1"_s, false, 3, 48);
    m_zip2 = R::box(u"x_YUBIN2"_s, false, 4, 58);
    m_guideButton = R::button(u"郵便番号検索"_s, u"Button2"_s);
    R::addRow(left, R::caption(u"郵便番号"_s), R::row({m_zip1, R::unit(u"-"_s), m_zip2, m_guideButton}));
    const QString addressNames[3] = {u"x_address1"_s, u"x_address2"_s, u"x_address3"_s};
    for (int i = 0; i < 3; ++i)
        m_address[i] = R::box(addressNames[i], true);
    R::addRow(left, R::caption(u"住　所1"_s), m_address[0]);
    R::addRow(left, R::caption(u"住　所2"_s), m_address[1]);
    // No caption: the third address box continues the second address line above it.
    R::addRow(left, nullptr, m_address[2]);
    for (int i = 0; i < 3; ++i)
        m_tel[i] = R::box(u"x_tel%1"_s.arg(i + 1), false, 0, 64);
    R::addRow(left, R::caption(u"電話番号"_s),
              R::row({m_tel[0], R::unit(u"-"_s), m_tel[1], R::unit(u"-"_s), m_tel[2]}));
    m_note = new QLabel(m_layout.note);
    m_note->setObjectName(u"noteLabel"_s);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(u"color: #b22222;"_s);
    // An edition without a note gets no empty gap here.
    m_note->setVisible(!m_layout.note.isEmpty());
    left->addWidget(m_note);
    left->addStretch(1);

    // Goods, amount, date and band.
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    body->addLayout(right, 5);
    auto *goodsGroup = new QGroupBox(m_layout.goodsCaption);
    goodsGroup->setObjectName(u"goodsGroup"_s);
    auto *goodsLayout = new QVBoxLayout(goodsGroup);
    goodsLayout->setSpacing(4);
    for (int i = 0; i < 5; ++i) {
        m_goods[i] = R::box(u"z_goods%1"_s.arg(i + 1), true);
        auto *pick = new QPushButton(u"選択"_s);
        pick->setObjectName(u"Button%1"_s.arg(i + 3));
        pick->setProperty("Tag", 31 + i);
        pick->setAutoDefault(false);
        // Tab skips these buttons and goes from one goods box to the next; they are reached by
        // mouse.
        pick->setFocusPolicy(Qt::ClickFocus);
        pick->setFixedWidth(56);
        R::addRow(goodsLayout, R::caption(m_layout.goodsLabels.value(i)), R::row({m_goods[i], pick}, false))
            ->setVisible(i < m_layout.goodsShown);
        connect(pick, &QPushButton::clicked, this, [this, i] { pickGoods(i); });
    }
    right->addWidget(goodsGroup);

    m_amount = R::box(u"z_kingaku"_s, false, 0, 120);
    m_pieces = R::box(u"z_num1"_s, false, 0, 120);
    m_weight = R::box(u"z_kg"_s, false, 0, 120);
    m_insured = R::box(u"z_value"_s, false, 0, 120);
    for (QLineEdit *number : {m_amount, m_pieces, m_weight, m_insured})
        number->setAlignment(Qt::AlignRight);
    R::addRow(right, R::caption(m_layout.amountCaption), R::row({m_amount}))
        ->setVisible(!m_layout.amountCaption.isEmpty());
    m_year = R::box(u"s_year"_s, false, 0, 56);
    m_month = R::box(u"s_Month"_s, false, 0, 40);
    m_day = R::box(u"s_day"_s, false, 0, 40);
    QLabel *yearUnit = R::unit(u"年"_s);
    R::addRow(right, R::caption(m_layout.dateCaption),
              R::row({m_year, yearUnit, m_month, R::unit(u"月"_s), m_day, R::unit(u"日"_s)}))
        ->setVisible(!m_layout.dateCaption.isEmpty());
    // The year and its unit are hidden on their own, so an edition can show the row with month and
    // day only.
    m_year->setVisible(m_layout.yearShown);
    yearUnit->setVisible(m_layout.yearShown);
    m_timeBand = new QComboBox;
    m_timeBand->setObjectName(u"timeSelect"_s);
    m_timeBand->setMinimumWidth(150);
    m_timeBand->addItems(m_layout.timeBands);
    // A combo box selects its first entry when items are added to an empty list; -1 undoes that,
    // so no time band counts as chosen until the user or setFields picks one.
    m_timeBand->setCurrentIndex(-1);
    R::addRow(right, R::caption(u"希望時間帯"_s), R::row({m_timeBand}))
        ->setVisible(!m_layout.timeBands.isEmpty());
    R::addRow(right, R::caption(u"個　数"_s), R::row({m_pieces}))->setVisible(m_layout.piecesShown);
    R::addRow(right, R::caption(u"重　量"_s), R::row({m_weight}))->setVisible(m_layout.weightShown);
    R::addRow(right, R::caption(u"保険金額"_s), R::row({m_insured}))->setVisible(m_layout.insuredShown);
    right->addStretch(1);

    m_clearButton = R::button(u"全クリアー"_s, u"Button1"_s);
    m_saveButton = R::button(u"保　存"_s, u"operate_btn"_s);
    m_cancelButton = R::button(u"キャンセル"_s, u"IconButton1"_s);
    R::buttonBar(outer, m_clearButton, {m_saveButton, m_cancelButton});
    // The buttons as in every editor: save and cancel first, the clearing button last.
    setTabOrder(m_saveButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_clearButton);

    connect(m_saveButton, &QPushButton::clicked, this, &SlipEditDialog::saveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_clearButton, &QPushButton::clicked, this, &SlipEditDialog::clearClicked);
    connect(m_guideButton, &QPushButton::clicked, this, &SlipEditDialog::openGuide);
    // The filter sees Enter before the dialog can pass it to a default button, and also sees the
    // box lose the focus.
    m_zip2->installEventFilter(this);
    setMinimumSize(860, 480);
}

SlipEditFields SlipEditDialog::fields() const
{
    SlipEditFields f;
    // The recipient's ID has no box, so it is carried in a member; without it a pass through
    // fields and setFields would lose it.
    f.recipientId = m_recipientId;
    f.name = m_name->text();
    f.zip1 = m_zip1->text();
    f.zip2 = m_zip2->text();
    f.address1 = m_address[0]->text();
    f.address2 = m_address[1]->text();
    f.address3 = m_address[2]->text();
    for (int i = 0; i < 3; ++i)
        f.tel[i] = m_tel[i]->text();
    for (int i = 0; i < 5; ++i)
        f.goods[i] = m_goods[i]->text();
    f.amount = m_amount->text();
    f.year = m_year->text();
    f.month = m_month->text();
    f.day = m_day->text();
    f.timeBand = m_timeBand->currentIndex() < 0 ? QString() : m_timeBand->currentText();
    f.pieces = m_pieces->text();
    f.insured = m_insured->text();
    f.weight = m_weight->text();
    return f;
}

// Overwrites every box. setText also clears a line edit's modified mark, so a postal code put in
// here counts as untouched until the user types in it, which eventFilter relies on.
void SlipEditDialog::setFields(const SlipEditFields &f)
{
    m_recipientId = f.recipientId;
    m_name->setText(f.name);
    m_zip1->setText(f.zip1);
    m_zip2->setText(f.zip2);
    m_address[0]->setText(f.address1);
    m_address[1]->setText(f.address2);
    m_address[2]->setText(f.address3);
    for (int i = 0; i < 3; ++i)
        m_tel[i]->setText(f.tel[i]);
    for (int i = 0; i < 5; ++i)
        m_goods[i]->setText(f.goods[i]);
    m_amount->setText(f.amount);
    m_year->setText(f.year);
    m_month->setText(f.month);
    m_day->setText(f.day);
    // findText gives -1 for a band that is not in this edition's list, which shows the same as an
    // empty one: nothing chosen.
    m_timeBand->setCurrentIndex(f.timeBand.isEmpty() ? -1 : m_timeBand->findText(f.timeBand));
    m_pieces->setText(f.pieces);
    m_insured->setText(f.insured);
    m_weight->setText(f.weight);
}

void SlipEditDialog::loadFields(const SlipValues &values)
{
    // Starts from the current boxes, so a field that loadFrom does not set keeps what it holds.
    SlipEditFields f = fields();
    f.loadFrom(values, m_context.edition);
    setFields(f);
}

void SlipEditDialog::storeFields(SlipValues &values) const
{
    fields().storeInto(values, m_context.edition);
}

// Runs the editor on the caller's values, which must outlive this call. If the file does not
// exist, the form shows the values as handed over; if reading fails, the user gets the message and
// the form still opens.
int SlipEditDialog::openSlip(SlipValues &values, const QString &singleSlipPath)
{
    // Set before exec(), because saveClicked does nothing without it, and reset afterwards so that
    // no pointer to the caller's object remains.
    m_values = &values;
    m_singleSlipPath = singleSlipPath;
    setWindowTitle(QGuiApplication::applicationDisplayName());
    if (QFileInfo::exists(singleSlipPath)) {
        QString problem;
        if (!values.readFile(singleSlipPath, &problem))
            InfoMessage(this, kConfirm, problem);
    }
    // Comes after the read, which can change the values, and before the load, so the form and a
    // later save both work on padded values.
    values.padToSlotCount();
    loadFields(values);
    m_name->setFocus();
    const int result = exec();
    m_values = nullptr;
    return result;
}

// Returns true only when the file was written and the dialog accepted. Outside openSlip there are
// no values to save into, so it returns false at once.
bool SlipEditDialog::saveClicked()
{
    if (!m_values)
        return false;
    // writeFile writes the values, not the boxes, so the boxes have to go into them first.
    storeFields(*m_values);
    QString problem;
    if (!m_values->writeFile(m_singleSlipPath, &problem)) {
        // The typed fields stay: nothing is lost, the user can try again.
        InfoMessage(this, kConfirm, kSaveFailed + problem);
        return false;
    }
    // Called only after a successful write and before the dialog closes.
    if (m_context.recompose)
        m_context.recompose();
    accept();
    return true;
}

// Changes the boxes only; the slip's values and file stay as they are until a save.
void SlipEditDialog::clearClicked()
{
    SlipEditFields f = fields();
    f.clear();
    setFields(f);
}

void SlipEditDialog::lookUpZip(bool whateverAddress)
{
    SlipEditFields f = fields();
    if (!whateverAddress && !f.lookUpOnLeave())
        return;
    if (f.zip1.isEmpty() && f.zip2.isEmpty())
        return;
    // Typed or not, the code is now the one the address was looked up for.
    m_zip1->setModified(false);
    m_zip2->setModified(false);
    const PostalDirectory &directory = m_context.postalDirectory;
    // Without the directory there is nothing to look up; start-up has said so already.
    if (!directory.exists())
        return;
    QList<PostalRow> rows;
    try {
        rows = directory.lookup(f.zip());
    } catch (const DatabaseError &error) {
        InfoMessage(this, kConfirm, kLookupFailed + error.message());
        return;
    }
    // Without a withPrefecture callback the prefecture is included. Only the first address box is
    // written, and only when takeLookup reports a result to use; the other boxes stay untouched.
    if (f.takeLookup(rows, m_context.withPrefecture ? m_context.withPrefecture() : true))
        m_address[0]->setText(f.address1);
}

void SlipEditDialog::openGuide()
{
    PostalCodeGuide *guide = m_context.guide;
    if (!guide)
        return;
    SlipEditFields f = fields();
    // With nothing to search for, the guide keeps the search text it already has.
    const QString search = f.guideSearchText();
    if (!search.isEmpty())
        guide->setSearchText(search);
    if (guide->exec() != QDialog::Accepted)
        return;
    // The fields were taken before the guide opened, so everything the chosen row does not change
    // goes back into the boxes as it was.
    f.takeGuideRow(guide->selectedRow(), m_context.withPrefecture ? m_context.withPrefecture() : true);
    setFields(f);
}

// Replaces the whole text of one goods line, numbered 0 to 4, with the entry picked from the list.
// A missing list, a number outside that range or a cancelled pick changes nothing.
void SlipEditDialog::pickGoods(int line)
{
    TextListDialog *list = m_context.textList;
    if (!list || line < 0 || line >= 5)
        return;
    if (list->openList() != QDialog::Accepted)
        return;
    m_goods[line]->setText(list->selectedText());
    if (m_context.redrawPreview)
        m_context.redrawPreview();
}

bool SlipEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_zip2) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter looks up whatever address line 1 holds and goes on to it; the key goes
                // no further, so no button fires.
                lookUpZip(true);
                // Moving the focus makes m_zip2 lose it, which brings this filter a FocusOut
                // straight away. lookUpZip(true) has reset the modified marks of a filled-in code,
                // so that second pass runs as for an untouched one and does not force another
                // lookup.
                m_address[0]->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A code typed over the address fills it on leaving, as Enter does; tabbing past
            // an untouched code fills only an empty first address line.
            // (A line edit is modified by what the user types, not by setText.)
            const bool typed = m_zip1->isModified() || m_zip2->isModified();
            // The lookup is forced only when both parts are filled in and at least one was typed:
            // 100 and 0001 typed by hand gives true, while 100 with an empty second part gives
            // false and leaves the choice to lookUpOnLeave().
            lookUpZip(typed && !m_zip1->text().isEmpty() && !m_zip2->text().isEmpty());
        }
    }
    // FocusOut is passed on too, so the line edit still does its own work on losing the focus.
    return QDialog::eventFilter(watched, event);
}
