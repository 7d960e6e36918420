/*
 * Edits one recipient with its sender and slip details: fills the boxes from a record, reads them
 * back, and saves or deletes the entry. The three status bar panels are working state as well as
 * display: they hold the mode, the recipient ID and a marker, and loading, saving and deleting go
 * by the ID and the marker. Callers set the sender rows and the hand-over values before showing
 * the dialog, because showEvent() calls load(). setFields() and fields() are the two directions
 * between record and boxes. Closing goes through done(), which empties the boxes for the next use,
 * so the outcome reaches callers by signals and the result code.
 */
#include "ui/dialogs/RecipientDialog.h"

#include "base/AppFolders.h"
#include "exchange/HistoryReuse.h"
#include "store/RecipientRepository.h"
#include "ui/common/EditorRows.h"
#include "ui/common/Messages.h"
#include "ui/common/PostalCodeBoxes.h"
#include "ui/common/StoredChoiceBox.h"
#include "ui/dialogs/PostalCodeGuide.h"
#include "ui/dialogs/TextListDialog.h"

#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kDeleteQuestion = u"削除してもよろしいですか？"_s;
const QString kDeleteFailed = u"削除に失敗しました"_s;
// Marker in the third panel for an entry opened from a history record. load() then leaves the
// boxes alone, and saving may ask before it changes a stored entry.
const QString kRireki = u"rireki"_s;

} // namespace

// m_layout is made from m_edition, so m_edition has to be declared before it in the class. The
// guide and the text list come from the caller and are kept as plain pointers.
RecipientDialog::RecipientDialog(const AppFolders &folders, PostalCodeGuide *guide, TextListDialog *textList,
                                 QWidget *parent)
    : QDialog(parent), m_store(folders), m_edition(EditionCode(folders.editionCode())),
      m_layout(EditorLayout::recipient(m_edition)), m_guide(guide), m_textList(textList)
{
    setObjectName(u"fcustomerEdit"_s);
    setModal(true);
    // Must be set before build(), which draws the heading band with it.
    m_bannerPath = QDir(folders.programFolder())
                       .filePath(u"images/"_s + Edition::info(folders.editionCode()).bannerFile);
    build();
    // Created after build(), because it is handed the finished address boxes.
    m_postal = new PostalCodeBoxes({m_zip1, m_zip2, m_area, m_city, m_location, m_building},
                                   m_store.postalDirectory(), this);
}

