/*
 * Builds the sender form, fills it from the store, and writes it back or removes the entry. The
 * text of the status-bar label is where the sender's ID lives: setSenderId writes it before the
 * dialog is shown, showEvent has dataRead load the record for it, and fields and deleteClicked
 * read it again. An empty text means a new sender. A successful save or deletion emits its signal
 * first and then accepts, so connected code hears of the change before the dialog closes.
 */
#include "ui/dialogs/SenderDialog.h"

#include "base/AppFolders.h"
#include "store/SenderRepository.h"
#include "ui/common/EditorRows.h"
#include "ui/common/Messages.h"
#include "ui/common/PostalCodeBoxes.h"
#include "ui/common/StoredChoiceBox.h"
#include "ui/dialogs/PostalCodeGuide.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kUpdated = u"正常に更新しました"_s;
const QString kSaveFailed = u"登録に失敗しました"_s;
const QString kGone = u"[保存できませんでした]このデータは削除されています。"_s;
// Appended to the heading's text, so the sentence names the entry the way the edition's heading
// does.
const QString kKeepOne = u"は1つ以上は残してください。"_s;
const QString kDeleteQuestion = u"削除してもよろしいですか？"_s;
// %1 stands twice for the heading's text and %2 once for the number of recipients; the first arg()
// call fills both %1 places.
const QString kInUse =
    u"この%1は%2件のお届け先で使われています。削除すると、それらのお届け先には%1が表示されなくなります。"_s;
const QString kDeleteFailed = u"削除に失敗しました"_s;

} // namespace

SenderDialog::SenderDialog(const AppFolders &folders, PostalCodeGuide *guide, QWidget *parent)
    : QDialog(parent), m_store(folders), m_layout(EditorLayout::sender(EditionCode(folders.editionCode()))),
      m_guide(guide)
{
    setObjectName(u"fsenderEdit"_s);
    setModal(true);
    build();
    // Has to follow build(), because the box pointers passed here are null until then.
    m_postal = new PostalCodeBoxes({m_zip1, m_zip2, m_area, m_city, m_location, m_building},
                                   m_store.postalDirectory(), this);
}

