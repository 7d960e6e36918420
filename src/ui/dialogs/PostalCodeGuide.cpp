/*
 * Searches the postal directory in a modal dialog and hands the chosen row back to the caller.
 * Showing the dialog checks that the database exists and searches at once when the search box
 * already holds text. search() puts the hits into m_rows and into the grid in the same order, so a
 * grid row number is also an index into m_rows. A double click or Enter goes through pickRow(),
 * which closes with OK; the caller then reads selectedRow(). The event filter takes Enter before
 * the dialog can treat it as a click on a default button.
 */
#include "ui/dialogs/PostalCodeGuide.h"

#include "store/DatabaseError.h"
#include "ui/common/Messages.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"郵便番号表"_s;
const QString kConfirm = u"確認"_s;
const QString kMissing =
    u"郵便番号データベースが見つかりません。郵便番号から住所を探すことはできません。\n%1"_s;
const QString kSearchHint = u"郵便番号・住所の一部を入力して Enter"_s;
const QString kNothingFound = u"見つかりませんでした"_s;
const QString kPickHint = u"ダブルクリックまたは Enter で選択"_s;
// Bare declarations without a selector: the constructor wraps them in one for the header, because
// a sheet without a selector would also reach the child widgets.
const QString kBandStyle = u"background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(118,120,146), "
                           u"stop:1 rgb(83,85,108)); color: white; font-weight: bold; padding: 6px 8px;"_s;

} // namespace

PostalCodeGuide::PostalCodeGuide(const PostalDirectory &directory, QWidget *parent)
    : QDialog(parent), m_directory(directory)
{
    setObjectName(u"fzipguide"_s);
    setWindowTitle(kTitle);
    setModal(true);
    QFont face = font();
    // The families are tried in this order, so a system without the first one still gets one of
    // the other Japanese fonts if it is installed.
    face.setFamilies({u"游ゴシック"_s, u"IPAPGothic"_s, u"IPAGothic"_s});
    setFont(face);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new QWidget(this);
    header->setObjectName(u"GradPan1"_s);
    header->setStyleSheet(u"#GradPan1 { "_s + kBandStyle + u" }"_s);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(10, 6, 10, 6);
    auto *heading = new QLabel(kTitle, header);
    heading->setObjectName(u"Label1"_s);
    heading->setStyleSheet(u"color: white; font-weight: bold; font-size: 13pt;"_s);
    m_searchBox = new QLineEdit(header);
    m_searchBox->setObjectName(u"Edit1"_s);
    m_searchBox->setPlaceholderText(kSearchHint);
    m_searchBox->setMinimumWidth(280);
    m_searchBox->setClearButtonEnabled(true);
    m_searchButton = new QPushButton(u"検索"_s, header);
    m_searchButton->setObjectName(u"Button1"_s);
    // A push button in a QDialog is auto-default unless told otherwise and could then be clicked
    // by Enter; here Enter belongs to eventFilter().
    m_searchButton->setAutoDefault(false);
    headerLayout->addWidget(heading);
    headerLayout->addSpacing(16);
    headerLayout->addWidget(m_searchBox, 1);
    headerLayout->addWidget(m_searchButton);
    outer->addWidget(header);

    // Column 0 has no title and search() puts no items into it; the data starts at column 1.
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(u"StringGrid1"_s);
    m_grid->setHorizontalHeaderLabels({QString(), u"郵便番号"_s, u"都道府県"_s, u"市区町村"_s, u"町域"_s});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move the pick
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    const int widths[] = {20, 91, 101, 141, 188};
    for (int column = 0; column < 5; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    // The last column takes the width that is left over, so its entry in widths does not fix its
    // final size.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    outer->addWidget(m_grid, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Panel 0 shows the hit count or a notice and panel 1 the pick hint.
    const int panelWidths[] = {200, 200, 50, 50, 50};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(status);
        m_panels[i]->setMinimumWidth(panelWidths[i]);
        status->addWidget(m_panels[i]);
    }
    outer->addWidget(status);

    m_searchBox->installEventFilter(this);
    // The directory's rows are read in the background now, so no search waits for them later.
    m_directory.preload();
    connect(m_searchButton, &QPushButton::clicked, this, &PostalCodeGuide::search);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickRow(row); });
    resize(640, 520);
}

