/*
 * Lets the user open a CSV file, assign its columns to target items and write the result to a
 * hand-over folder. loadFile() fills the model, sizes the columns and may apply the assignment
 * remembered from an earlier run; runImport() writes both hand-over files and closes the window. A
 * single drop-down list serves all columns and is moved over the current cell of row 0 by
 * placeAssignList(), which must run after anything that changes that cell's position or entry. A
 * folder problem found at construction still lets files be viewed, but keeps the import button
 * disabled.
 */
#include "CsvImportWindow.h"

#include "CsvGridModel.h"
#include "base/Edition.h"
#include "exchange/CsvReader.h"
#include "ui/common/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kDefaultTitle = u"CSVインポートプログラム"_s;
const QString kBandTitle = u"CSV取込"_s;
const QString kOpenStep = u"『CSVファイルを開く』を押して、CSVファイルを選択してください"_s;
const QString kAssignStep = u"取り込み先の項目を選択して、「取込実行」を押してください。"_s;
const QString kAssignHint = u"この列の項目名を選択してください"_s;
const QString kAutoAssignment = u"CSVファイル読込時に、前回の見出し行を読み込む"_s;
const QString kOpen = u"CSVファイルを開く"_s;
const QString kImport = u"取込実行"_s;
const QString kCancel = u"キャンセル"_s;
const QString kLoadAssignment = u"前回の設定項目を読み込む"_s;
const QString kFilter = u"CSVファイル (*.csv);;すべてのファイル (*)"_s;
const QString kHeaderQuestion = u"1行目は見出し行ですか？"_s;
const QString kConfirm = u"確認"_s;
const QString kLoaded = u"%1 (%2 行、%3 列)"_s;
const QString kNoImport = u"取込実行はできません。"_s;

// In pixels: the least width a column gets, and the room added to whichever width is chosen.
constexpr int kMinimumColumnWidth = 120;
constexpr int kColumnPadding = 10;
constexpr int kHintMilliseconds = 10000;
const QColor kAssignListColour(192, 224, 224);

// A cheap stand-in for the drawn width: full-width characters count twice. Only the longest
// few texts of a column are then measured, so a file of 100,000 rows fits at once.
int roughWidth(const QString &text)
{
    // "abcりんご" gives 3 + 6 = 9. Half-width katakana also lie above the limit and count twice,
    // which does no harm because the result only ranks texts and is never used as a width.
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

} // namespace

CsvImportWindow::CsvImportWindow(const CsvHandOver::ToolArgument &argument, const QString &programFolder,
                                 QWidget *parent)
    : QMainWindow(parent), m_folder(argument.folder)
{
    setObjectName(u"Tfcsvinport"_s);
    const QString title = titleFor(argument.editionCode);
    // Qt can append the display name to window titles; with an empty one the title stays as set
    // here.
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(title);
    // titleFor() returns the default title for an unknown code, so a different title shows that
    // the code names an edition and can be cast below.
    if (title != kDefaultTitle) {
        const QString icon =
            QDir(programFolder)
                .filePath(u"images/"_s + Edition::info(EditionCode(argument.editionCode)).iconFile);
        if (QFileInfo::exists(icon)) {
            QApplication::setWindowIcon(QIcon(icon));
            setWindowIcon(QIcon(icon));
        }
    }
    // Creates the status labels that the rest of the constructor writes to, so it has to run
    // before them.
    buildControls();
    m_statusFolder->setText(QDir::toNativeSeparators(m_folder));

    // Without a usable folder nothing is deleted or written anywhere; otherwise a hand-over
    // file of an earlier run goes, so ending without "取込実行" leaves none behind.
    if (CsvHandOver::checkFolder(m_folder, &m_folderProblem)) {
        // A hand-over file that cannot be removed counts as a folder problem too, and its text is
        // later shown by showEvent() and returned by writeHandOver().
        QString error;
        if (!CsvHandOver::removeImportFile(m_folder, &error))
            m_folderProblem = error;
    }
    if (!folderUsable())
        m_statusText->setText(kNoImport);
}

CsvImportWindow::~CsvImportWindow() = default;

// Accepts any integer; one that matches no edition yields the default title.
QString CsvImportWindow::titleFor(int editionCode)
{
    const std::optional<EditionCode> edition = Edition::fromInt(editionCode);
    return edition ? Edition::info(*edition).importToolTitle : kDefaultTitle;
}