// Creates every control for every edition and then hides what m_layout does not show. Hidden boxes
// still take part in setFields() and fields(), so a value the edition does not display goes
// through load and save unchanged.
void RecipientDialog::build()
{
    using R = EditorRows;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_heading = new QLabel(m_layout.heading);
    m_heading->setObjectName(u"Label4"_s);
    outer->addWidget(R::band(m_bannerPath, m_heading));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 10, 12, 6);
    body->setSpacing(16);
    outer->addLayout(body, 1);

    // Address block.
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    body->addLayout(left, 5);
    m_name1 = R::box(u"namae1"_s, true);
    m_name2 = R::box(u"namae2"_s, true);
    R::addRow(left, R::caption(u"お名前1"_s), m_name1);
    R::addRow(left, R::caption(u"お名前2"_s), m_name2);
    m_zip1 = R::box(u"zipcode1"_s, false, 3, 48);
    m_zip2 = R::box(u"zipcode2"_s, false, 4, 58);
    m_guideButton = new QPushButton(u"郵便番号検索"_s);
    m_guideButton->setObjectName(u"Button1"_s);
    // Keeps Enter in a text box from opening the guide, since push buttons in a dialog are
    // auto-default unless told otherwise.
    m_guideButton->setAutoDefault(false);
    R::addRow(left, R::caption(u"郵便番号"_s), R::row({m_zip1, R::unit(u"-"_s), m_zip2, m_guideButton}));
    m_area = R::prefectureBox();
    R::addRow(left, R::caption(u"都道府県"_s), R::row({m_area}));
    m_city = R::box(u"city"_s, true);
    m_location = R::box(u"location"_s, true);
    m_building = R::box(u"building"_s, true);
    R::addRow(left, R::caption(u"市区町村"_s), m_city);
    R::addRow(left, R::caption(u"町名番地"_s), m_location);
    R::addRow(left, R::caption(u"建物等"_s), m_building);
    for (int i = 0; i < 3; ++i)
        m_tel[i] = R::box(u"tel%1"_s.arg(i + 1), false, 0, 64);
    R::addRow(left, R::caption(u"電話番号"_s),
              R::row({m_tel[0], R::unit(u"-"_s), m_tel[1], R::unit(u"-"_s), m_tel[2]}));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(u"notes"_s);
    // Tab moves on to the sender list instead of putting a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    m_notes->setMinimumHeight(60);
    m_notes->setMaximumHeight(90);
    auto *notesLabel = R::caption(u"備　考"_s);
    notesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    R::addRow(left, notesLabel, m_notes);

    m_senderGroup = new QGroupBox(m_layout.senderCaption);
    m_senderGroup->setObjectName(u"GroupBox2"_s);
    auto *senderLayout = new QVBoxLayout(m_senderGroup);
    // The ID column is for the eye; the chosen ID is asked from the model by row number, see
    // chosenSenderId().
    m_senders = new RecordListModel({u"ID"_s, u"お名前"_s}, false, this);
    m_senderList = new QTableView;
    m_senderList->setObjectName(u"companylist"_s);
    m_senderList->setModel(m_senders);
    m_senderList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_senderList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_senderList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab passes through the list to the slip details; only the arrows choose another sender.
    m_senderList->setTabKeyNavigation(false);
    m_senderList->verticalHeader()->hide();
    m_senderList->verticalHeader()->setDefaultSectionSize(22);
    m_senderList->horizontalHeader()->setStretchLastSection(true);
    m_senderList->setColumnWidth(0, 48);
    m_senderList->setMinimumHeight(120);
    senderLayout->addWidget(m_senderList);
    left->addWidget(m_senderGroup, 1);
    // The model handles the click first, and its sort state afterwards decides the arrow: above 0
    // is ascending, anything else descending.
    connect(m_senderList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        m_senders->headerClicked(section);
        m_senderList->horizontalHeader()->setSortIndicatorShown(true);
        m_senderList->horizontalHeader()->setSortIndicator(
            section, m_senders->sortState() > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    });

    // Slip details.
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    body->addLayout(right, 5);
    m_goodsGroup = new QGroupBox(m_layout.goodsCaption);
    m_goodsGroup->setObjectName(u"GroupBox3"_s);
    auto *goodsLayout = new QVBoxLayout(m_goodsGroup);
    goodsLayout->setSpacing(4);
    for (int i = 0; i < 5; ++i) {
        // value() gives an empty label when the layout has fewer than five, so short lists need no
        // check.
        m_goodsLabels[i] = R::caption(m_layout.goodsLabels.value(i));
        m_goods[i] = R::box(u"z_goods%1"_s.arg(i + 1), true);
        m_goodsButtons[i] = new QPushButton(u"選択"_s);
        m_goodsButtons[i]->setObjectName(u"goodsSelect%1"_s.arg(i + 1));
        m_goodsButtons[i]->setAutoDefault(false);
        // The button can be clicked but is not a Tab stop, so Tab runs from one goods line to the
        // next.
        m_goodsButtons[i]->setFocusPolicy(Qt::ClickFocus);
        m_goodsButtons[i]->setFixedWidth(56);
        QWidget *line =
            R::addRow(goodsLayout, m_goodsLabels[i], R::row({m_goods[i], m_goodsButtons[i]}, false));
        line->setVisible(i < m_layout.goodsShown);
        // i is captured by value, so each button keeps its own row number after the loop has moved
        // on.
        connect(m_goodsButtons[i], &QPushButton::clicked, this, [this, i] { pickGoods(i); });
    }
    right->addWidget(m_goodsGroup);

    auto *details = new QVBoxLayout;
    details->setSpacing(6);
    right->addLayout(details);
    m_dateLabel = R::caption(m_layout.dateCaption);
    m_year = R::box(u"s_year"_s, false, 0, 56);
    m_month = R::box(u"s_Month"_s, false, 0, 40);
    m_day = R::box(u"s_day"_s, false, 0, 40);
    m_yearUnit = R::unit(u"年"_s);
    QWidget *dateRow =
        R::addRow(details, m_dateLabel,
                  R::row({m_year, m_yearUnit, m_month, R::unit(u"月"_s), m_day, R::unit(u"日"_s)}));
    // An empty caption in the layout means that the edition has no date row. The year can be
    // hidden by itself, leaving month and day.
    dateRow->setVisible(!m_layout.dateCaption.isEmpty());
    m_year->setVisible(m_layout.yearShown);
    m_yearUnit->setVisible(m_layout.yearShown);

    m_timeBand = new StoredChoiceBox;
    m_timeBand->setObjectName(u"timeSelect"_s);
    m_timeBand->setMinimumWidth(150);
    m_timeBand->setEntries(m_layout.timeBands, m_layout.selectableTimeBands);
    R::addRow(details, R::caption(u"希望時間帯"_s), R::row({m_timeBand}))
        ->setVisible(!m_layout.timeBands.isEmpty());

    m_amountLabel = R::caption(m_layout.amountCaption);
    m_amount = R::box(u"z_kingaku"_s, false, 0, 120);
    m_pieces = R::box(u"z_num1"_s, false, 0, 120);
    m_weight = R::box(u"z_kg"_s, false, 0, 120);
    m_insured = R::box(u"z_value"_s, false, 0, 120);
    for (QLineEdit *number : {m_amount, m_pieces, m_weight, m_insured})
        number->setAlignment(Qt::AlignRight);
    // The amount row follows the date row's rule of an empty caption; the other three have a flag
    // each in the layout.
    R::addRow(details, m_amountLabel, R::row({m_amount}))->setVisible(!m_layout.amountCaption.isEmpty());
    R::addRow(details, R::caption(u"個　数"_s), R::row({m_pieces}))->setVisible(m_layout.piecesShown);
    R::addRow(details, R::caption(u"重　量"_s), R::row({m_weight}))->setVisible(m_layout.weightShown);
    R::addRow(details, R::caption(u"保険金額"_s), R::row({m_insured}))->setVisible(m_layout.insuredShown);
    right->addStretch(1);

    m_deleteButton = R::button(u"削　除"_s, u"deleteBtn"_s);
    m_saveButton = R::button(u"保　存"_s, u"operate_btn"_s);
    m_cancelButton = R::button(u"キャンセル"_s, u"IconButton1"_s);
    R::buttonBar(outer, m_deleteButton, {m_saveButton, m_cancelButton});

    auto *status = new QStatusBar;
    status->setObjectName(u"StatusBar1"_s);
    status->setSizeGripEnabled(false);
    // Mode, recipient ID and marker, in this order; setHandOver() fills them and other methods
    // read them back by index.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel;
        m_panels[i]->setMinimumWidth(60);
        status->addWidget(m_panels[i]);
    }
    outer->addWidget(status);

    // Tab order: the address block top to bottom, then the sender, the details and the buttons.
    QList<QWidget *> order = {m_name1,  m_name2,  m_zip1,     m_zip2,      m_guideButton,
                              m_area,   m_city,   m_location, m_building,  m_tel[0],
                              m_tel[1], m_tel[2], m_notes,    m_senderList};
    for (QLineEdit *line : m_goods)
        order.append(line);
    // The delete button comes last, behind save and cancel, although it is created before them.
    order += {m_year,   m_month,   m_day,        m_timeBand,     m_amount,      m_pieces,
              m_weight, m_insured, m_saveButton, m_cancelButton, m_deleteButton};
    // Linked pair by pair from the front: each call places one widget behind its predecessor.
    // setTabOrder() needs both in the same window, so this runs after all the rows are in the
    // layout.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveClicked(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_guideButton, &QPushButton::clicked, this, &RecipientDialog::openGuide);
    resize(880, 600);
}

