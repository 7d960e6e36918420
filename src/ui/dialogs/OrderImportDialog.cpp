/*
 * Takes order files through reading, checking, adding to the address book and, if wanted,
 * printing. load() reads the files, checks the shipments against the store and puts them in the
 * grid's model; the check boxes and the model then decide what chosen() returns. importChosen()
 * adds those shipments in steps, prints them if asked, stores their order numbers with the history
 * and reports what was left out. m_imported links the two: an import sets it to lock the button,
 * and only the next successful load() clears it.
 */
#include "ui/dialogs/OrderImportDialog.h"

#include "app/AppEnvironment.h"
#include "app/OrderImportRun.h"
#include "app/OrderShipmentModel.h"
#include "exchange/orders/OrderFile.h"
#include "exchange/orders/OrderFormat.h"
#include "store/HistoryRepository.h"
#include "store/SenderRepository.h"
#include "ui/common/CommandGuard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"注文ファイルの取り込み"_s;
const QString kFormatLine = u"%1: 出荷 %2 件(問題のあるもの %3 件、印刷済み %4 件)"_s;
const QString kAdd = u"住所録に追加する(送り状の内容も入れます)"_s;
const QString kPrint = u"今すぐ連続印刷する(注文番号を送付履歴に残します)"_s;
const QString kAgain = u"印刷済みの注文ももう一度取り込む"_s;
const QString kImport = u"取り込む"_s;
const QString kClose = u"閉じる"_s;
const QString kAdding = u"住所録に追加しています..."_s;
const QString kCancel = u"中止"_s;
const QString kStopped = u"中止しました。"_s;
const QString kNothingChosen = u"取り込む出荷がありません(チェックを入れた、問題のない行がありません)。"_s;
const QString kNotPrinted = u"印刷しませんでした。"_s;
const QString kNotRecorded = u"送付履歴の行数が印刷した枚数と合わないため、注文番号を残せませんでした。"_s;
// Shipments added per step of the progress box.
constexpr int kStep = 25;

} // namespace