void CsvImportWindow::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(u"centralPanel"_s);
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not show.
    central->setAutoFillBackground(true);
    QPalette white = central->palette();
    white.setColor(QPalette::Window, Qt::white);
    central->setPalette(white);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *band = new QFrame(central);
    band->setObjectName(u"headerBand"_s);
    band->setStyleSheet(u"#headerBand { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                        u"stop:0 #3a7ca5, stop:1 #1f4e6b); }"
                        u"#headerBand QLabel { color: white; }"_s);
    band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(16, 8, 16, 8);
    m_titleLabel = new QLabel(kBandTitle, band);
    m_titleLabel->setObjectName(u"Label1"_s);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_instruction = new QLabel(band);
    m_instruction->setObjectName(u"Label4"_s);
    bandLayout->addWidget(m_titleLabel);
    bandLayout->addWidget(m_instruction);
    layout->addWidget(band);

    m_model = new CsvGridModel(this);
    // Created without a parent; the stacked widget takes ownership when the grid is added as a
    // page.
    m_grid = new QTableView;
    m_grid->setObjectName(u"StringGrid1"_s);
    m_grid->setModel(m_model);
    m_grid->setToolTip(kAssignStep);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The view builds its context menu from its own actions, so adding the action below is all the
    // menu needs.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_loadAssignment = new QAction(kLoadAssignment, m_grid);
    m_loadAssignment->setObjectName(u"N1"_s);
    // Stays disabled until loadFile() has a grid to which no remembered assignment was applied.
    m_loadAssignment->setEnabled(false);
    m_grid->addAction(m_loadAssignment);
    connect(m_loadAssignment, &QAction::triggered, this, [this] { loadRememberedAssignment(); });
    // Before a file is loaded an empty white page stands where the grid goes.
    m_gridPages = new QStackedWidget(central);
    m_gridPages->addWidget(new QWidget(m_gridPages));
    m_gridPages->addWidget(m_grid);
    layout->addWidget(m_gridPages, 1);

    // The drop-down list lies over the focused cell of the assignment row.
    m_assignList = new QComboBox(m_grid->viewport());
    m_assignList->setObjectName(u"ComboBox1"_s);
    m_assignList->addItems(CsvHandOver::targetItems());
    m_assignList->setEditable(false);
    m_assignList->setStyleSheet(
        u"QComboBox#ComboBox1, QComboBox#ComboBox1 QAbstractItemView { background: rgb(%1, %2, %3); }"_s
            .arg(kAssignListColour.red())
            .arg(kAssignListColour.green())
            .arg(kAssignListColour.blue()));
    m_assignList->setToolTip(kAssignHint);
    m_assignList->hide();
    // activated comes only from a choice by the user, not from setCurrentIndex(), so
    // placeAssignList() can select an entry without assigning it again. The list is filled from
    // targetItems(), so the item's position is also its index there.
    connect(m_assignList, &QComboBox::activated, this, [this](int item) {
        const QModelIndex current = m_grid->currentIndex();
        if (current.isValid())
            assignColumn(current.column(), CsvHandOver::targetItems().at(item));
    });
    // setModel() gives the view a new selection model, so this connection must be made after it. A
    // later setModel() call would leave the list deaf to cell changes.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { placeAssignList(); });
    // Scrolling and column resizing move the cell but not the list lying over it, so each of them
    // places the list again.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeAssignList(); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeAssignList(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeAssignList(); });
    // There is no signal for a viewport resize, so eventFilter() catches it.
    m_grid->viewport()->installEventFilter(this);

    auto *buttons = new QWidget(central);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(12, 8, 12, 8);
    m_autoAssignment = new QCheckBox(kAutoAssignment, buttons);
    m_autoAssignment->setObjectName(u"CheckBox1"_s);
    m_autoAssignment->setChecked(true);
    m_openButton = new QPushButton(kOpen, buttons);
    m_openButton->setObjectName(u"Button1"_s);
    m_importButton = new QPushButton(kImport, buttons);
    m_importButton->setObjectName(u"Button2"_s);
    // updateImportButton() enables it once a file is loaded and the folder is usable.
    m_importButton->setEnabled(false);
    m_cancelButton = new QPushButton(kCancel, buttons);
    m_cancelButton->setObjectName(u"Button3"_s);
    for (QPushButton *button : {m_openButton, m_importButton, m_cancelButton})
        button->setMinimumSize(140, 36);
    buttonRow->addWidget(m_autoAssignment);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_openButton);
    buttonRow->addWidget(m_importButton);
    buttonRow->addWidget(m_cancelButton);
    layout->addWidget(buttons);
    setCentralWidget(central);

    connect(m_openButton, &QPushButton::clicked, this, &CsvImportWindow::openFile);
    connect(m_importButton, &QPushButton::clicked, this, &CsvImportWindow::runImport);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);

    QStatusBar *status = statusBar();
    status->setObjectName(u"StatusBar1"_s);
    m_statusText = new QLabel(status);
    m_statusFolder = new QLabel(status);
    m_statusFolder->setObjectName(u"folderPanel"_s);
    status->addWidget(m_statusText, 1);
    status->addWidget(m_statusFolder, 2);

    m_instruction->setText(kOpenStep);
    resize(1000, 640);
}