// Call before showing the dialog. An empty recipientId stands for a new entry; closing clears the
// ID and the marker, so they have to be handed over again for each use.
void RecipientDialog::setHandOver(const QString &mode, const QString &recipientId, const QString &marker)
{
    m_panels[0]->setText(mode);
    m_panels[1]->setText(recipientId);
    m_panels[2]->setText(marker);
}

// An index outside 0 to 2 gives an empty string.
QString RecipientDialog::statusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index]->text() : QString();
}

// Drops the current choice, so call it before setFields(): that selects the sender by ID and needs
// the rows to be there.
void RecipientDialog::setSenderRows(const QList<RecordListModel::Row> &rows)
{
    m_senders->setRows(rows);
    m_senderList->clearSelection();
}

// Used by load() for a new entry only; a stored recipient brings its own sender ID.
void RecipientDialog::setDefaultSenderId(const QString &senderId)
{
    m_defaultSenderId = senderId;
}

// The boxes are filled before the base class handles the event, at each show and not just the
// first.
void RecipientDialog::showEvent(QShowEvent *event)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    load();
    QDialog::showEvent(event);
    m_name1->setFocus();
}

void RecipientDialog::load()
{
    // The history commands fill every box and the sender list themselves.
    if (m_panels[2]->text() == kRireki)
        return;
    m_senderList->clearSelection();
    const QString id = m_panels[1]->text();
    // Only an entry with an ID can be deleted. saveClicked() enables the button later, once a new
    // entry has received its ID.
    m_deleteButton->setEnabled(!id.isEmpty());
    if (id.isEmpty()) {
        // A new entry only gets its sender selected here. The other boxes are already empty,
        // because done() cleared them at the last close.
        chooseSender(m_defaultSenderId);
        return;
    }
    RecipientRecord record;
    try {
        m_store.recipients().load(record, id, m_edition);
    } catch (const DatabaseError &e) {
        InfoMessage(this, kConfirm, e.message());
    }
    setFields(record);
}