OrderImportDialog::OrderImportDialog(const Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(u"OrderImportDialog"_s);
    setWindowTitle(kTitle);
    resize(1280, 560);
    auto *layout = new QVBoxLayout(this);
    m_formatLabel = new QLabel;
    m_formatLabel->setObjectName(u"OrderFormatLabel"_s);
    layout->addWidget(m_formatLabel);

    m_model = new OrderShipmentModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(u"OrderShipmentGrid"_s);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The header has no sections to size until the model is set, so this must follow setModel().
    // The last column stretches to fill the remaining width.
    const int widths[] = {28, 200, 100, 72, 220, 170, 80, 64, 64};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_grid->setColumnWidth(column, widths[column]);
    layout->addWidget(m_grid, 1);

    m_addCheck = new QCheckBox(kAdd);
    m_addCheck->setObjectName(u"OrderAddCheck"_s);
    m_addCheck->setChecked(true);
    m_printCheck = new QCheckBox(kPrint);
    m_printCheck->setObjectName(u"OrderPrintCheck"_s);
    m_againCheck = new QCheckBox(kAgain);
    m_againCheck->setObjectName(u"OrderAgainCheck"_s);
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_addCheck);
    choices->addWidget(m_printCheck);
    choices->addWidget(m_againCheck);
    choices->addStretch(1);
    layout->addLayout(choices);

    m_summaryLabel = new QLabel;
    m_summaryLabel->setObjectName(u"OrderSummaryLabel"_s);
    m_summaryLabel->setWordWrap(true);
    layout->addWidget(m_summaryLabel);
    m_leftOutText = new QPlainTextEdit;
    m_leftOutText->setObjectName(u"OrderLeftOutText"_s);
    m_leftOutText->setReadOnly(true);
    m_leftOutText->setMaximumHeight(90);
    m_leftOutText->hide();
    layout->addWidget(m_leftOutText);

    auto *buttons = new QDialogButtonBox;
    // The button box's own accepted() signal is left unconnected, so importing does not close the
    // dialog and the summary stays readable.
    m_importButton = buttons->addButton(kImport, QDialogButtonBox::AcceptRole);
    m_importButton->setObjectName(u"OrderImportButton"_s);
    QPushButton *close = buttons->addButton(kClose, QDialogButtonBox::RejectRole);
    close->setObjectName(u"OrderCloseButton"_s);
    layout->addWidget(buttons);

    // Printing needs the recipients in the book: it adds them as well.
    connect(m_printCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_addCheck->setChecked(true);
        // Locking the box keeps the two choices consistent while printing is on. Turning printing
        // off unlocks it but leaves it ticked.
        m_addCheck->setEnabled(!on);
        updateButtons();
    });
    connect(m_addCheck, &QCheckBox::toggled, this, &OrderImportDialog::updateButtons);
    connect(m_againCheck, &QCheckBox::toggled, this, [this](bool on) {
        // The model must know the new setting before updateButtons() asks it for chosen().
        m_model->setAgain(on);
        updateButtons();
    });
    // Covers changes to single rows. load() and importChosen() replace all the rows and call
    // updateButtons() themselves.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &OrderImportDialog::updateButtons);
    connect(m_importButton, &QPushButton::clicked, this,
            CommandGuard::slot(this, [this] { importChosen(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool OrderImportDialog::load(const QStringList &paths, QString *error)
{
    const OrderFile::Result read = OrderFile::readFiles(paths);
    // A failed read returns before anything is touched, so the rows of the previous load stay in
    // place. error is written only here and must not be null.
    if (!read.ok) {
        *error = read.message;
        return false;
    }
    QList<OrderImportRun::Row> rows =
        OrderImportRun::check(read.shipments, m_context.env->editionCode(), &m_context.env->store());
    // Counted now because the rows are moved into the model below and cannot be read from this
    // list afterwards.
    int printedBefore = 0;
    for (const OrderImportRun::Row &row : std::as_const(rows))
        printedBefore += row.printedBefore ? 1 : 0;
    m_format = read.format->caption();
    // The check box keeps its state from one load to the next, so the model is given it again
    // before the new rows arrive.
    m_model->setAgain(m_againCheck->isChecked());
    m_model->setRows(std::move(rows));
    m_formatLabel->setText(
        kFormatLine.arg(m_format).arg(m_model->rowCount()).arg(m_model->problemCount()).arg(printedBefore));
    m_summaryLabel->clear();
    m_leftOutText->clear();
    m_leftOutText->hide();
    m_imported = false;
    updateButtons();
    return true;
}

void OrderImportDialog::updateButtons()
{
    m_importButton->setEnabled(!m_imported && (m_addCheck->isChecked() || m_printCheck->isChecked()) &&
                               !m_model->chosen().isEmpty());
}

QString OrderImportDialog::summary() const
{
    return m_summaryLabel->text();
}

// m_addCheck is not tested here: the button needs one of the two choices, and printing implies
// adding, so the recipients are written in either case.
void OrderImportDialog::importChosen()
{
    const QList<Shipment> chosen = m_model->chosen();
    QStringList leftOut = m_model->leftOut();
    // Returns without setting m_imported, so the user can still tick rows and try again.
    if (chosen.isEmpty()) {
        m_summaryLabel->setText(kNothingChosen);
        return;
    }
    const AppEnvironment &env = *m_context.env;
    const EditionCode edition = env.editionCode();
    // Read once, so that all steps of the run use the same default sender.
    const QString senderId = env.store().senders().defaultSenderId();

    OrderImport::Result added;
    QProgressDialog progress(kAdding, kCancel, 0, int(chosen.size()), this);
    progress.setWindowTitle(kTitle);
    // For a modal progress box setValue() also processes events, which is what lets the cancel
    // button react during the loop.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    QList<Shipment> written;
    bool stopped = false;
    // With 60 shipments the steps start at 0, 25 and 50, and the last holds 10. Cancelling is
    // noticed only between steps, and what earlier steps wrote stays in the book.
    for (qsizetype i = 0; i < chosen.size(); i += kStep) {
        if (progress.wasCanceled()) {
            stopped = true;
            break;
        }
        const QList<Shipment> step = chosen.mid(i, kStep);
        const OrderImport::Result part = OrderImport::add(step, env.store(), edition, senderId);
        added.added += part.added;
        added.newCount += part.newCount;
        added.updatedCount += part.updatedCount;
        // Counts on add() working in order and stopping at the first shipment it cannot write: if
        // 10 of 25 were added, the first 10 are taken. That keeps written a leading part of
        // chosen, which the left-out list relies on, and in step with added.added, entry by entry.
        written += step.mid(0, part.added.size());
        if (!part.message.isEmpty()) {
            added.message = part.message;
            break;
        }
        progress.setValue(int(i + step.size()));
    }
    progress.reset();
    // Called after a stop or an error too, since some recipients may already have been written.
    // The callback is optional.
    if (m_context.recipientsChanged)
        m_context.recipientsChanged();

    QStringList notes;
    if (!added.message.isEmpty())
        notes.append(added.message);
    if (stopped)
        notes.append(kStopped);
    // What was not written because the run stopped is left out as well.
    for (qsizetype i = written.size(); i < chosen.size(); ++i)
        leftOut.append(u"%1 %2: %3"_s.arg(chosen.at(i).orderNumber, chosen.at(i).name,
                                          stopped ? kStopped : added.message));

    qsizetype printed = 0;
    // Printing needs a complete run. After a stop or an error the recipients already added remain,
    // but nothing is printed.
    if (m_printCheck->isChecked() && !written.isEmpty() && added.message.isEmpty() && !stopped) {
        // The mark has to be taken before printing, so that rememberOrders() can tell the history
        // rows of this print from older ones. ids follows the order of written, so both lists
        // describe the same shipments.
        const qint64 mark = OrderImportRun::historyMark(env.store());
        QStringList ids;
        for (const OrderImport::Added &entry : std::as_const(added.added))
            ids.append(entry.recipientId);
        if (m_context.print && m_context.print(ids)) {
            // printed stays 0 if the order numbers could not be stored, even though the print call
            // succeeded; the note tells the user why.
            if (OrderImportRun::rememberOrders(env.store(), edition, mark, written, ids))
                printed = written.size();
            else
                notes.append(kNotRecorded);
        } else {
            notes.append(kNotPrinted);
        }
    }

    QString text = OrderImportRun::summary(m_format, m_model->rowCount(), added, printed, leftOut.size());
    if (!notes.isEmpty())
        text += u'\n' + notes.join(u'\n');
    m_summaryLabel->setText(text);
    m_leftOutText->setPlainText(leftOut.join(u'\n'));
    m_leftOutText->setVisible(!leftOut.isEmpty());
    // The orders just printed now read as printed before.
    QList<Shipment> shipments;
    // The shipments are copied out first because setRows() replaces the rows they come from.
    for (const OrderImportRun::Row &row : m_model->rows())
        shipments.append(row.shipment);
    m_model->setRows(OrderImportRun::check(shipments, edition, &env.store()));
    // A second click would only write the same shipments again.
    m_imported = true;
    updateButtons();
}