// A window can be shown more than once; the flag keeps the folder notice to the first time.
void CsvImportWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!folderUsable() && !m_folderNoticeShown) {
        m_folderNoticeShown = true;
        // After the window is up, so the message has it as its owner.
        QTimer::singleShot(0, this,
                           [this] { InfoMessage(this, kConfirm, m_folderProblem + u'\n' + kNoImport); });
    }
}

// Only watches: the event always goes on to the base class, so the viewport still handles its own
// resize.
bool CsvImportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        placeAssignList();
    return QMainWindow::eventFilter(watched, event);
}

// Cancelling the file dialog leaves the present grid as it is. The header question comes before
// reading, because CsvGrid needs the answer when it is built.
void CsvImportWindow::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, kOpen, QString(), kFilter);
    if (path.isEmpty())
        return;
    const bool header =
        QMessageBox::question(this, kConfirm, kHeaderQuestion, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) == QMessageBox::Yes;
    QString error;
    // Override cursors form a stack, and loadRememberedAssignment() pushes and pops one of its own
    // inside this call. Each set therefore needs exactly one restore, here done before any message
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = loadFile(path, header, &error);
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        InfoMessage(this, kConfirm, error);
        return;
    }
    // Without a remembered assignment the list opens at once on the first column.
    if (m_assignList->isVisible() && !m_autoLoaded)
        m_assignList->showPopup();
}

// Reads into a local table first, so a file that cannot be read leaves the earlier grid, its
// assignment and the controls untouched.
bool CsvImportWindow::loadFile(const QString &path, bool firstLineIsHeader, QString *error)
{
    CsvTable table;
    if (!CsvReader::readFile(path, &table, error))
        return false;
    // Both counts are taken now because the table is moved into the grid just below.
    const qsizetype records = table.records.size();
    const qsizetype columns = table.columnCount();
    m_model->setGrid(CsvGrid(std::move(table), firstLineIsHeader));
    // Set before the calls below, since loadRememberedAssignment(), updateImportButton() and
    // placeAssignList() all do nothing useful without it.
    m_loaded = true;
    fitColumns();
    m_gridPages->setCurrentWidget(m_grid);
    m_instruction->setText(kAssignStep);
    m_statusText->setText(folderUsable() ? kLoaded.arg(QFileInfo(path).fileName()).arg(records).arg(columns)
                                         : kNoImport);
    updateImportButton();
    // The model reset cleared the current cell. Choosing the first cell of row 0 brings up the
    // drop-down list through the currentChanged connection.
    m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->scrollToTop();

    // The remembered assignment is read only when the box is ticked. If it is not ticked, or
    // nothing could be read, the menu action is enabled so that the user can try later.
    m_autoLoaded = m_autoAssignment->isChecked() && loadRememberedAssignment();
    if (!m_autoLoaded)
        m_loadAssignment->setEnabled(true);
    placeAssignList();
    return true;
}

