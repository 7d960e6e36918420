/*
 * Builds one dialog from the layout of an edition, in which the user ticks the groups to exchange
 * and fills in their new values. Every widget is created whatever the edition, and what the layout
 * leaves out is only hidden, so the rest of the code can use each pointer without a null check.
 * exchange() turns the boxes into an ItemExchange, while pickGoods() fills a goods line from the
 * text list handed to the constructor. Nothing is written to a store here: the run button merely
 * accepts the dialog, and the values are there for the caller to read.
 */
#include "ui/dialogs/ItemEditDialog.h"

#include "ui/common/EditorRows.h"
#include "ui/common/StoredChoiceBox.h"
#include "ui/dialogs/TextListDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kInstruction = u"入れ替えたい項目にチェックを入れてください"_s;
const QString kChange = u"変更する"_s;

} // namespace

// The text list is kept as a plain pointer and used unchecked by pickGoods(), so it must not be
// null and must outlive this dialog.
ItemEditDialog::ItemEditDialog(EditionCode edition, TextListDialog *textList, QWidget *parent)
    : QDialog(parent), m_layout(EditorLayout::itemExchange(edition)), m_textList(textList)
{
    using R = EditorRows;
    setObjectName(u"itemselect"_s);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *heading = new QLabel(m_layout.heading);
    heading->setObjectName(u"Label4"_s);
    outer->addWidget(R::band(QString(), heading));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 6);
    body->setSpacing(8);
    outer->addLayout(body, 1);
    body->addWidget(new QLabel(kInstruction));

    auto *goodsGroup = new QGroupBox(m_layout.goodsCaption);
    goodsGroup->setObjectName(u"GroupBox1"_s);
    auto *goodsLayout = new QVBoxLayout(goodsGroup);
    goodsLayout->setSpacing(4);
    m_goodsCheck = new QCheckBox(kChange);
    m_goodsCheck->setObjectName(u"Checkitem"_s);
    goodsLayout->addWidget(m_goodsCheck);
    QList<QWidget *> order = {m_goodsCheck};
    // All five lines are created because exchange() reads all five. Lines from goodsShown on are
    // hidden: with goodsShown at 3, indexes 0 to 2 are visible and 3 and 4 are not. The fifth box
    // breaks the naming series, so code that looks boxes up by object name must ask for Edit1
    // there.
    for (int i = 0; i < 5; ++i) {
        m_goods[i] = R::box(i < 4 ? u"z_goods%1"_s.arg(i + 1) : u"Edit1"_s, true);
        auto *pick = new QPushButton(u"選択"_s);
        pick->setObjectName(u"goodsSelect%1"_s.arg(i + 1));
        // Push buttons in a QDialog are auto-default, so without this Enter in a text box could
        // open the text list. Click focus also keeps the button out of the Tab chain, which runs
        // from one goods line to the next.
        pick->setAutoDefault(false);
        pick->setFocusPolicy(Qt::ClickFocus);
        pick->setFixedWidth(56);
        R::addRow(goodsLayout, R::caption(m_layout.goodsLabels.value(i)), R::row({m_goods[i], pick}, false))
            ->setVisible(i < m_layout.goodsShown);
        connect(pick, &QPushButton::clicked, this, [this, i] { pickGoods(i); });
        order.append(m_goods[i]);
    }
    body->addWidget(goodsGroup);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    body->addLayout(grid);
    int row = 0;
    m_dateCheck = new QCheckBox;
    m_dateCheck->setObjectName(u"CheckDate"_s);
    auto *dateLabel = R::caption(m_layout.dateCaption);
    dateLabel->setObjectName(u"StaticText22"_s);
    m_year = R::box(u"s_year"_s, false, 0, 56);
    m_month = R::box(u"s_Month"_s, false, 0, 40);
    m_day = R::box(u"s_day"_s, false, 0, 40);
    auto *yearUnit = R::unit(u"年"_s);
    QWidget *dateBoxes = R::row({m_year, yearUnit, m_month, R::unit(u"月"_s), m_day, R::unit(u"日"_s)});
    m_year->setVisible(m_layout.yearShown);
    yearUnit->setVisible(m_layout.yearShown);
    // An empty caption is how the layout says that the edition has no date group; the amount group
    // below works the same way. The casts give the braced list a single element type, which the
    // loop needs.
    const bool dateShown = !m_layout.dateCaption.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_dateCheck), static_cast<QWidget *>(dateLabel), dateBoxes})
        w->setVisible(dateShown);
    grid->addWidget(m_dateCheck, row, 0);
    grid->addWidget(dateLabel, row, 1);
    grid->addWidget(dateBoxes, row++, 2);

    m_timeCheck = new QCheckBox;
    m_timeCheck->setObjectName(u"Checktime"_s);
    auto *timeLabel = R::caption(u"希望時間帯"_s);
    m_timeBand = new StoredChoiceBox;
    m_timeBand->setObjectName(u"timeSelect"_s);
    m_timeBand->setMinimumWidth(150);
    m_timeBand->setEntries(m_layout.timeBands);
    QWidget *timeBoxes = R::row({m_timeBand});
    // This group has a fixed caption, so an empty band list is what marks it as absent.
    const bool timeShown = !m_layout.timeBands.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_timeCheck), static_cast<QWidget *>(timeLabel), timeBoxes})
        w->setVisible(timeShown);
    grid->addWidget(m_timeCheck, row, 0);
    grid->addWidget(timeLabel, row, 1);
    grid->addWidget(timeBoxes, row++, 2);

    m_amountCheck = new QCheckBox;
    m_amountCheck->setObjectName(u"CheckKingaku"_s);
    auto *amountLabel = R::caption(m_layout.amountCaption);
    amountLabel->setObjectName(u"StaticText18"_s);
    m_amount = R::box(u"z_kingaku"_s, false, 0, 120);
    m_amount->setAlignment(Qt::AlignRight);
    QWidget *amountBoxes = R::row({m_amount});
    const bool amountShown = !m_layout.amountCaption.isEmpty();
    for (QWidget *w :
         {static_cast<QWidget *>(m_amountCheck), static_cast<QWidget *>(amountLabel), amountBoxes})
        w->setVisible(amountShown);
    grid->addWidget(m_amountCheck, row, 0);
    grid->addWidget(amountLabel, row, 1);
    grid->addWidget(amountBoxes, row++, 2);
    grid->setColumnStretch(2, 1);
    body->addStretch(1);
    order += {m_dateCheck, m_year, m_month, m_day, m_timeCheck, m_timeBand, m_amountCheck, m_amount};

    m_runButton = R::button(u"実　行"_s, u"Button3"_s);
    m_cancelButton = R::button(u"キャンセル"_s, u"Button4"_s);
    R::buttonBar(outer, nullptr, {m_runButton, m_cancelButton});
    order += {m_runButton, m_cancelButton};
    // setTabOrder() links one pair at a time and needs both widgets in the same window, so the
    // chain is built only after everything has been placed in the layouts. Hidden widgets may stay
    // in it, as Tab skips them.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(m_runButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, m_layout.goodsShown == 5 ? 440 : 420);
}

