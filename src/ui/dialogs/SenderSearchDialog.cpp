/*
 * Shows senders in a table and lets the user end a modal run with one of them picked, or with
 * none. The caller fills the table with setRows, runs open, and then asks selectedId and
 * selectedName, which read the selection at that moment. The table shows the model directly, with
 * no proxy between them, so a selected view row is also the row number in the model.
 */
#include "ui/dialogs/SenderSearchDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SenderSearchDialog::SenderSearchDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"fsenderKensaku"_s);
    resize(420, 420);
    // Column 0 is the ID and column 1 the name; selectedName relies on this order.
    m_model = new RecordListModel({u"ID"_s, u"お名前"_s}, false, this);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    m_heading = new QLabel(this);
    m_heading->setObjectName(u"Label4"_s);
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_heading->setFont(bold);
    m_clearButton = new QPushButton(u"指定解除"_s, this);
    m_clearButton->setObjectName(u"Button2"_s);
    // Keeps Enter for the run button, which is the dialog's default.
    m_clearButton->setAutoDefault(false);
    header->addWidget(m_heading, 1);
    header->addWidget(m_clearButton);
    layout->addLayout(header);
    m_senderGroup = new QGroupBox(this);
    m_senderGroup->setObjectName(u"GroupBox2"_s);
    auto *groupLayout = new QVBoxLayout(m_senderGroup);
    m_senderList = new QTableView(m_senderGroup);
    m_senderList->setObjectName(u"companylist"_s);
    m_senderList->setModel(m_model);
    m_senderList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_senderList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_senderList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_senderList->setTabKeyNavigation(false); // Tab leaves the list; the arrows move the pick
    m_senderList->verticalHeader()->hide();
    m_senderList->horizontalHeader()->setStretchLastSection(true);
    m_senderList->setColumnWidth(0, 60);
    groupLayout->addWidget(m_senderList);
    layout->addWidget(m_senderGroup, 1);
    m_runButton = new QPushButton(u"実　行"_s, this);
    m_runButton->setObjectName(u"Button1"_s);
    m_runButton->setDefault(true);
    layout->addWidget(m_runButton, 0, Qt::AlignRight);
    // Reading order: the header's button, the list, the button below it.
    setTabOrder(m_clearButton, m_senderList);
    setTabOrder(m_senderList, m_runButton);

    // Only clears the selection and leaves the dialog open; running it then accepts with an empty
    // ID.
    connect(m_clearButton, &QPushButton::clicked, m_senderList, &QTableView::clearSelection);
    connect(m_runButton, &QPushButton::clicked, this, &QDialog::accept);
    // A double click ends the dialog with the same result as the run button.
    connect(m_senderList, &QTableView::doubleClicked, this, &QDialog::accept);
    // The model does the sorting, so the view's own sorting stays off and the arrow is set by
    // hand. It is set after headerClicked, because sortState() must already hold the new
    // direction: above 0 is ascending, anything else descending.
    connect(m_senderList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        m_model->headerClicked(section);
        m_senderList->horizontalHeader()->setSortIndicatorShown(true);
        m_senderList->horizontalHeader()->setSortIndicator(
            section, m_model->sortState() > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
}

void SenderSearchDialog::setRows(const QList<RecordListModel::Row> &rows)
{
    m_model->setRows(rows);
}

int SenderSearchDialog::open(const QString &caption, const QString &heading, const QString &groupCaption)
{
    setWindowTitle(caption);
    m_heading->setText(heading);
    m_senderGroup->setTitle(groupCaption);
    return exec();
}

int SenderSearchDialog::selectedRow() const
{
    // selectedRows() lists only fully selected rows, which the SelectRows behaviour ensures; -1
    // stands for no selection.
    const QModelIndexList rows = m_senderList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString SenderSearchDialog::selectedId() const
{
    // Passes -1 on when nothing is selected, so id() has to accept it.
    return m_model->id(selectedRow());
}

QString SenderSearchDialog::selectedName() const
{
    const int row = selectedRow();
    // at() must not get -1, hence the test; value(1) gives an empty string if the row has no
    // second cell.
    return row < 0 ? QString() : m_model->rows().at(row).cells.value(1);
}