// Used both by loadFile() and by the menu action. Returns false without a message when there is no
// folder, no grid or no readable assignment, and the grid then keeps its entries.
bool CsvImportWindow::loadRememberedAssignment()
{
    if (m_folder.isEmpty() || !m_loaded)
        return false;
    QStringList entries;
    if (!CsvHandOver::readAssignment(m_folder, &entries))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model->applyRememberedAssignment(entries);
    QApplication::restoreOverrideCursor();
    // The list does not listen to the model, so it would go on showing the old entry of the
    // current column.
    placeAssignList();
    return true;
}

// Placing the list again makes it show the entry the grid now holds for the current column.
void CsvImportWindow::assignColumn(int column, const QString &entry)
{
    m_model->setAssignment(column, entry);
    placeAssignList();
}

// The import file is written first, and the assignment only if that succeeded. On failure error
// holds the reason, which for an unusable folder is the one found at construction.
bool CsvImportWindow::writeHandOver(QString *error)
{
    if (!folderUsable()) {
        *error = m_folderProblem;
        return false;
    }
    const CsvGrid &grid = m_model->grid();
    return CsvHandOver::writeImportFile(m_folder, CsvHandOver::lines(grid), error) &&
           CsvHandOver::writeAssignment(m_folder, grid.assignment(), error);
}

// Closes the window only after both files are written; on failure it stays open with the grid
// intact, so the user can try again.
void CsvImportWindow::runImport()
{
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = writeHandOver(&error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        InfoMessage(this, kConfirm, error);
        return;
    }
    close();
}

void CsvImportWindow::updateImportButton()
{
    m_importButton->setEnabled(m_loaded && folderUsable());
}

// Makes each column wide enough for its header, its assignment and its longest values. Measuring
// text exactly is slow, so roughWidth() first picks up to eight candidates per column and only
// those are measured.
void CsvImportWindow::fitColumns()
{
    const CsvGrid &grid = m_model->grid();
    const QFontMetrics cells(m_grid->font());
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    constexpr int kMeasured = 8;
    for (qsizetype column = 0; column < grid.columnCount(); ++column) {
        int width = std::max(header.horizontalAdvance(grid.table().displayName(column)),
                             cells.horizontalAdvance(grid.assignment().at(column)));
        // The longest few texts by their rough width are measured exactly.
        QList<QPair<int, qsizetype>> longest;
        // Starts at 1 because row 0 is the assignment, already measured above.
        for (qsizetype row = 1; row < grid.rowCount(); ++row) {
            const int rough = roughWidth(grid.value(row, column));
            // The candidates stay sorted from longest to shortest, so the last one is the mark to
            // beat. With eight held and the last at 12, a text of 12 is passed over, while one of
            // 13 goes in and the 12 drops out.
            if (longest.size() < kMeasured || rough > longest.constLast().first) {
                longest.append({rough, row});
                std::sort(longest.begin(), longest.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
                if (longest.size() > kMeasured)
                    longest.removeLast();
            }
        }
        for (const auto &candidate : longest)
            width = std::max(width, cells.horizontalAdvance(grid.value(candidate.second, column)));
        // The minimum applies before the padding: a widest text of 60 pixels gives 130, one of 200
        // gives 210.
        m_grid->setColumnWidth(int(column), std::max(width, kMinimumColumnWidth) + kColumnPadding);
    }
}

// Brings the list in line with the current cell: hidden unless that cell is in row 0 of a loaded
// grid, otherwise laid over it with the column's entry selected. It may be called at any time and
// as often as needed.
void CsvImportWindow::placeAssignList()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_loaded || !current.isValid() || current.row() != 0) {
        m_assignList->hide();
        return;
    }
    const QRect cell = m_grid->visualRect(current);
    // One pixel more on each side, so that the list also covers the edges of the cell.
    m_assignList->setGeometry(cell.adjusted(-1, -1, 1, 1));
    // Item numbers double as positions in the list, as it is filled in the order of targetItems().
    m_assignList->setCurrentIndex(CsvHandOver::itemNumber(m_model->grid().assignment().at(current.column())));
    // Scrolling calls this again and again, so the hint appears only when the list goes from
    // hidden to visible, and only if the window itself is on screen.
    if (!m_assignList->isVisible()) {
        m_assignList->show();
        if (isVisible())
            QToolTip::showText(m_assignList->mapToGlobal(QPoint(0, m_assignList->height())), kAssignHint,
                               m_assignList, QRect(), kHintMilliseconds);
    }
}