// The counterpart of fields(): a new box has to be added to both, or its value is lost on saving.
// The record's ID is not taken over here, as it lives in the second panel.
void RecipientDialog::setFields(const RecipientRecord &r)
{
    m_name1->setText(r.name1);
    m_name2->setText(r.name2);
    // The typing limits never cut a stored value short.
    m_zip1->setMaxLength(std::max<int>(3, int(r.zip1.size())));
    m_zip2->setMaxLength(std::max<int>(4, int(r.zip2.size())));
    // Set after the limits, because QLineEdit cuts a text to its maximum length. A first part of 5
    // characters raises the limit from 3 to 5, and the next record with 3 brings it back to 3.
    m_zip1->setText(r.zip1);
    m_zip2->setText(r.zip2);
    m_area->setStoredText(r.area);
    m_city->setText(r.city);
    m_location->setText(r.location);
    m_building->setText(r.building);
    for (int i = 0; i < 3; ++i)
        m_tel[i]->setText(r.tel[i]);
    m_notes->setPlainText(r.notes);
    // An ID that is empty or not among the sender rows leaves no sender selected.
    chooseSender(r.senderId);
    for (int i = 0; i < 5; ++i)
        m_goods[i]->setText(r.goods[i]);
    m_year->setText(r.year);
    m_month->setText(r.month);
    m_day->setText(r.day);
    m_timeBand->setStoredText(r.timeBand);
    m_amount->setText(r.amount);
    m_pieces->setText(r.pieces);
    m_weight->setText(r.weight);
    m_insured->setText(r.insured);
}

