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
    m_model = new RecordListModel({u"ID"_s, u"お名前"_s}, false, this);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    Label4 = new QLabel(this);
    Label4->setObjectName(u"Label4"_s);
    QFont bold = Label4->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    Label4->setFont(bold);
    Button2 = new QPushButton(u"指定解除"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button2->setAutoDefault(false);
    header->addWidget(Label4, 1);
    header->addWidget(Button2);
    layout->addLayout(header);
    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    auto *groupLayout = new QVBoxLayout(GroupBox2);
    companylist = new QTableView(GroupBox2);
    companylist->setObjectName(u"companylist"_s);
    companylist->setModel(m_model);
    companylist->setSelectionBehavior(QAbstractItemView::SelectRows);
    companylist->setSelectionMode(QAbstractItemView::SingleSelection);
    companylist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    companylist->setTabKeyNavigation(false); // Tab leaves the list; the arrows move the pick
    companylist->verticalHeader()->hide();
    companylist->horizontalHeader()->setStretchLastSection(true);
    companylist->setColumnWidth(0, 60);
    groupLayout->addWidget(companylist);
    layout->addWidget(GroupBox2, 1);
    Button1 = new QPushButton(u"実　行"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setDefault(true);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    // Reading order: the header's button, the list, the button below it.
    setTabOrder(Button2, companylist);
    setTabOrder(companylist, Button1);

    connect(Button2, &QPushButton::clicked, companylist, &QTableView::clearSelection);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(companylist, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(companylist->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        m_model->headerClicked(section);
        companylist->horizontalHeader()->setSortIndicatorShown(true);
        companylist->horizontalHeader()->setSortIndicator(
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
    Label4->setText(heading);
    GroupBox2->setTitle(groupCaption);
    return exec();
}

int SenderSearchDialog::selectedRow() const
{
    const QModelIndexList rows = companylist->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString SenderSearchDialog::selectedId() const
{
    return m_model->id(selectedRow());
}

QString SenderSearchDialog::selectedName() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : m_model->rows().at(row).cells.value(1);
}