void SenderDialog::build()
{
    using R = EditorRows;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_heading = new QLabel(m_layout.heading);
    m_heading->setObjectName(u"Label4"_s);
    outer->addWidget(R::band(QString(), m_heading));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 6);
    body->setSpacing(6);
    outer->addLayout(body, 1);
    m_name = R::box(u"y_namae"_s, true);
    R::addRow(body, R::caption(u"お名前"_s), m_name);
    m_zip1 = R::box(u"y_yubin1"_s, false, 3, 48);
    m_zip2 = R::box(u"y_yubin2"_s, false, 4, 58);
    m_guideButton = new QPushButton(u"郵便番号検索"_s);
    m_guideButton->setObjectName(u"Button2"_s);
    // Push buttons in a QDialog are auto-default, so Enter in a text box could otherwise open the
    // guide.
    m_guideButton->setAutoDefault(false);
    // Collects the rows that the edition shows or hides as one block; the name row stays out of it
    // and is visible in every edition.
    QList<QWidget *> address;
    address.append(
        R::addRow(body, R::caption(u"郵便番号"_s), R::row({m_zip1, R::unit(u"-"_s), m_zip2, m_guideButton})));
    m_area = R::prefectureBox();
    address.append(R::addRow(body, R::caption(u"都道府県"_s), R::row({m_area})));
    m_city = R::box(u"city"_s, true);
    m_location = R::box(u"location"_s, true);
    m_building = R::box(u"building"_s, true);
    address.append(R::addRow(body, R::caption(u"市区町村"_s), m_city));
    address.append(R::addRow(body, R::caption(u"町名番地"_s), m_location));
    address.append(R::addRow(body, R::caption(u"建物等"_s), m_building));
    for (int i = 0; i < 3; ++i)
        m_tel[i] = R::box(u"y_tel%1"_s.arg(i + 1), false, 0, 64);
    address.append(R::addRow(body, R::caption(u"電話番号"_s),
                             R::row({m_tel[0], R::unit(u"-"_s), m_tel[1], R::unit(u"-"_s), m_tel[2]})));
    for (int i = 0; i < 3; ++i)
        m_account[i] = R::box(u"tagkey%1"_s.arg(i + 1), false, SenderRecord::kAccountLimit, 90);
    QWidget *accountRow =
        R::addRow(body, R::caption(u"口座番号"_s),
                  R::row({m_account[0], R::unit(u"-"_s), m_account[1], R::unit(u"-"_s), m_account[2]}));
    // Rows are hidden, not left out, so every box pointer is valid in every edition and setFields
    // and fields need no case for it.
    for (QWidget *row : address)
        row->setVisible(m_layout.senderAddressShown);
    accountRow->setVisible(m_layout.accountShown);
    body->addStretch(1);

    m_deleteButton = R::button(u"削　除"_s, u"Button1"_s);
    m_saveButton = R::button(u"保　存"_s, u"operate_btn"_s);
    m_cancelButton = R::button(u"キャンセル"_s, u"Button4"_s);
    R::buttonBar(outer, m_deleteButton, {m_saveButton, m_cancelButton});
    auto *status = new QStatusBar;
    status->setObjectName(u"StatusBar1"_s);
    status->setSizeGripEnabled(false);
    m_idPanel = new QLabel;
    status->addWidget(m_idPanel);
    outer->addWidget(status);

    // Tab runs through the boxes from top to bottom, then save and cancel, with delete last
    // although it is created first. The chain is set only now because setTabOrder needs its
    // widgets in the same window, which adding them to the layouts has done.
    QList<QWidget *> order = {m_name,         m_zip1,        m_zip2,       m_guideButton, m_area,
                              m_city,         m_location,    m_building,   m_tel[0],      m_tel[1],
                              m_tel[2],       m_account[0],  m_account[1], m_account[2],  m_saveButton,
                              m_cancelButton, m_deleteButton};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveClicked(); });
    connect(m_deleteButton, &QPushButton::clicked, this, &SenderDialog::deleteClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_guideButton, &QPushButton::clicked, this, &SenderDialog::openGuide);
    resize(520, m_layout.senderAddressShown ? 340 : 250);
}

// Only stores the ID; the boxes keep their content until the next showing or a call of dataRead.
void SenderDialog::setSenderId(const QString &senderId)
{
    m_idPanel->setText(senderId);
}

QString SenderDialog::senderId() const
{
    return m_idPanel->text();
}

void SenderDialog::showEvent(QShowEvent *event)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    dataRead();
    QDialog::showEvent(event);
    // The dialog can be shown again after use, so the focus is put back on the name instead of
    // staying where it was last.
    m_name->setFocus();
}

void SenderDialog::dataRead()
{
    // A fresh record on each call, so that setFields below overwrites every box and nothing of the
    // sender shown before remains.
    SenderRecord record;
    try {
        m_store.senders().load(record, m_idPanel->text());
    } catch (const DatabaseError &e) {
        InfoMessage(this, kConfirm, e.message());
    }
    setFields(record);
    // A new sender has nothing to delete; deleteClicked checks for the empty ID as well, since it
    // can be called directly.
    m_deleteButton->setEnabled(!m_idPanel->text().isEmpty());
}