// Takes the texts as they stand, without trimming or checking. The ID comes from the second panel,
// so it is empty for a new entry.
RecipientRecord RecipientDialog::fields() const
{
    RecipientRecord r;
    r.id = m_panels[1]->text();
    r.name1 = m_name1->text();
    r.name2 = m_name2->text();
    r.zip1 = m_zip1->text();
    r.zip2 = m_zip2->text();
    r.area = m_area->storedText();
    r.city = m_city->text();
    r.location = m_location->text();
    r.building = m_building->text();
    for (int i = 0; i < 3; ++i)
        r.tel[i] = m_tel[i]->text();
    r.notes = m_notes->toPlainText();
    r.senderId = chosenSenderId();
    for (int i = 0; i < 5; ++i)
        r.goods[i] = m_goods[i]->text();
    r.year = m_year->text();
    r.month = m_month->text();
    r.day = m_day->text();
    r.timeBand = m_timeBand->storedText();
    r.amount = m_amount->text();
    r.pieces = m_pieces->text();
    r.weight = m_weight->text();
    r.insured = m_insured->text();
    return r;
}

// Empty when no sender is selected. The row number is turned into an ID by the model, which also
// holds after the list was sorted.
QString RecipientDialog::chosenSenderId() const
{
    const QModelIndexList rows = m_senderList->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : m_senders->id(rows.first().row());
}

// An empty ID is not looked up; like an unknown one it counts as row -1 and clears the selection.
void RecipientDialog::chooseSender(const QString &senderId)
{
    const int row = senderId.isEmpty() ? -1 : m_senders->rowOf(senderId);
    if (row < 0) {
        m_senderList->clearSelection();
        return;
    }
    m_senderList->selectRow(row);
    // The chosen sender may be far down a long list, so it is brought into view.
    m_senderList->scrollTo(m_senders->index(row, 0));
}

// Returns false when the save must stop. It may also empty the ID in record, which turns the
// update into an addition, so the caller has to save this same record and not read the boxes again
// before that.
bool RecipientDialog::confirmHistoryUpdate(RecipientRecord *record)
{
    // Only an entry opened from a history record may meet a stored entry that is not what the
    // user thinks it is: the record names the entry by an ID alone.
    if (m_panels[2]->text() != kRireki || record->id.isEmpty())
        return true;
    RecipientRecord stored;
    try {
        if (!m_store.recipients().load(stored, record->id, m_edition))
            return true;
    } catch (const DatabaseError &) {
        return true; // the save itself says what is wrong
    }
    // Compares the stored entry with what the boxes hold now. Without a difference there is
    // nothing to overwrite and no question is asked.
    const QStringList changed = HistoryReuse::changes(stored, *record);
    if (changed.isEmpty())
        return true;
    QMessageBox question(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                         HistoryReuse::updateQuestion(stored), QMessageBox::NoButton, this);
    question.setObjectName(u"historyUpdateQuestion"_s);
    question.setInformativeText(u"変わる項目:\n"_s + changed.join(u'\n'));
    QPushButton *update = question.addButton(u"更新する"_s, QMessageBox::AcceptRole);
    QPushButton *addNew = question.addButton(u"新しいお届け先として登録"_s, QMessageBox::ActionRole);
    QPushButton *cancel = question.addButton(u"キャンセル"_s, QMessageBox::RejectRole);
    update->setObjectName(u"updateEntry"_s);
    addNew->setObjectName(u"addAsNewEntry"_s);
    // Enter, Esc and closing the box all mean cancel, so a stored entry is overwritten only after
    // a deliberate click on the update button.
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    // The buttons are custom ones, for which the value returned by exec() has no fixed meaning;
    // the clicked button is compared instead.
    if (question.clickedButton() == update)
        return true;
    if (question.clickedButton() != addNew)
        return false;
    // The ID is cleared in the record for this save and in the panel for a later one. If the save
    // fails, the next try reads an empty ID from the panel and adds again, without touching the
    // old entry.
    record->id.clear();
    m_panels[0]->setText(HistoryReuse::addMode());
    m_panels[1]->clear();
    return true;
}