void ItemEditDialog::showEvent(QShowEvent *event)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    QDialog::showEvent(event);
    // Set after the base class has handled the event, so that each showing starts at the first
    // group whichever box had the focus before.
    m_goodsCheck->setFocus();
}

ItemExchange ItemEditDialog::exchange() const
{
    // Texts are copied as typed, with no trimming and no check of the date or amount. Values are
    // filled in even for groups whose flag is off, so a reader has to test the flag first.
    ItemExchange e;
    e.goodsOn = m_goodsCheck->isChecked();
    for (int i = 0; i < 5; ++i)
        e.goods[i] = m_goods[i]->text();
    // A hidden group is never applied, whatever its box held when it was last shown.
    e.dateOn = m_dateCheck->isChecked() && !m_layout.dateCaption.isEmpty();
    e.year = m_year->text();
    e.month = m_month->text();
    e.day = m_day->text();
    e.timeOn = m_timeCheck->isChecked() && !m_layout.timeBands.isEmpty();
    // With nothing chosen the index is -1 and the band is returned empty, even if the group is
    // ticked.
    e.timeBand = m_timeBand->currentIndex() >= 0 ? m_timeBand->currentText() : QString();
    e.amountOn = m_amountCheck->isChecked() && !m_layout.amountCaption.isEmpty();
    e.amount = m_amount->text();
    return e;
}

void ItemEditDialog::pickGoods(int row)
{
    if (row < 0 || row >= 5)
        return;
    // The line keeps its old text when the list is cancelled or is accepted without a selected
    // entry.
    if (m_textList->openList() == QDialog::Accepted && !m_textList->selectedId().isEmpty())
        m_goods[row]->setText(m_textList->selectedText());
}