// Only fills the box. The search runs when the dialog is shown, so call this before showing it.
void PostalCodeGuide::setSearchText(const QString &text)
{
    m_searchBox->setText(text);
}

// The database is looked for again at each show, so a file that has appeared since the last time
// enables the search without a new dialog.
void PostalCodeGuide::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_grid->clearSelection();
    const bool present = m_directory.exists();
    m_searchBox->setEnabled(present);
    m_searchButton->setEnabled(present);
    if (!present) {
        // The grid and m_rows are emptied together; otherwise selectedRow() could return a row
        // that is no longer on the screen.
        m_grid->setRowCount(0);
        m_rows.clear();
        m_panels[0]->setText(u"郵便番号データベースがありません"_s);
        InfoMessage(this, kConfirm, kMissing.arg(QDir::toNativeSeparators(m_directory.path())));
        return;
    }
    // A caller's text is searched at once: the user opened the guide to see its rows.
    if (!m_searchBox->text().trimmed().isEmpty())
        search();
    // With the old text selected, the first key typed replaces it.
    m_searchBox->setFocus();
    m_searchBox->selectAll();
}

// When the directory throws, the message is shown and the rows and texts of the previous search
// stay as they were.
void PostalCodeGuide::search()
{
    PostalDirectory::Result result;
    try {
        result = m_directory.search(m_searchBox->text());
    } catch (const DatabaseError &e) {
        InfoMessage(this, kConfirm, e.message());
        return;
    }
    m_rows = result.rows;
    // Painting is held back while the items are replaced, so the grid is redrawn once and not for
    // each cell.
    m_grid->setUpdatesEnabled(false);
    m_grid->clearContents();
    m_grid->setRowCount(int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row) {
        const PostalRow &r = m_rows.at(row);
        m_grid->setItem(row, 1, new QTableWidgetItem(r.zip));
        m_grid->setItem(row, 2, new QTableWidgetItem(r.prefecture));
        m_grid->setItem(row, 3, new QTableWidgetItem(r.city));
        m_grid->setItem(row, 4, new QTableWidgetItem(r.town));
    }
    m_grid->setUpdatesEnabled(true);
    // A blank search box clears the count, so an empty search is not reported as "nothing found".
    if (m_searchBox->text().trimmed().isEmpty())
        m_panels[0]->clear();
    else
        m_panels[0]->setText(result.total == 0 ? kNothingFound : PostalDirectory::countText(result));
    m_panels[1]->setText(result.total == 0 ? QString() : kPickHint);
    if (!m_rows.isEmpty())
        m_grid->selectRow(0);
}

int PostalCodeGuide::shownRows() const
{
    return int(m_rows.size());
}

// Returns whatever panel 0 shows: the count, the "nothing found" text, the notice about the
// missing database, or an empty string after a blank search.
QString PostalCodeGuide::countText() const
{
    return m_panels[0]->text();
}

// Looks at the selection only, not at the result code: search() selects the first hit, so a row
// may be returned after Cancel too. Check for OK first.
PostalRow PostalCodeGuide::selectedRow() const
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_rows.size())
        return {};
    return m_rows.at(rows.first().row());
}

void PostalCodeGuide::pickRow(int row)
{
    // A row without a postal code picks nothing: the callers would empty their address boxes.
    if (row < 0 || row >= m_rows.size())
        return;
    // The row must be selected before accept(), since selectedRow() reads the selection once the
    // dialog has closed.
    m_grid->selectRow(row);
    accept();
}

bool PostalCodeGuide::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad; both count.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == m_searchBox) {
            search();
            return true;
        }
        // Enter is swallowed here even when no row is selected, so it goes no further than the
        // grid.
        if (enter && watched == m_grid) {
            const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
            if (!rows.isEmpty())
                pickRow(rows.first().row());
            return true;
        }
        // Down moves from the search box into the hits. With no hits the key takes its normal way.
        if (key->key() == Qt::Key_Down && watched == m_searchBox && !m_rows.isEmpty()) {
            m_grid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