// Returns true only when everything was saved and the dialog has closed. After a cancelled
// question or a failed save it stays open with the user's entries.
bool RecipientDialog::saveClicked()
{
    RecipientRecord record = fields();
    if (!confirmHistoryUpdate(&record))
        return false;
    RecipientRecord::Outcome outcome = RecipientRecord::Outcome::AddressFailed;
    // record is passed so that its ID can be filled in for a new entry; the lines below take the
    // ID from it.
    outcome = m_store.recipients().save(record, m_edition);
    // Covers a partial save too: with an outcome other than Saved and the two address failures,
    // the ID is kept and the signal sent, and the user still gets the message below with the
    // dialog open.
    if (!record.id.isEmpty() && outcome != RecipientRecord::Outcome::AddressMissing &&
        outcome != RecipientRecord::Outcome::AddressFailed) {
        // The address row exists now: a second try updates it instead of adding another.
        m_panels[1]->setText(record.id);
        m_deleteButton->setEnabled(true);
        // Sent before the dialog closes, so a receiver hears of the new ID even if the rest of the
        // save failed and the user then cancels.
        emit recipientSaved(record.id);
    }
    if (outcome != RecipientRecord::Outcome::Saved) {
        InfoMessage(this, kConfirm, RecipientRecord::outcomeMessage(outcome));
        return false;
    }
    // Ends in done(), which empties the boxes and the ID panel; nothing may be read from them
    // after this.
    accept();
    return true;
}

bool RecipientDialog::deleteClicked()
{
    // A copy, because done() clears the panel. An entry without an ID was not stored yet, so there
    // is nothing to delete.
    const QString id = m_panels[1]->text();
    if (id.isEmpty())
        return false;
    // Anything but OK, including closing the message, leaves the entry in place.
    if (TaskMessage(this, QGuiApplication::applicationDisplayName(), kDeleteQuestion, QuestionIcon,
                    OkButton | CancelButton, QString()) != ResultOk)
        return false;
    bool removed = false;
    try {
        removed = m_store.recipients().remove(id);
    } catch (const DatabaseError &) {
        // An exception and a plain false from remove() are treated alike: one message, and the
        // dialog stays open.
        removed = false;
    }
    if (!removed) {
        InfoMessage(this, kConfirm, kDeleteFailed);
        return false;
    }
    emit recipientDeleted(id);
    // A result code of its own, so the caller of exec() can tell a deletion from a save or a
    // cancel.
    done(Deleted);
    return true;
}

void RecipientDialog::openGuide()
{
    m_postal->runGuide(m_guide);
}

// The goods text is replaced only when the list was accepted with an entry selected; otherwise the
// typed text stays.
void RecipientDialog::pickGoods(int row)
{
    if (row < 0 || row >= 5)
        return;
    if (m_textList->openList() == QDialog::Accepted && !m_textList->selectedId().isEmpty())
        m_goods[row]->setText(m_textList->selectedText());
}

// accept(), reject() and the Deleted code all pass through here. The boxes are cleared after the
// close, so fields() gives an empty record once exec() has returned.
void RecipientDialog::done(int result)
{
    QDialog::done(result);
    clearBoxes();
}

void RecipientDialog::clearBoxes()
{
    // An empty record also resets the limits of the postal code boxes to 3 and 4 and clears the
    // sender choice.
    setFields(RecipientRecord());
    m_senderList->clearSelection();
    m_panels[1]->clear();
    // A marker left behind would make the next load() take an ordinary entry for one from the
    // history and leave its boxes empty.
    m_panels[2]->clear();
}