void SenderDialog::setFields(const SenderRecord &r)
{
    m_name->setText(r.name);
    // setText cuts text at the maximum length, so the limit is raised before the text goes in. A
    // stored part of 5 characters gives max(3, 5) = 5 and stays whole; the next sender with 3 or
    // fewer brings the limit back to 3.
    m_zip1->setMaxLength(std::max<int>(3, int(r.zip1.size())));
    m_zip2->setMaxLength(std::max<int>(4, int(r.zip2.size())));
    m_zip1->setText(r.zip1);
    m_zip2->setText(r.zip2);
    m_area->setStoredText(r.area);
    m_city->setText(r.city);
    m_location->setText(r.location);
    m_building->setText(r.building);
    for (int i = 0; i < 3; ++i) {
        m_tel[i]->setText(r.tel[i]);
        // Same widening as for the postal code, with kAccountLimit as the smallest limit.
        m_account[i]->setMaxLength(std::max<int>(SenderRecord::kAccountLimit, int(r.account[i].size())));
        m_account[i]->setText(r.account[i]);
    }
}

// Takes the texts as they stand, without trimming or checking. The ID comes from the panel, and
// that is what makes saveClicked treat the record as new or existing.
SenderRecord SenderDialog::fields() const
{
    SenderRecord r;
    r.id = m_idPanel->text();
    r.name = m_name->text();
    r.zip1 = m_zip1->text();
    r.zip2 = m_zip2->text();
    r.area = m_area->storedText();
    r.city = m_city->text();
    r.location = m_location->text();
    r.building = m_building->text();
    for (int i = 0; i < 3; ++i) {
        r.tel[i] = m_tel[i]->text();
        r.account[i] = m_account[i]->text();
    }
    return r;
}

bool SenderDialog::saveClicked()
{
    SenderRecord record = fields();
    // Checked before the store is touched; a non-empty text is the message for the user and ends
    // the save.
    const QString problem = record.lengthProblem();
    if (!problem.isEmpty()) {
        InfoMessage(this, kConfirm, problem);
        return false;
    }
    // Noted before save(), because record.id is read again afterwards as the ID of the saved
    // sender, new or not.
    const bool update = !record.id.isEmpty();
    const SenderRecord::Outcome outcome = m_store.senders().save(record);
    if (outcome != SenderRecord::Outcome::Saved) {
        InfoMessage(this, kConfirm, outcome == SenderRecord::Outcome::Missing ? kGone : kSaveFailed);
        return false;
    }
    // Set before the signal and accept(), so senderId() already gives the saved ID to connected
    // code and to the caller.
    m_idPanel->setText(record.id);
    if (update)
        InfoMessage(this, kConfirm, kUpdated);
    emit senderSaved(record.id);
    accept();
    return true;
}

// Refuses to remove the last sender, asks, and then removes. A refusal, a cancelled question or a
// remove() that returns false closes the dialog as rejected; a DatabaseError leaves it open after
// the message.
void SenderDialog::deleteClicked()
{
    const QString id = m_idPanel->text();
    if (id.isEmpty())
        return;
    try {
        // With one sender left the deletion stops here; with two it goes on and leaves one.
        if (m_store.senders().count() <= 1) {
            InfoMessage(this, kConfirm, m_heading->text() + kKeepOne);
            reject();
            return;
        }
        // Recipients that name this sender would print without one: the question says how many.
        const int users = m_store.senders().recipientsUsing(id);
        // With 3 recipients using the sender, the extra text names the count and the icon is a
        // warning; with 0 the text is empty and the plain question icon is used.
        const QString content = users > 0 ? kInUse.arg(m_heading->text()).arg(users) : QString();
        if (TaskMessage(this, QGuiApplication::applicationDisplayName(), kDeleteQuestion,
                        users > 0 ? WarningIcon : QuestionIcon, OkButton | CancelButton,
                        content) != ResultOk) {
            reject();
            return;
        }
        if (!m_store.senders().remove(id)) {
            InfoMessage(this, kConfirm, kDeleteFailed);
            reject();
            return;
        }
    } catch (const DatabaseError &e) {
        InfoMessage(this, kConfirm, kDeleteFailed + u'\n' + e.message());
        return;
    }
    emit senderDeleted(id);
    accept();
}

// The guide works on the six address boxes that m_postal was given in the constructor.
void SenderDialog::openGuide()
{
    m_postal->runGuide(m_guide);
}
