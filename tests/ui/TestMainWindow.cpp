/*
 * Drives the main window through its controls and checks the lists, slip, layout, preview,
 * settings files and printed PDFs that result. init() gives each test a new data folder through an
 * environment variable, open() starts the window for one edition on it, and cleanup() destroys the
 * window. Controls and commands are found by name; recipients go straight into the address
 * database and show after the next read. Message boxes and dialogs block their caller, so a timer
 * set up beforehand answers them. Prints are sent to PDF files, which command-line tools then
 * measure.
 */
#include "app/AppEnvironment.h"
#include "app/BatchOutput.h"
#include "app/CommandLine.h"
#include "app/EditionProfile.h"
#include "app/RecordListModel.h"
#include "base/Edition.h"
#include "base/TextSplit.h"
#include "fixtures/RecipientBuilder.h"
#include "fixtures/RequiredTool.h"
#include "layout/FormPaper.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"
#include "settings/PrinterSettingsFile.h"
#include "slip/PrinterSetupApply.h"
#include "slip/SlipComposer.h"
#include "store/SqliteDatabase.h"
#include "ui/LayoutAdjustPanel.h"
#include "ui/MainCommands.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWidget.h"
#include "ui/PrintCommands.h"
#include "ui/PrinterCalibrationGroup.h"
#include "ui/dialogs/PrintSetupDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

// Takes the URLs the window would hand to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Filled in order of arrival; a test counts them to see whether anything was opened.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls its handler by name, here "open", so this must stay a slot that takes
    // one URL.
    void open(const QUrl &url) { urls.append(url); }
};

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ctrlAChecksEveryListedRecipientFromTheList();
    void functionKeysSwitchPages();
    void enterOnRecipientPageRereadsTheList();
    void selectNoneKeepsRowsHiddenBySearch();
    void printOnlyWithNothingCheckedEmptiesTheList();
    void senderHeaderSortsNumbersAscDescAsc();
    void deleteCheckedLeavesTheSelection();
    void arrowSteps_data();
    void arrowSteps();
    void missingItemIsAppendedAtPreviousPosition();
    void zoomButtonChecksItsMenuEntry();
    void fitZoomShowsTheWholeForm();
    void adjustPageShowsTheSelectedRecipient();
    void clickOnAnItemSelectsItAsItsButton();
    void dragMovesOnTheTenthGrid();
    void escDuringADragPutsTheItemBack();
    void arrowKeysOnThePreviewMoveTheItem();
    void ctrlZTakesBackTheLastMoves();
    void frameNeverReachesThePrinterCanvas();
    void editionProfileIsApplied_data();
    void editionProfileIsApplied();
    void leftPageNeverNarrowerThan310();
    void enterInFixedItemBoxAppliesFixedItems();
    void senderClickPutsTheSenderOnTheSlip();
    void closeRefusedWhileImportToolRuns();
    void senderFilterListsThatSendersRecipients();
    void addressFileWithoutTablesEndsStartWithMessage();
    void databaseErrorInACommandIsShownAndTheWindowGoesOn();
    void styleRestoreDeletesThePrinterSettings();
    void menusHoldTheCommandsInOrder_data();
    void menusHoldTheCommandsInOrder();
    void optionsGiveTheSameControlsAsTheCommandLine_data();
    void optionsGiveTheSameControlsAsTheCommandLine();
    void windowPrintsAtThePrintersResolution();
    void calibrationMovesOnlyThePrintedPage();
    void alignmentPageFromTheWindow();
    void calibrationBoxesSaveEachChange();
    void freshInstallKeepsTheFormPaper();
    void composingBringsThePreviewBack();
    void printDateFollowsTodayUntilChosen();
    void ctrlAChecksOnlyListedRows();
    void paperKindMenuOfEdition40();
    void paperFollowsTheFormAfterAPrint();
    void edition60ReachesItsFormsByRadioGroup();
    void firstSelectionAppendsADrawableItem();

private:
    // Replaces m_window, so window and control pointers from an earlier call are invalid
    // afterwards.
    MainWindow *open(const QString &programName);
    // The window at 100 % with a small layout on the adjustment page; returns the preview.
    PreviewWidget *adjusting(const QStringList &items);
    // Where the item of a line shows on the preview, in widget pixels.
    QPoint itemPoint(qsizetype line) const;
    void dragTo(QWidget *widget, const QPoint &at);
    void addRecipients(const QStringList &names);
    QStringList checkedIds() const;
    // Ends the whole run when the name or type does not match, so callers may use the pointer
    // without a check.
    template <typename T> T *child(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    // Declared before m_window, so that the window is destroyed first, while its data folder still
    // exists.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::init()
{
    // Replacing the pointer also removes the folder of the previous test.
    m_dir = std::make_unique<QTemporaryDir>();
    // Must be set before a window or an AppEnvironment is made: the program's data then goes into
    // this folder and not into the user's own.
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
}

void TestMainWindow::cleanup()
{
    // Runs after a failed test too. The window has to go before the next init() removes the folder
    // it works in.
    m_window.reset();
}

// A second call in one test works on the same data folder, so it acts as a restart of the program
// with the settings and databases the first window left. The new window is constructed before the
// old one is destroyed.
MainWindow *TestMainWindow::open(const QString &programName)
{
    m_window = std::make_unique<MainWindow>(AppEnvironment(programName, QStringLiteral(OMBARO_PROGRAM_DIR)));
    QString error;
    // Start-up notices (a layout the fixture folder lacks) are closed as they appear.
    QTimer closer;
    // A notice blocks inside prepare() or start(), so a repeating timer looks every 20 ms for a
    // message box on top and accepts it. It is stopped before the window is shown; later boxes are
    // left to the test.
    connect(&closer, &QTimer::timeout, this, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(20);
    // prepare() must succeed before start() is called, and the || keeps that order. QVERIFY
    // returns without a value and so cannot be used in a function with a result; qFatal ends the
    // run instead.
    if (!m_window->prepare(&error) || !m_window->start(&error))
        qFatal("start-up failed: %s", qPrintable(error));
    closer.stop();
    m_window->show();
    // Key events and focus need an active window. Where the desktop does not grant that in time, a
    // warning is printed and the test goes on.
    QApplication::setActiveWindow(m_window.get());
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    return m_window.get();
}

// Writes to the database behind the window's back, so the list has to be read again to show the
// rows. IDs count up from 1 in a new address book, and the shared postal code 1000001 lets a
// search for 1000 match everybody.
void TestMainWindow::addRecipients(const QStringList &names)
{
    SqliteDatabase db(m_window->environment().store().addressPath());
    for (const QString &name : names)
        RecipientBuilder(name).zip(u"1000001"_s).area(u"東京都"_s).insert(db);
}

// Covers the listed rows alone, in list order. printSelection() also keeps recipients that a
// search has hidden, so the two can differ.
QStringList TestMainWindow::checkedIds() const
{
    QStringList ids;
    for (const auto &row : m_window->recipientModel()->rows()) {
        if (row.checked)
            ids.append(row.id);
    }
    return ids;
}

namespace {
// Fields are counted from 1, as SplitField() does: field 2 is the data number, 6 and 7 are x and y
// in mm, 12 is the rotation, 14 and 15 are the font and its size, 17 is the vertical flag and 20
// the text. The name thus stands at 20, 30 and the address at 20, 50.
const QString kNameItem = u"0;6;0;0;char;20;30;40;35;0;0;0;0;ＭＳ 明朝;12;;0;0;0;山田　太郎;0;0;"_s;
const QString kAddressItem = u"0;3;0;0;char;20;50;60;55;0;0;0;0;ＭＳ 明朝;12;;0;0;0;東京都千代田区;0;0;"_s;
} // namespace

PreviewWidget *TestMainWindow::adjusting(const QStringList &items)
{
    open(u"miroha_xe2"_s);
    child<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
    m_window->setZoom(100);
    m_window->layoutSheet().setLines(QStringList{u"header;Ver1.1;0;0;0;0;401;100;"_s} + items);
    m_window->redrawPreview();
    PreviewWidget *preview = m_window->form().previewWidget;
    if (preview->geometry().previewDpiX != 96)
        qWarning("screen not at 96 dpi: %d", preview->geometry().previewDpiX);
    return preview;
}

// Turns the item's box from page units into pixels, takes its centre and adds the page's origin
// within the widget. The line must draw something: an item without a value has no box, and asking
// for it ends the run.
QPoint TestMainWindow::itemPoint(qsizetype line) const
{
    const PreviewWidget *preview = m_window->form().previewWidget;
    const std::optional<ItemBox> box = preview->itemBoxes().forLine(line);
    if (!box)
        qFatal("line %d draws nothing", int(line));
    return preview->pageOrigin() + preview->mapping().toPixels(*box).center();
}

// The event reports no newly changed button but the left one held down, as during a drag.
// sendEvent() delivers it at once, so the result can be checked on the next line. Press and
// release are up to the caller.
void TestMainWindow::dragTo(QWidget *widget, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void TestMainWindow::ctrlAChecksEveryListedRecipientFromTheList()
{
    open(u"miroha_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s, u"佐藤"_s});
    // Reads and shows the recipient list; the insert alone has not reached the model.
    m_window->commands()->action(u"ActionAtesaki"_s)->trigger();
    auto *search = child<QLineEdit>(u"addressSearch"_s);
    search->setFocus();
    QTest::keyClicks(search, u"1000"_s); // every postal code starts so
    // In the search box Ctrl+A selects the box's text and checks nobody.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(search->selectedText(), u"1000"_s);
    QVERIFY(checkedIds().isEmpty());
    QVERIFY(m_window->printSelection().ids().isEmpty());
    // In the list it checks every listed recipient.
    auto *list = child<QTableView>(u"ListView1"_s);
    // Ctrl+A acts by focus: moving the focus from the search box to the list is what changes its
    // meaning.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    // All three postal codes start with the typed 1000, so the search text does not shorten the
    // list.
    QCOMPARE(checkedIds(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(m_window->printSelection().ids(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(search->text(), u"1000"_s);
}

void TestMainWindow::functionKeysSwitchPages()
{
    open(u"miroha_xe2"_s);
    auto *left = child<QTabWidget>(u"PageControl1"_s);
    // An empty address book opens on the recipient page; F6 comes back to it from elsewhere.
    QCOMPARE(left->currentIndex(), 2);
    left->setCurrentIndex(0);
    child<QLineEdit>(u"fixitem1"_s)->setFocus();
    // Sent to the widget that has the focus, a text box, so the key must also work from inside an
    // input.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(left->currentIndex(), 2);
    // "ヘルプ(オンライン)" opens the edition's online help; in edition 60, which has no page,
    // nothing opens. F1 is no command of the window: it opens the manual's page of the focused
    // part, in every window and dialog (test_help_pages).
    UrlCatcher opened;
    // The handler takes the place of the browser for https addresses. It is global and points to a
    // local object, so it has to be removed before opened goes out of scope.
    QDesktopServices::setUrlHandler(u"https"_s, &opened, "open");
    QVERIFY(!m_window->commands()->shortcutAction(QKeySequence(Qt::Key_F1)));
    m_window->commands()->action(u"ActionHelp"_s)->trigger();
    QCOMPARE(opened.urls.size(), 1);
    QVERIFY2(opened.urls.first().path().endsWith(u"/help/miroha/"_s),
             qPrintable(opened.urls.first().toString()));
    open(u"izumaro_xe2"_s);
    // The command exists and runs in edition 60 too; the unchanged count below shows that it
    // opened nothing.
    m_window->commands()->action(u"ActionHelp"_s)->trigger();
    QDesktopServices::unsetUrlHandler(u"https"_s);
    QCOMPARE(opened.urls.size(), 1);
}

void TestMainWindow::enterOnRecipientPageRereadsTheList()
{
    open(u"dokari_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s});
    m_window->commands()->action(u"ActionAtesaki"_s)->trigger();
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);
    // The third recipient is in the database now, but not in the list until the next read.
    addRecipients({u"田中二"_s});
    auto *printOnly = child<QCheckBox>(u"CheckBox1"_s);
    printOnly->setFocus();
    // Return on the check box must read the list again and leave the box unticked. Ticked, it
    // would list the checked recipients alone, and nobody is checked here.
    QTest::keyClick(printOnly, Qt::Key_Return);
    QCOMPARE(m_window->recipientModel()->rowCount(), 3);
    QVERIFY(!printOnly->isChecked());
    auto *search = child<QLineEdit>(u"addressSearch"_s);
    search->setFocus();
    search->setText(u"田中"_s);
    QTest::keyClick(search, Qt::Key_Enter);
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);
    // Enter in the history search box searches the history, not the address book.
    m_window->commands()->action(u"ActionSofu"_s)->trigger();
    // The address box is emptied but not searched. If Enter in the history box ran the address
    // search, all three recipients would be listed; the count staying at 2 shows that it does not.
    search->clear();
    auto *historySearch = child<QLineEdit>(u"sendersearch"_s);
    historySearch->setFocus();
    QTest::keyClick(historySearch, Qt::Key_Return);
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);
}

void TestMainWindow::selectNoneKeepsRowsHiddenBySearch()
{
    open(u"miroha_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s, u"田中二"_s, u"佐藤"_s});
    m_window->readRecipients();
    // IDs are 1 to 4 in the order of the names, and all four are selected here while all are
    // listed.
    m_window->commands()->action(u"ActionSelectAll"_s)->trigger();
    QCOMPARE(m_window->printSelection().size(), 4);
    child<QLineEdit>(u"addressSearch"_s)->setText(u"田中"_s);
    child<QPushButton>(u"Button3"_s)->click();
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);
    // The search for 田中 has left 1 and 3 in the list. Deselecting acts on the listed rows, so it
    // takes those two out of the print selection, and 2 and 4 remain although nobody can see them.
    m_window->commands()->action(u"ActionSelectCancel"_s)->trigger();
    QCOMPARE(m_window->printSelection().ids(), (QStringList{u"2"_s, u"4"_s}));
    QVERIFY(checkedIds().isEmpty());
    // The hidden ones come back checked.
    child<QLineEdit>(u"addressSearch"_s)->clear();
    child<QPushButton>(u"Button3"_s)->click();
    QCOMPARE(checkedIds(), (QStringList{u"2"_s, u"4"_s}));
}

void TestMainWindow::printOnlyWithNothingCheckedEmptiesTheList()
{
    open(u"miroha_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s, u"佐藤"_s});
    m_window->commands()->action(u"ActionAtesaki"_s)->trigger();
    auto *printOnly = child<QCheckBox>(u"CheckBox1"_s);
    // Print-only lists the recipients of the print selection, so an empty selection gives an empty
    // list and not the whole address book.
    printOnly->click();
    QCOMPARE(m_window->recipientModel()->rowCount(), 0);
    printOnly->click();
    QCOMPARE(m_window->recipientModel()->rowCount(), 3);
    // Checking a row by its box feeds the print selection; print-only then lists just it.
    auto *model = m_window->recipientModel();
    // Setting the check state on column 0 has the effect of a click on the row's box. Row 1 is
    // recipient 2.
    model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    printOnly->click();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->id(0), u"2"_s);
    QVERIFY(model->isChecked(0));
}

void TestMainWindow::senderHeaderSortsNumbersAscDescAsc()
{
    open(u"miroha_xe2"_s);
    {
        SqliteDatabase db(m_window->environment().store().addressPath());
        // These eight rows bring the senders of a new address book to twelve, so that IDs of one
        // and two digits meet in the sort. The surrounding block closes the connection before the
        // window reads.
        for (int i = 5; i <= 12; ++i)
            db.exec(u"INSERT INTO company(NAMAE1) VALUES(?)"_s, {u"会社%1"_s.arg(i)});
    }
    m_window->readSenders();
    auto *list = child<QTableView>(u"ListView2"_s);
    QHeaderView *header = list->horizontalHeader();
    // A point 5 pixels into section 0 and half-way down the header, in the viewport coordinates
    // that the clicks below use.
    const QPoint idHeader(header->sectionViewportPosition(0) + 5, header->height() / 2);
    // Three IDs are enough to tell the ascending from the descending order.
    auto firstIds = [&] {
        QStringList ids;
        for (int row = 0; row < 3; ++row)
            ids.append(m_window->senderModel()->id(row));
        return ids;
    };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, idHeader);
    // 1 stands for ascending and -1 for descending. The third click goes back to 1 and not to an
    // unsorted state.
    QCOMPARE(m_window->senderSortState(), 1);
    // IDs compare as text: "10" sorts before "2".
    QCOMPARE(firstIds(), (QStringList{u"1"_s, u"10"_s, u"11"_s}));
    // As text, 1 to 12 sort as 1, 10, 11, 12, 2, 3 and so on up to 9. That puts 9 in the last row,
    // number 11, and 2 in row 4.
    QCOMPARE(m_window->senderModel()->id(11), u"9"_s);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, idHeader);
    QCOMPARE(m_window->senderSortState(), -1);
    QCOMPARE(firstIds(), (QStringList{u"9"_s, u"8"_s, u"7"_s}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, idHeader);
    QCOMPARE(m_window->senderSortState(), 1);
    QCOMPARE(firstIds(), (QStringList{u"1"_s, u"10"_s, u"11"_s}));
    QCOMPARE(m_window->senderModel()->id(4), u"2"_s);
}

void TestMainWindow::deleteCheckedLeavesTheSelection()
{
    open(u"miroha_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s, u"佐藤"_s});
    m_window->commands()->action(u"ActionAtesaki"_s)->trigger();
    auto *model = m_window->recipientModel();
    // The boxes are ticked from the bottom up, and the print selection keeps the order of ticking:
    // 3, then 1.
    model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(m_window->printSelection().ids(), (QStringList{u"3"_s, u"1"_s}));
    QString question;
    // Queued before the command is triggered, because the confirmation box blocks the command. The
    // timer fires inside the box's event loop, keeps the question and presses OK.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        question = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    m_window->commands()->action(u"Actionrenzokudelete"_s)->trigger();
    QCOMPARE(question, u"チェックを入れたお届け先を削除していいですか？"_s);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->id(0), u"2"_s);
    // Deleted recipients must leave the print selection as well, or a later print would ask for
    // records that no longer exist.
    QVERIFY(m_window->printSelection().isEmpty());
}

// A step is 1 mm plain, 0.1 mm with Shift and 10 mm with Ctrl; with both keys Shift wins. The
// start of 12.34, 20.55 is first cut to tenths, 12.3 and 20.5, and then moved, so right with Ctrl
// gives 22.3. The axis that does not move is cut too, which is why y is 20.5 after a move to the
// right.
void TestMainWindow::arrowSteps_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("right 1mm") << u"RightBtn"_s << int(Qt::NoModifier) << u"13.3"_s << u"20.5"_s;
    QTest::newRow("right shift") << u"RightBtn"_s << int(Qt::ShiftModifier) << u"12.4"_s << u"20.5"_s;
    QTest::newRow("right ctrl") << u"RightBtn"_s << int(Qt::ControlModifier) << u"22.3"_s << u"20.5"_s;
    QTest::newRow("right both") << u"RightBtn"_s << int(Qt::ShiftModifier | Qt::ControlModifier) << u"12.4"_s
                                << u"20.5"_s;
    QTest::newRow("left shift") << u"LeftBtn"_s << int(Qt::ShiftModifier) << u"12.2"_s << u"20.5"_s;
    QTest::newRow("down keeps x truncated") << u"DownBtn"_s << int(Qt::NoModifier) << u"12.3"_s << u"21.5"_s;
    QTest::newRow("up ctrl") << u"Upbtn"_s << int(Qt::ControlModifier) << u"12.3"_s << u"10.5"_s;
}

void TestMainWindow::arrowSteps()
{
    QFETCH(QString, arrow);
    QFETCH(int, modifiers);
    QFETCH(QString, x);
    QFETCH(QString, y);
    open(u"miroha_xe2"_s);
    child<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1); // the empty book opened on the list
    // A vertical, rotated name item (data number 6) at x 12.34, y 20.55.
    m_window->layoutSheet().setLines(
        {u"header;"_s, u"0;6;0;0;char;12.34;20.55;30;25;0;0;90;0;ＭＳ 明朝;12;;1;0;255;山田;1;0;x;"_s});
    child<QPushButton>(u"btn6"_s)->click();
    QCOMPARE(m_window->form().adjustPanel->selectedLine(), 1);
    // Kept for the last check: a move must redraw the preview as well as rewrite the record.
    const int redraws = m_window->redrawCount();
    QTest::mouseClick(child<QPushButton>(arrow), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
    const QString line = m_window->layoutSheet().line(1);
    QCOMPARE(SplitField(line, 6), x);
    QCOMPARE(SplitField(line, 7), y);
    QCOMPARE(SplitField(line, 17), u"1"_s); // still vertical
    QCOMPARE(SplitField(line, 12), u"0"_s); // rotation reset by any apply
    QCOMPARE(SplitField(line, 20), u"山田"_s);
    QCOMPARE(SplitField(line, 2), u"6"_s);
    // The line given above has an extra last field, x. A rewritten record has 22 separators, so
    // that field is gone.
    QCOMPARE(line.count(u';'), 22);
    QVERIFY(m_window->redrawCount() > redraws);
}

void TestMainWindow::missingItemIsAppendedAtPreviousPosition()
{
    open(u"miroha_xe2"_s);
    child<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1); // the empty book opened on the list
    m_window->layoutSheet().setLines(
        {u"header;"_s, u"0;6;0;0;char;12.34;20.5;30;25;0;0;0;0;ＭＳ 明朝;12;;0;0;0;山田;0;0;"_s});
    // Selecting the existing item first fills the position boxes. The item appended next takes its
    // place from them, with 12.34 cut to 12.3.
    child<QPushButton>(u"btn6"_s)->click();
    child<QPushButton>(u"gbtn13"_s)->click(); // "希望なし" 67: not in the layout
    QCOMPARE(m_window->layoutSheet().size(), 3);
    const QString added = m_window->layoutSheet().line(2);
    QCOMPARE(SplitField(added, 2), u"67"_s);
    QCOMPARE(SplitField(added, 6), u"12.3"_s);
    // The slip is composed again at once: the new item carries the slip's own value for its
    // number (this single slip has no time band), not a copy of the other item's name.
    QCOMPARE(SplitField(added, 20), QString());
    QCOMPARE(m_window->form().adjustPanel->selectedLine(), 2);
    QCOMPARE(m_window->form().adjustPanel->selectedCaption(), u"希望なし"_s);
    // The pressed button follows the selection: as the new one goes down, the old one is released.
    QVERIFY(child<QPushButton>(u"gbtn13"_s)->isChecked());
    QVERIFY(!child<QPushButton>(u"btn6"_s)->isChecked());
    // On the preview it shows its caption as sample text, framed.
    PreviewWidget *preview = m_window->form().previewWidget;
    QVERIFY(preview->itemBoxes().forLine(2));
    QVERIFY(!preview->selectionFrame().isEmpty());
    QCOMPARE(preview->selectedLine(), 2);
}

void TestMainWindow::zoomButtonChecksItsMenuEntry()
{
    open(u"miroha_xe2"_s);
    // The start zoom is 110, and the menu entry ticked for it is N1001.
    QCOMPARE(child<QSlider>(u"TrackBar1"_s)->value(), 110);
    QVERIFY(m_window->commands()->action(u"N1001"_s)->isChecked());
    // The button and the menu entry both change the window's one zoom, so whichever is used, the
    // tick moves along and the entry before it loses its own.
    child<QPushButton>(u"GradBtn3"_s)->click();
    QCOMPARE(m_window->zoom(), 150);
    QVERIFY(m_window->commands()->action(u"N1501"_s)->isChecked());
    QVERIFY(!m_window->commands()->action(u"N1001"_s)->isChecked());
    m_window->commands()->action(u"N2001"_s)->trigger();
    QCOMPARE(m_window->zoom(), 200);
    QVERIFY(m_window->commands()->action(u"N2001"_s)->isChecked());
    QVERIFY(!m_window->commands()->action(u"N1501"_s)->isChecked());
}

void TestMainWindow::fitZoomShowsTheWholeForm()
{
    open(u"tegiru_xe2"_s);
    PreviewWidget *preview = m_window->form().previewWidget;
    // maximumViewportSize() is the room there would be without scroll bars, so the comparisons do
    // not depend on whether bars are showing.
    auto *scroll = child<QScrollArea>(u"ScrollBox1"_s);
    QVERIFY(preview->width() > scroll->maximumViewportSize().width()); // 110 % cuts the form off
    child<QPushButton>(u"zoomFitButton"_s)->click();
    QVERIFY(m_window->zoomFits());
    QVERIFY(preview->width() <= scroll->maximumViewportSize().width());
    QVERIFY(preview->height() <= scroll->maximumViewportSize().height());
    // The largest zoom that fits: one percent more does not.
    const QSize larger = previewSize(preview->metrics(), m_window->zoom() + 1).paperSize + QSize(8, 8);
    // Being too large in one direction is enough, since the form must fit in both. The 8 pixels
    // each way were added to the paper size to compare with the whole preview widget.
    QVERIFY(larger.width() > scroll->maximumViewportSize().width() ||
            larger.height() > scroll->maximumViewportSize().height());
    QAction *fit = m_window->commands()->action(u"ActionPreviewFit"_s);
    QVERIFY(fit->isChecked());
    // The fitted zoom belongs to no fixed step, so none of the steps may stay ticked.
    for (QAction *entry : m_window->commands()->zoomEntries())
        QVERIFY(!entry->isChecked());
    // A narrower pane keeps the whole form in view.
    m_window->showNormal();
    // showNormal() has to come first, because a maximised window does not take on a new size.
    m_window->resize(1300, 760);
    // Resizing reaches the preview through later events, hence the check that waits. At this
    // window size it is the width that limits the zoom, with less than 40 pixels of the pane left
    // over.
    QTRY_VERIFY(preview->width() > scroll->maximumViewportSize().width() - 40);
    // Taken once the wider fit has settled, as the value the zoom must fall below.
    const int before = m_window->zoom();
    m_window->resize(1000, 760);
    QTRY_VERIFY(m_window->zoom() < before);
    QVERIFY(preview->width() <= scroll->maximumViewportSize().width());
    // A fixed zoom ends fitting.
    child<QPushButton>(u"GradBtn3"_s)->click();
    QCOMPARE(m_window->zoom(), 150);
    QVERIFY(!fit->isChecked());
    QVERIFY(m_window->commands()->action(u"N1501"_s)->isChecked());
    fit->trigger();
    QVERIFY(fit->isChecked());
    QVERIFY(!m_window->commands()->action(u"N1501"_s)->isChecked());
}

void TestMainWindow::adjustPageShowsTheSelectedRecipient()
{
    open(u"miroha_xe2"_s);
    auto *left = child<QTabWidget>(u"PageControl1"_s);
    left->setCurrentIndex(1); // the empty book opened on the list
    addRecipients({u"佐藤花子"_s});
    left->setCurrentIndex(2); // the list selects its first recipient
    QCOMPARE(m_window->selectedRecipientRow(), 0);
    left->setCurrentIndex(1);
    // Going to the adjustment page composes the slip of the selected recipient, and data number 6
    // is the recipient's name.
    QCOMPARE(m_window->layoutSheet().dataText(6), u"佐藤花子"_s);
    // Nobody selected: the single slip.
    m_window->selectRecipientRow(-1);
    // The page is left and entered again, because it is the entering that composes the slip anew.
    left->setCurrentIndex(0);
    left->setCurrentIndex(1);
    QCOMPARE(m_window->layoutSheet().dataText(6), QString());
}

void TestMainWindow::clickOnAnItemSelectsItAsItsButton()
{
    PreviewWidget *preview = adjusting({kAddressItem, kNameItem});
    QVERIFY(!child<QPushButton>(u"btn6"_s)->isChecked());
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, itemPoint(2));
    LayoutAdjustPanel *panel = m_window->form().adjustPanel;
    QCOMPARE(panel->selectedLine(), 2);
    QCOMPARE(panel->selectedNumber(), 6);
    QCOMPARE(panel->selectedCaption(), child<QPushButton>(u"btn6"_s)->text());
    QCOMPARE(child<QLineEdit>(u"cx"_s)->text(), u"20"_s);
    QCOMPARE(child<QLineEdit>(u"cy"_s)->text(), u"30"_s);
    QVERIFY(child<QPushButton>(u"btn6"_s)->isChecked());
    QCOMPARE(child<QPushButton>(u"LeftBtn"_s)->toolTip(), panel->selectedCaption() + u"を左に移動"_s);
    // A click selects; it does not rewrite the record.
    QCOMPARE(m_window->layoutSheet().line(2), kNameItem);
    // The frame goes round the item and follows the selection.
    const QRect frame = preview->selectionFrame();
    QVERIFY(frame.contains(itemPoint(2)));
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, itemPoint(1));
    QCOMPARE(panel->selectedNumber(), 3);
    QVERIFY(child<QPushButton>(u"btn3"_s)->isChecked());
    QVERIFY(!child<QPushButton>(u"btn6"_s)->isChecked());
    QVERIFY(preview->selectionFrame().contains(itemPoint(1)));
    // A click beside every item changes nothing.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, preview->pageOrigin() + QPoint(600, 380));
    // The click was about 159 mm across and 101 mm down the page, clear of both items, so the
    // address item stays selected.
    QCOMPARE(panel->selectedNumber(), 3);
    // Away from the adjustment page a click chooses nothing and nothing is framed.
    child<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    QVERIFY(preview->selectionFrame().isEmpty());
}

void TestMainWindow::dragMovesOnTheTenthGrid()
{
    PreviewWidget *preview = adjusting({kNameItem});
    QCOMPARE(preview->geometry().previewDpiX, 96);
    const QPoint from = itemPoint(1);
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, from);
    // The first move starts the drag. Distances count from the press and not from the last move:
    // the next move is at 37, 0, and y must be back at 30 although it went down 5 pixels here.
    dragTo(preview, from + QPoint(20, 5));
    QVERIFY(preview->dragging());
    // 37 pixels at 96 dpi are 37 x 25.4 / 96 = 9.79 mm. Cut to tenths that is 9.7, so x goes from
    // 20 to 29.7.
    dragTo(preview, from + QPoint(37, 0));
    // The boxes follow while dragging, and the preview shows the item at its new place.
    QCOMPARE(child<QLineEdit>(u"cx"_s)->text(), u"29.7"_s);
    QCOMPARE(child<QLineEdit>(u"cy"_s)->text(), u"30"_s);
    QVERIFY(preview->selectionFrame().contains(from + QPoint(37, 0)));
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, from + QPoint(37, 0));
    QVERIFY(!preview->dragging());
    // The record is rewritten as the arrows rewrite it.
    const QString line = m_window->layoutSheet().line(1);
    QCOMPARE(SplitField(line, 6), u"29.7"_s);
    QCOMPARE(SplitField(line, 7), u"30"_s);
    QCOMPARE(SplitField(line, 20), u"山田　太郎"_s);
    QCOMPARE(line.count(u';'), 22);
    // The arrow goes on from the dragged position: 29.7 less 0.1.
    QTest::mouseClick(child<QPushButton>(u"LeftBtn"_s), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 6), u"29.6"_s);
    // Upwards and to the left: the same 0.1 mm grid, toward zero.
    const QPoint again = itemPoint(1);
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, again);
    dragTo(preview, again + QPoint(-37, -19));
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, again + QPoint(-37, -19));
    // 37 pixels to the left are -9.79 mm, cut toward zero to -9.7, so 29.6 becomes 19.9; rounding
    // down would give 19.8. 19 pixels up are -5.03 mm, cut to -5.0, and y goes from 30 to 25.
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 6), u"19.9"_s);
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 7), u"25"_s);
}

void TestMainWindow::escDuringADragPutsTheItemBack()
{
    PreviewWidget *preview = adjusting({kNameItem});
    const QPoint from = itemPoint(1);
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, from);
    dragTo(preview, from + QPoint(37, 37));
    QCOMPARE(child<QLineEdit>(u"cx"_s)->text(), u"29.7"_s);
    // Esc comes while the button is still down. The record must return character for character,
    // not as a rewritten line with the same numbers, and the boxes must follow it.
    QTest::keyClick(preview, Qt::Key_Escape);
    QCOMPARE(m_window->layoutSheet().line(1), kNameItem);
    QCOMPARE(child<QLineEdit>(u"cx"_s)->text(), u"20"_s);
    QCOMPARE(child<QLineEdit>(u"cy"_s)->text(), u"30"_s);
    // The rest of the gesture moves nothing.
    dragTo(preview, from + QPoint(60, 0));
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    QCOMPARE(m_window->layoutSheet().line(1), kNameItem);
    QVERIFY(preview->selectionFrame().contains(from));
}

void TestMainWindow::arrowKeysOnThePreviewMoveTheItem()
{
    PreviewWidget *preview = adjusting({kNameItem});
    // The click selects the item and also gives the preview the focus that the key presses need.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, itemPoint(1));
    QVERIFY(preview->hasFocus());
    QTest::keyClick(preview, Qt::Key_Right);
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 6), u"21"_s);
    QTest::keyClick(preview, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 7), u"30.1"_s);
    // The keys take the same steps as the arrow buttons: x went from 20 to 21, and 10 mm back with
    // Ctrl makes 11.
    QTest::keyClick(preview, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 6), u"11"_s);
    QTest::keyClick(preview, Qt::Key_Up);
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 7), u"29.1"_s);
    QCOMPARE(child<QLineEdit>(u"cx"_s)->text(), u"11"_s);
    // Nothing selected: the arrows' own message, and nothing moves.
    m_window->form().adjustPanel->clearSelection();
    QStringList messages;
    QTimer closer;
    // The message box blocks keyClick(), so the timer keeps its text and closes it from inside the
    // box's event loop.
    connect(&closer, &QTimer::timeout, this, [&messages] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messages << box->text() + box->informativeText();
            box->accept();
        }
    });
    closer.start(20);
    const QString before = m_window->layoutSheet().line(1);
    QTest::keyClick(preview, Qt::Key_Right);
    closer.stop();
    QCOMPARE(m_window->layoutSheet().line(1), before);
    // One key press gives one message; a second would mean that the key was handled twice.
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(u"下から設定したいデータのボタンを押してください。"_s));
}

void TestMainWindow::ctrlZTakesBackTheLastMoves()
{
    PreviewWidget *preview = adjusting({kAddressItem, kNameItem});
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, itemPoint(2));
    // Holds the record after each step, beginning with the untouched one, to compare with on the
    // way back.
    QStringList states{m_window->layoutSheet().line(2)};
    // The moves mix directions and step sizes, so an undo that restored a wrong step would show in
    // the numbers.
    const QList<QPair<QString, Qt::KeyboardModifiers>> arrows = {
        {u"RightBtn"_s, Qt::NoModifier},      {u"DownBtn"_s, Qt::ShiftModifier},
        {u"RightBtn"_s, Qt::ControlModifier}, {u"Upbtn"_s, Qt::NoModifier},
        {u"LeftBtn"_s, Qt::ShiftModifier},    {u"DownBtn"_s, Qt::ControlModifier},
        {u"RightBtn"_s, Qt::NoModifier},      {u"Upbtn"_s, Qt::ShiftModifier},
        {u"LeftBtn"_s, Qt::NoModifier}};
    for (const auto &arrow : arrows) {
        QTest::mouseClick(child<QPushButton>(arrow.first), Qt::LeftButton, arrow.second);
        states << m_window->layoutSheet().line(2);
    }
    const QPoint from = itemPoint(2);
    // Two moves between one press and one release count as a single step to undo, so one state is
    // added for the whole drag.
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, from);
    dragTo(preview, from + QPoint(15, 8));
    dragTo(preview, from + QPoint(30, 16));
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 16));
    states << m_window->layoutSheet().line(2);
    // Another item moved last; its step is taken back first.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, itemPoint(1));
    QTest::keyClick(preview, Qt::Key_Right);
    QCOMPARE(SplitField(m_window->layoutSheet().line(1), 6), u"21"_s);
    // The undo steps of both items form one sequence. The address item was moved last, so its move
    // is the first to go, and its line is back as it was given.
    QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->layoutSheet().line(1), kAddressItem);
    // Eleven steps of the name item, newest first, each selecting it again.
    QCOMPARE(states.size(), 11);
    // The last state is the current one, so the way back begins one before it. The list holds the
    // start, nine arrow moves and the drag.
    for (qsizetype step = states.size() - 2; step >= 0; --step) {
        QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_window->layoutSheet().line(2), states.at(step));
        QCOMPARE(m_window->form().adjustPanel->selectedNumber(), 6);
        QCOMPARE(child<QLineEdit>(u"cx"_s)->text(), SplitField(states.at(step), 6));
    }
    QCOMPARE(m_window->layoutSheet().line(2), kNameItem);
    // Nothing left: the record stays.
    QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->layoutSheet().line(2), kNameItem);
}

void TestMainWindow::frameNeverReachesThePrinterCanvas()
{
    // The name item without a value shows sample text when selected.
    const QString emptyName = u"0;6;0;0;char;20;30;40;35;0;0;0;0;ＭＳ 明朝;12;;0;0;0;;0;0;"_s;
    PreviewWidget *preview = adjusting({kAddressItem, emptyName});
    // The printer canvas as printing draws it, at 300 dpi.
    auto printed = [this] {
        // The page is 242 x 115 mm, about 2858 x 1358 dots at 300 dpi. The size is worked out in
        // the program's fixed-point millimetres and cut to whole pixels.
        const FixedMm ppm = pixelsPerMm(300);
        QImage page(int(Trunc(FixedMm::fromInt(242) * ppm)), int(Trunc(FixedMm::fromInt(115) * ppm)),
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        // An empty result means that the page was drawn.
        if (!m_window->drawPrinterPage(painter, m_window->layoutSheet(), 300, 300).isEmpty())
            qFatal("the page cannot be drawn");
        return page;
    };
    // Taken while nothing is selected, as the measure for the image made with the item framed.
    const QImage before = printed();
    // Without a value the item draws nothing and so has no box; selecting it gives it sample text
    // and thereby a box.
    QVERIFY(!preview->itemBoxes().forLine(2));
    child<QPushButton>(u"btn6"_s)->click();
    QVERIFY(preview->itemBoxes().forLine(2)); // sample text on the preview
    const QRect frame = preview->selectionFrame();
    QVERIFY(!frame.isEmpty());
    // grab() takes the widget with the frame on it, while pageImage() is the page underneath. The
    // frame is given in widget pixels, so the page origin is taken off before the same corner is
    // looked up in the page.
    const QImage shown = preview->grab().toImage();
    QCOMPARE(QColor(shown.pixel(frame.topLeft())), QColor(0, 120, 215));
    // The preview's own page (what the pass drew) carries the sample but never the frame.
    QVERIFY(QColor(preview->pageImage().pixel(frame.topLeft() - preview->pageOrigin())) !=
            QColor(0, 120, 215));
    QCOMPARE(m_window->layoutSheet().line(2), emptyName);
    QCOMPARE(printed(), before);
    // With a value of its own the framed item prints exactly as an unselected one.
    m_window->layoutSheet().setItemText(6, u"山田"_s);
    m_window->redrawPreview();
    const QImage selected = printed();
    m_window->form().adjustPanel->clearSelection();
    QVERIFY(preview->selectionFrame().isEmpty());
    QCOMPARE(printed(), selected);
    // Shows that the comparison before it means something: the new name does reach the printed
    // page, so the two equal images are not merely both without it.
    QVERIFY(selected != before);
}

// An empty text in the tel column means that btn7 has no caption, as in edition 60. The last two
// columns tell whether the fifth fixed item and the print date are offered at all.
void TestMainWindow::editionProfileIsApplied_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("recipientTab");
    QTest::addColumn<QString>("historyToRecipient");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<bool>("fifthItem");
    QTest::addColumn<bool>("printDate");
    QTest::newRow("10") << u"senbaru_xe2"_s << u"ご依頼人リスト"_s << u"履歴からご依頼人登録"_s << u"TEL1"_s
                        << true << false;
    QTest::newRow("30") << u"dokari_xe2"_s << u"お届け先リスト"_s << u"履歴からお届け先登録"_s << u"TEL"_s
                        << false << false;
    QTest::newRow("50") << u"wanoke_xe2"_s << u"お届け先リスト"_s << u"履歴からお届け先登録"_s << u"TEL1"_s
                        << false << true;
    QTest::newRow("60") << u"izumaro_xe2"_s << u"ご依頼人リスト"_s << u"履歴からご依頼人登録"_s << QString()
                        << false << false;
}

void TestMainWindow::editionProfileIsApplied()
{
    QFETCH(QString, program);
    QFETCH(QString, recipientTab);
    QFETCH(QString, historyToRecipient);
    QFETCH(QString, tel);
    QFETCH(bool, fifthItem);
    QFETCH(bool, printDate);
    open(program);
    auto *left = child<QTabWidget>(u"PageControl1"_s);
    QCOMPARE(left->tabText(2), recipientTab);
    QCOMPARE(m_window->commands()->action(u"ActionRirekiToCustomer"_s)->text(), historyToRecipient);
    QCOMPARE(child<QPushButton>(u"btn7"_s)->text(), tel);
    // isHidden() tells whether the control itself is switched off. isVisible() would also be false
    // just because its tab page is not in front.
    QCOMPARE(!child<QLineEdit>(u"fixitem5"_s)->isHidden(), fifthItem);
    QCOMPARE(!child<QWidget>(u"DateTimePicker1"_s)->isHidden(), printDate);
    // Only "印刷しない" switches the print date off; no second box that prints it anyway.
    QVERIFY(child<QCheckBox>(u"DateTimePicker1Checked"_s)->isHidden());
    // Edition 30's taller fixed-item group leaves the postal-code choice at its natural height.
    child<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    // Lets pending layout work finish, so that visibility and height below are final.
    QApplication::processEvents();
    // On the page that holds the fixed items, the fifth shows only where the edition has one.
    QCOMPARE(child<QLineEdit>(u"fixitem5"_s)->isVisible(), fifthItem);
    QVERIFY(child<QLineEdit>(u"fixitem4"_s)->isVisible());
    auto *zipChoice = child<QWidget>(u"configZipOpt1"_s);
    // The group may exceed its own size hint by 4 pixels at most; a stretched one would be much
    // taller.
    QVERIFY2(zipChoice->height() <= zipChoice->sizeHint().height() + 4,
             qPrintable(QString::number(zipChoice->height())));
    QCOMPARE(m_window->commands()->action(u"N25"_s)->text(),
             program == u"senbaru_xe2"_s ? u"払込取扱票編集"_s : u"送り状編集"_s);
    // The expected title is looked up by the edition code, which is itself derived from the
    // program name of the row.
    QCOMPARE(m_window->windowTitle(), Edition::info(Edition::codeFromProgramFileName(program)).title);
}

void TestMainWindow::leftPageNeverNarrowerThan310()
{
    open(u"miroha_xe2"_s);
    auto *left = child<QTabWidget>(u"PageControl1"_s);
    // Dragging the splitter as far left as it goes leaves the page 310 pixels wide.
    QSplitter *splitter = m_window->form().bodySplitter;
    // Asks for 40 pixels, and the minimum width of the page must win. The upper bound of 400 below
    // shows that the splitter did move and did not just stay where it was.
    splitter->setSizes({40, splitter->width() - 40});
    QApplication::processEvents();
    QVERIFY2(left->width() >= 310, qPrintable(QString::number(left->width())));
    QVERIFY(left->width() < 400);
    // A narrow window keeps it too.
    m_window->resize(700, 500);
    QApplication::processEvents();
    QVERIFY2(left->width() >= 310, qPrintable(QString::number(left->width())));
}

void TestMainWindow::enterInFixedItemBoxAppliesFixedItems()
{
    open(u"miroha_xe2"_s);
    auto *left = child<QTabWidget>(u"PageControl1"_s);
    left->setCurrentIndex(0);
    child<QCheckBox>(u"CheckBox3"_s)->setChecked(true);
    auto *item = child<QLineEdit>(u"fixitem1"_s);
    item->setText(u"りんご 10kg"_s);
    item->setFocus();
    // Kept to prove that Enter redraws the preview and does not merely change the values.
    const int redraws = m_window->redrawCount();
    QTest::keyClick(item, Qt::Key_Return);
    // One text under two numberings: index 17 in the slip's values and data number 31 in the
    // layout. Enter has to bring it to both.
    QCOMPARE(m_window->composer().values().texts().value(17), u"りんご 10kg"_s);
    QCOMPARE(m_window->layoutSheet().dataText(31), u"りんご 10kg"_s);
    QVERIFY(m_window->redrawCount() > redraws);
    QCOMPARE(left->currentIndex(), 0); // Enter on this page never runs the address search
}

void TestMainWindow::senderClickPutsTheSenderOnTheSlip()
{
    open(u"miroha_xe2"_s);
    child<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    auto *senders = child<QTableView>(u"ListView2"_s);
    // Row 2 is the third sender, 会社名3. The click goes to the centre of the cell, in viewport
    // coordinates.
    QTest::mouseClick(senders->viewport(), Qt::LeftButton, {},
                      senders->visualRect(m_window->senderModel()->index(2, 1)).center());
    QCOMPARE(m_window->selectedSenderRow(), 2);
    QCOMPARE(m_window->composer().values().texts().value(32), u"会社名3"_s);
    // "依頼人を印刷しない" empties the sender values of the selected sender.
    child<QCheckBox>(u"CheckBox6"_s)->click();
    QCOMPARE(m_window->composer().values().texts().value(32), QString());
    // A click on the blank part of the list deselects.
    QTest::mouseClick(senders->viewport(), Qt::LeftButton, {}, QPoint(20, senders->viewport()->height() - 5));
    // The click was 5 pixels above the lower edge of the list, which lies below the last row as
    // long as there are few senders.
    QCOMPARE(m_window->selectedSenderRow(), -1);
}

void TestMainWindow::closeRefusedWhileImportToolRuns()
{
    open(u"miroha_xe2"_s);
    const QString placement = QDir(m_window->environment().iniFolder())
                                  .filePath(m_window->environment().settingsFileName(u"xml"_s));
    // The file is removed first, so finding it later proves that the refused close wrote it.
    QFile::remove(placement);
    // Sets the flag that a running import tool stands for; no tool is started.
    m_window->setToolRunning(true);
    QString shown;
    // close() blocks on the message, so the answer is queued before it.
    QTimer::singleShot(0, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->informativeText();
            box->accept();
        }
    });
    QVERIFY(!m_window->close());
    QCOMPARE(shown, u"CSV取込画面を先に閉じてください。"_s);
    QVERIFY(m_window->isVisible());
    // The window's placement is saved even though the close is refused.
    QVERIFY(QFile::exists(placement));
    m_window->setToolRunning(false);
    const QString options = QDir(m_window->environment().confFolder())
                                .filePath(m_window->environment().settingsFileName(u"conf"_s));
    child<QLineEdit>(u"fixitem2"_s)->setText(u"みかん"_s);
    // With the flag cleared the close goes through, and the options, among them the text just
    // entered, must have been written to a file that is not empty.
    QVERIFY(m_window->close());
    QFile file(options);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().size() > 0);
}

void TestMainWindow::senderFilterListsThatSendersRecipients()
{
    open(u"dokari_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s, u"佐藤"_s});
    {
        // Recipient 3 names sender 2 in another edition's slip details: still listed.
        SqliteDatabase members(m_window->environment().store().membersPath());
        // Sender 2 is named by recipients 1 and 3, sender 4 by recipient 2. Choosing sender 2 must
        // therefore list 1 and 3.
        members.exec(
            u"INSERT INTO memberitem(userid, kind, companyID) VALUES(1, 30, 2), (3, 20, 2), (2, 30, 4)"_s);
    }
    m_window->commands()->action(u"ActionAtesaki"_s)->trigger();
    // The dialog blocks the click that opens it, so the choice is queued first. A negative row
    // presses the button that lifts the choice, another value selects that row; Button1 then
    // confirms either one.
    auto chooseSender = [this](int row) {
        QTimer::singleShot(0, this, [row] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto *list = dialog->findChild<QTableView *>(u"companylist"_s);
            if (row < 0)
                dialog->findChild<QPushButton *>(u"Button2"_s)->click();
            else
                list->selectRow(row);
            dialog->findChild<QPushButton *>(u"Button1"_s)->click();
        });
        child<QPushButton>(u"Button5"_s)->click();
    };
    // Row 1 is the sender with ID 2. The label shows the name and keeps the ID in its Tag
    // property, where -1 stands for no filter.
    chooseSender(1);
    QCOMPARE(child<QLabel>(u"key1"_s)->text(), u"会社名2"_s);
    QCOMPARE(child<QLabel>(u"key1"_s)->property("Tag").toInt(), 2);
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);
    QCOMPARE(m_window->recipientModel()->id(1), u"3"_s);
    chooseSender(-1); // "指定解除" then "実　行": no filter
    QCOMPARE(child<QLabel>(u"key1"_s)->text(), QString());
    QCOMPARE(child<QLabel>(u"key1"_s)->property("Tag").toInt(), -1);
    QCOMPARE(m_window->recipientModel()->rowCount(), 3);
}

void TestMainWindow::addressFileWithoutTablesEndsStartWithMessage()
{
    const AppEnvironment env(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    // The folder and the file are made before the window. The file is a valid database with a
    // table of another name, so it is found but lacks what the program reads.
    QVERIFY(QDir().mkpath(env.databaseFolder()));
    {
        SqliteDatabase db(env.store().addressPath());
        db.exec(u"CREATE TABLE other(x)"_s);
    }
    // Built here and not by open(), which would end the whole run when the start fails.
    MainWindow window(env);
    QString error;
    // prepare() still succeeds with such a file; start() is the step that fails, and its message
    // must name the file.
    QVERIFY(window.prepare(&error));
    QVERIFY(!window.start(&error));
    QVERIFY2(error.contains(u"addressXe2.db3"_s), qPrintable(error));
}

// Entries are object names in menu order, with - for a separator. A command may stand in more than
// one menu, such as ActionRenzokuCsv in N1 and N13, so the lists overlap.
void TestMainWindow::menusHoldTheCommandsInOrder_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("file") << u"N1"_s
                          << QStringList{u"ActionPrint1"_s, u"ActionPrint2"_s, u"N37"_s,
                                         u"ActionAlignmentTest"_s, u"-"_s,
                                         // The file formats, in the registry's order.
                                         u"ActionRenzokuCsv"_s, u"FileFormat_orders"_s, u"ActionCsvOut"_s,
                                         u"ActionCompanyCsvOut"_s, u"ActionRirekiExcelout"_s,
                                         u"FileFormat_b2"_s, u"FileFormat_ehiden3"_s,
                                         u"FileFormat_clickpost"_s, u"FileFormat_b2-slips"_s, u"-"_s,
                                         u"ActionDatabaseConnection"_s, u"-"_s, u"FileExit1"_s};
    QTest::newRow("view") << u"N2"_s
                          << QStringList{
                                 u"ActionPreview"_s,    u"N501"_s, u"N1001"_s, u"N1501"_s,     u"N2001"_s,
                                 u"ActionPreviewFit"_s, u"-"_s,    u"N27"_s,   u"ActionSofu"_s};
    QTest::newRow("edit") << u"N3"_s << QStringList{u"N25"_s, u"N21"_s, u"ActionRakuten1"_s, u"N17"_s};
    QTest::newRow("run") << u"N13"_s
                         << QStringList{u"ActionSelectAll"_s,
                                        u"ActionSelectCancel"_s,
                                        u"-"_s,
                                        u"ActionNewAtesaki"_s,
                                        u"ActionAtesakiEdit"_s,
                                        u"N44"_s,
                                        u"Actionrenzokudelete"_s,
                                        u"-"_s,
                                        u"ActionRenzokuCsv"_s,
                                        u"ActionCsvOut"_s};
    QTest::newRow("help") << u"N4"_s
                          << QStringList{u"ActionHelp"_s,
                                         u"ActionHelpoffline"_s,
                                         u"-"_s,
                                         u"ActionBackup"_s,
                                         u"ActionRestore"_s,
                                         u"-"_s,
                                         u"ActionProgrmDir"_s,
                                         u"ActionWorkdir"_s,
                                         u"N18"_s,
                                         u"-"_s,
                                         u"ActionRelease"_s,
                                         u"ActionOmbaro"_s};
    QTest::newRow("list") << u"PopupMenu2"_s
                          << QStringList{u"ActionSelectAll"_s,
                                         u"ActionSelectCancel"_s,
                                         u"-"_s,
                                         u"ActionNewAtesaki"_s,
                                         u"N43"_s,
                                         u"N46"_s,
                                         u"Actionrenzokudelete"_s,
                                         u"-"_s,
                                         u"ActionCarrierExport"_s};
}

void TestMainWindow::menusHoldTheCommandsInOrder()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    open(u"senbaru_xe2"_s);
    // The popup menu of the list has an accessor of its own; the other menus are found by name.
    QMenu *m = menu == u"PopupMenu2"_s ? m_window->commands()->popupMenu() : m_window->commands()->menu(menu);
    QVERIFY(m);
    QStringList names;
    for (QAction *a : m->actions())
        names.append(a->isSeparator() ? u"-"_s : a->objectName());
    QCOMPARE(names, entries);
    // Entries of their own trigger their command and follow its enabled state.
    QCOMPARE(m_window->commands()->action(u"N43"_s)->text(), u"選択中のお届け先を修正"_s);
    // N13 names a menu and not a command, so action() finds nothing while menu() does.
    QCOMPARE(m_window->commands()->action(u"N13"_s), nullptr);
    QCOMPARE(m_window->commands()->menu(u"N13"_s)->title(), u"ご依頼人リスト(&C)"_s);
    // N25 is an entry of its own for the command ActionPreviewEdit, so the two must be enabled or
    // disabled together.
    QCOMPARE(m_window->commands()->action(u"N25"_s)->isEnabled(),
             m_window->commands()->action(u"ActionPreviewEdit"_s)->isEnabled());
    QCOMPARE(m_window->commands()->action(u"ActionPrint1"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

void TestMainWindow::optionsGiveTheSameControlsAsTheCommandLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("with yen mark box") << u"dokari_xe2"_s;
    QTest::newRow("without yen mark box") << u"miroha_xe2"_s;
}

void TestMainWindow::optionsGiveTheSameControlsAsTheCommandLine()
{
    QFETCH(QString, program);
    open(program);
    MainOptions o;
    // The first and the fourth item are set and those between them left empty, so items that moved
    // up into the gap would show.
    o.fixItem[0] = u"品1"_s;
    o.fixItem[3] = u"品4"_s;
    o.fixKingaku = u"1200"_s;
    o.copies = 3;
    o.datePrintOff = true;
    o.itemFix = true;
    o.yenMark = true;
    o.historyOff = true;
    o.seqWrite = true;
    o.seqHeader = u"No."_s;
    o.seqNumber = u"17"_s;
    // The options ask for the yen mark in both rows. An edition that clears it must still end with
    // false, on the window's path and on the command line's.
    const bool yenMarkShown = !EditionProfile::forEdition(m_window->environment().editionCode()).clearYenMark;
    // The options go into the window's controls and are read back from there, while the batch path
    // builds the same structure straight from the options. The fields are compared one by one, so
    // a failure names the one that differs.
    m_window->form().applyOptions(o, yenMarkShown);
    const SlipControls shown = m_window->form().slipControls(QString());
    const SlipControls batch = SlipControls::fromOptions(o, yenMarkShown);
    QCOMPARE(shown.fixing, batch.fixing);
    QCOMPARE(shown.fixItems, batch.fixItems);
    QCOMPARE(shown.fixAmount, batch.fixAmount);
    QCOMPARE(shown.yenMark, batch.yenMark);
    QCOMPARE(batch.yenMark, program == u"dokari_xe2"_s);
    QCOMPARE(shown.sequenceOn, batch.sequenceOn);
    QCOMPARE(shown.sequencePrefix, batch.sequencePrefix);
    QCOMPARE(shown.sequenceStart, batch.sequenceStart);
    QCOMPARE(shown.datePrintingOff, batch.datePrintingOff);
    QCOMPARE(shown.historyOff, batch.historyOff);
    QCOMPARE(shown.copies, batch.copies);
    QCOMPARE(batch.copies, 3);
}

void TestMainWindow::databaseErrorInACommandIsShownAndTheWindowGoesOn()
{
    open(u"miroha_xe2"_s);
    addRecipients({u"山田"_s});
    // The address book loses its table while the window runs: the search command fails.
    SqliteDatabase(m_window->environment().store().addressPath())
        .exec(u"ALTER TABLE address RENAME TO gone"_s);
    // The command blocks on its message box, so the timer keeps the text and closes the box. One
    // failed command must give one box, and the list is counted for that.
    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown.append(box->text());
            box->accept();
        }
    });
    closer.start(20);
    child<QPushButton>(u"Button3"_s)->click();
    closer.stop();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(u"addressXe2.db3"_s), qPrintable(shown.first()));
    // The window goes on: with the table back, the same command lists the recipient.
    SqliteDatabase(m_window->environment().store().addressPath())
        .exec(u"ALTER TABLE gone RENAME TO address"_s);
    child<QPushButton>(u"Button3"_s)->click();
    QCOMPARE(m_window->recipientModel()->rowCount(), 1);
}

void TestMainWindow::styleRestoreDeletesThePrinterSettings()
{
    open(u"tegiru_xe2"_s);
    const AppEnvironment &env = m_window->environment();
    const QString prt = QDir(env.confFolder()).filePath(env.settingsFileName(u"prt"_s));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QVERIFY(writePrinterSettings(prt, printer));
    // The file has to be there first, or its absence after the restore would prove nothing.
    QVERIFY(QFile::exists(prt));
    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown.append(box->informativeText());
            box->accept();
        }
    });
    closer.start(20);
    // The restore reports in a message box, which blocks here until the timer accepts it.
    m_window->commands()->styleRestore->trigger();
    closer.stop();
    QVERIFY(!QFile::exists(prt));
    QCOMPARE(shown, QStringList{u"スタイルデータを復旧しました。"_s});
    // The restored layout is the edition's own, back in the working folder.
    QVERIFY(QFile::exists(QDir(env.styleFolder()).filePath(u"tegiru.sle"_s)));
}

namespace {

// pdfinfo's page size of a PDF in points, rounded ("684 x 324").
QString pdfPageSize(const QString &path)
{
    // If the tool or the file is missing, the output has no size line and the result is empty, so
    // the comparison in the test fails.
    QProcess info;
    info.start(u"pdfinfo"_s, {path});
    info.waitForFinished();
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = text.indexOf(u"Page size:"_s);
    if (at < 0)
        return QString();
    // The label takes 10 characters. In the rest of its line, such as 684 x 324 pts, words 0 and 2
    // are the width and the height.
    const QStringList parts = text.mid(at + 10).section(u'\n', 0, 0).simplified().split(u' ');
    return u"%1 x %2"_s.arg(qRound(parts.value(0).toDouble())).arg(qRound(parts.value(2).toDouble()));
}

// The thickest run of dark pixels down column x of a page rendered at dpi.
int darkRunAt(const QString &pdf, int dpi, int x)
{
    // With -singlefile the tool writes base plus .png, without a page number. If that fails, the
    // image has height 0 and the result is 0.
    const QString base = pdf + u".page"_s;
    QProcess::execute(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-png"_s, u"-singlefile"_s, pdf, base});
    const QImage page(base + u".png"_s);
    // run counts the dark stretch at hand and goes back to 0 at a light pixel; best keeps the
    // longest so far.
    int best = 0;
    int run = 0;
    for (int y = 0; y < page.height(); ++y) {
        if (qGray(page.pixel(x, y)) < 128)
            best = qMax(best, ++run);
        else
            run = 0;
    }
    return best;
}

} // namespace

void TestMainWindow::windowPrintsAtThePrintersResolution()
{
    OMBARO_REQUIRE_TOOL("pdftoppm");
    open(u"miroha_xe2"_s);
    // The printer exactly as the window made it: only its output goes to a file here.
    QPrinter &printer = m_window->printer();
    QVERIFY2(printer.resolution() >= 300, qPrintable(QString::number(printer.resolution())));
    const QString pdf = m_dir->filePath(u"window.pdf"_s);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A rule of the thinnest width across the page at y = 20 mm.
    QStringList lines = m_window->layoutSheet().lines();
    lines.insert(1, u"0;0;0;0;line;5;20;200;20;0;実線;0;0;"_s);
    m_window->layoutSheet().setLines(lines);
    int asked = 0;
    // The first callback takes the place of the print dialog, and returning true lets the print go
    // on. It also checks that the printer handed over is the window's own object, so the settings
    // made above are in force.
    m_window->printCommands().setDialogs(
        [&](QPrinter *p) {
            ++asked;
            return p == &m_window->printer();
        },
        {});
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(QFile::exists(pdf));
    // At the printer's resolution the rule is (0 + 4) x 105 / 144 = 3 printer dots, well under
    // 0.1 mm; drawn at screen resolution it would be 3 screen pixels, 0.8 mm (19 dots at 600 dpi).
    const int thickness = darkRunAt(pdf, 600, 600);
    // Column 600 at 600 dpi is 25.4 mm from the left, within the rule. The lower bound rules out a
    // page without the line; the upper bound applies to other ink in that column as well.
    QVERIFY2(thickness >= 1 && thickness <= 3, qPrintable(QString::number(thickness)));
}

namespace {

// The smallest rectangle holding every dark pixel of a page image.
QRect inkBounds(const QImage &page)
{
    // Starts as a null rectangle, which |= replaces with the first dark pixel's. A page without
    // ink returns it unchanged.
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        // One byte is read per pixel, so the image must be 8-bit grey. The pointer is fetched for
        // each row because rows may be padded.
        const uchar *row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            if (row[x] < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QImage pageAt600(const QString &pdf)
{
    const QString base = pdf + u".page"_s;
    QProcess::execute(u"pdftoppm"_s, {u"-r"_s, u"600"_s, u"-gray"_s, u"-singlefile"_s, pdf, base});
    // The conversion gives the one-byte format that inkBounds() reads. A page that could not be
    // made stays a null image, which the caller has to check.
    return QImage(base + u".pgm"_s).convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

void TestMainWindow::calibrationMovesOnlyThePrintedPage()
{
    OMBARO_REQUIRE_TOOL("pdftoppm");
    open(u"miroha_xe2"_s);
    // Two printers by name; here both write PDF files, so the window is told their names.
    QString printerName = u"レーザー"_s;
    // The function reads printerName by reference, so a change of the name takes effect when the
    // window next asks. Printing asks by itself; without a print the function is set again to make
    // the calibration group follow.
    m_window->setPrinterKey([&](const QPrinter &) { return printerName; });
    QPrinter &printer = m_window->printer();
    printer.setResolution(600);
    QString pdf;
    // The callback reads pdf by reference, so a print goes to whichever file was named just before
    // it.
    m_window->printCommands().setDialogs(
        [&](QPrinter *p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        },
        {});
    // Only two rules: a vertical one at x = 30 mm, a horizontal one at y = 40 mm.
    StyleSheet &sheet = m_window->layoutSheet();
    // The edition's own header is kept and the items are replaced. With just two rules on the
    // page, the edges of the ink belong to known coordinates.
    sheet.setLines({sheet.line(0), u"0;0;0;0;line;30;10;30;60;0;実線;0;0;"_s,
                    u"0;0;0;0;line;50;40;90;40;0;実線;0;0;"_s});
    m_window->redrawPreview();
    auto *preview = m_window->form().previewWidget;
    const QImage previewBefore = preview->pageImage();

    PrinterCalibrationGroup *group = m_window->form().adjustPanel->calibrationGroup();
    QCOMPARE(group->printerKey(), printerName);
    QVERIFY(group->findChild<QLabel *>(u"calibrationPrinterLabel"_s)->text().contains(printerName));
    // The boxes set the shown printer's values; each printer keeps its own.
    group->offsetXBox()->setValue(1.5);
    group->offsetYBox()->setValue(-0.7);
    // The name has not changed yet, so this must leave the values just entered as they are.
    m_window->setPrinterKey([&](const QPrinter &) { return printerName; });
    printerName = u"ドット"_s;
    m_window->setPrinterKey([&](const QPrinter &) { return printerName; });
    // A printer not seen before starts at 0 and not with the values of the one shown before it.
    QCOMPARE(group->offsetXBox()->value(), 0.0);
    group->offsetXBox()->setValue(-2.0);
    group->offsetYBox()->setValue(3.1);
    PrinterCalibrations stored;
    // Read from the file, so the check covers what was stored for both printers and not just what
    // the boxes show.
    QVERIFY(PrinterCalibrationFile::read(PrinterCalibrationFile::pathFor(m_window->environment()), &stored));
    QCOMPARE(stored.value(u"レーザー"_s).offsetX, *FixedMm::parse(u"1.5"));
    QCOMPARE(stored.value(u"レーザー"_s).offsetY, *FixedMm::parse(u"-0.7"));
    QCOMPARE(stored.value(u"ドット"_s).offsetX, *FixedMm::parse(u"-2"));
    QCOMPARE(stored.value(u"ドット"_s).offsetY, *FixedMm::parse(u"3.1"));

    // The preview does not move, with or without the whole-form offset shown.
    QCOMPARE(preview->pageImage(), previewBefore);
    // With the whole-form offset shown the preview may look different from the first image, so a
    // new reference is taken. Changing the printer must leave that one alone.
    m_window->form().previewOffsetCheck->setChecked(true);
    m_window->redrawPreview();
    const QImage shownWithOffset = preview->pageImage();
    printerName = u"レーザー"_s;
    m_window->setPrinterKey([&](const QPrinter &) { return printerName; });
    m_window->redrawPreview();
    QCOMPARE(preview->pageImage(), shownWithOffset);

    // The same slip through the window's print path to each printer, at 600 dpi.
    const QString laser = m_dir->filePath(u"laser.pdf"_s);
    const QString dot = m_dir->filePath(u"dot.pdf"_s);
    pdf = laser;
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    QCOMPARE(group->printerKey(), u"レーザー"_s);
    // Only the name and the file change here. The print asks for the printer's name again, so the
    // group shows the other printer without a call of setPrinterKey().
    printerName = u"ドット"_s;
    pdf = dot;
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    QCOMPARE(group->printerKey(), u"ドット"_s);
    QCOMPARE(printer.resolution(), 600);
    const QImage a = pageAt600(laser);
    const QImage b = pageAt600(dot);
    // Both pages must have the same size, or the positions of their ink could not be compared dot
    // by dot.
    QVERIFY(!a.isNull() && a.size() == b.size());

    // Where the pass puts the rules on each printer, and the shift between them in dots.
    const FixedMm ppm = pixelsPerMm(600);
    // Adds whole-form offset and calibration to a position and cuts the sum to whole dots, as the
    // pass does. Since two sums are cut separately, a shift can be a dot off the pure length: with
    // offset 0, 28 mm gives 661 dots and 31.5 mm gives 744, a shift of -83 where -3.5 mm is -82.7.
    const auto dots = [&](qint64 mm, const QString &calibration, int offset) {
        return Trunc((FixedMm::fromInt(mm + offset) + *FixedMm::parse(calibration)) * ppm);
    };
    const int offsetX = m_window->form().offsetXBox->value();
    const int offsetY = m_window->form().offsetYBox->value();
    const qint64 shiftX = dots(30, u"-2"_s, offsetX) - dots(30, u"1.5"_s, offsetX);
    const qint64 shiftY = dots(40, u"3.1"_s, offsetY) - dots(40, u"-0.7"_s, offsetY);
    // -3.5 mm and +3.8 mm: within a dot of the length itself.
    QVERIFY(qAbs(shiftX + 3.5 * 600 / 25.4) <= 1.0);
    QVERIFY(qAbs(shiftY - 3.8 * 600 / 25.4) <= 1.0);
    // The ink's edges: left and top are the vertical rule's (x = 30, y = 10), right the
    // horizontal rule's end (x = 90), bottom the vertical rule's end (y = 60). Each moves by
    // exactly what the pass computes for it.
    const QRect inkA = inkBounds(a);
    const QRect inkB = inkBounds(b);
    // From the vertical rule at 30 mm to the horizontal one's end at 90 mm; 10 to 60 mm down.
    QVERIFY2(qAbs(inkA.width() - 60 * 600 / 25.4) < 8, qPrintable(QString::number(inkA.width())));
    // 60 mm are 1417 dots and 50 mm are 1181. The slack of 8 dots takes in the thickness of the
    // rules.
    QVERIFY2(qAbs(inkA.height() - 50 * 600 / 25.4) < 8, qPrintable(QString::number(inkA.height())));
    QCOMPARE(inkB.left() - inkA.left(), int(shiftX));
    // The right edge comes from x = 90 and is cut on its own, so its shift may differ from the
    // left edge's by a dot. That is why the left shift is not simply used again.
    QCOMPARE(inkB.right() - inkA.right(), int(dots(90, u"-2"_s, offsetX) - dots(90, u"1.5"_s, offsetX)));
    QCOMPARE(inkB.top() - inkA.top(), int(dots(10, u"3.1"_s, offsetY) - dots(10, u"-0.7"_s, offsetY)));
    QCOMPARE(inkB.bottom() - inkA.bottom(), int(dots(60, u"3.1"_s, offsetY) - dots(60, u"-0.7"_s, offsetY)));
    // And the same shape, moved.
    QCOMPARE(inkB.size(), inkA.size() + QSize(inkB.right() - inkA.right() - (inkB.left() - inkA.left()),
                                              inkB.bottom() - inkA.bottom() - (inkB.top() - inkA.top())));
}

void TestMainWindow::calibrationBoxesSaveEachChange()
{
    open(u"dokari_xe2"_s);
    PrinterCalibrationGroup *group = m_window->form().adjustPanel->calibrationGroup();
    const QString path = PrinterCalibrationFile::pathFor(m_window->environment());
    // Counts the reports of failed saves at their source, apart from the boxes the window shows
    // for them.
    QSignalSpy failed(group, &PrinterCalibrationGroup::saveFailed);
    // Reads the file anew on each call, so it returns what the last change of a box has stored for
    // the shown printer.
    const auto stored = [&] {
        PrinterCalibrations all;
        PrinterCalibrationFile::read(path, &all);
        return all.value(group->printerKey());
    };
    group->scaleYBox()->setValue(1004);
    QCOMPARE(stored().scaleYPermille, 1004);
    group->scaleXBox()->setValue(997);
    group->offsetYBox()->setValue(-12.3);
    // The members are offset x, offset y, scale x and scale y. Scales are in permille, so 997
    // shrinks by 0.3 %; the untouched offset x keeps its default.
    PrinterCalibration expected{{}, *FixedMm::parse(u"-12.3"), 997, 1004};
    QVERIFY(stored() == expected);
    QCOMPARE(failed.count(), 0);

    // A file that cannot be written is said once, however many changes follow; the values
    // still print (they are in force for this run).
    // The window says it in a message box, closed here as it appears.
    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text() + box->informativeText();
            box->accept();
        }
    });
    closer.start(20);
    QVERIFY(QFile::remove(path));
    // A folder of the same name takes the place of the file, so that writing to the path must
    // fail.
    QVERIFY(QDir().mkpath(path));
    group->offsetXBox()->setValue(0.5);
    group->offsetXBox()->setValue(0.6);
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains(QDir::toNativeSeparators(path)));
    // The second value did not reach the disk either, yet it is the one in force.
    QCOMPARE(group->current().offsetX, *FixedMm::parse(u"0.6"));
    // Writable again: saved, and the next failure is said again.
    QVERIFY(QDir().rmdir(path));
    group->offsetXBox()->setValue(0.7);
    QCOMPARE(stored().offsetX, *FixedMm::parse(u"0.7"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    group->offsetXBox()->setValue(0.8);
    QCOMPARE(failed.count(), 2);
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.first().contains(QDir::toNativeSeparators(path)), qPrintable(shown.first()));
    closer.stop();
    QVERIFY(QDir().rmdir(path));

    // All back to none: the printer leaves the file.
    for (QDoubleSpinBox *box : {group->offsetXBox(), group->offsetYBox()})
        box->setValue(0);
    // 1000 permille is the neutral scale. With both offsets at 0 as well, the entry would change
    // nothing, and it must be dropped from the file.
    group->scaleXBox()->setValue(1000);
    group->scaleYBox()->setValue(1000);
    PrinterCalibrations all;
    QVERIFY(PrinterCalibrationFile::read(path, &all));
    QVERIFY(all.isEmpty());
}

void TestMainWindow::alignmentPageFromTheWindow()
{
    OMBARO_REQUIRE_TOOL("pdftotext");
    open(u"tegiru_xe2"_s);
    const QString pdf = m_dir->filePath(u"alignment.pdf"_s);
    int asked = 0;
    m_window->printCommands().setDialogs(
        [&](QPrinter *p) {
            ++asked;
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        },
        {});
    // PDF output is the printer "PDFファイル": its values are the ones the page is printed with.
    PrinterCalibrationGroup *group = m_window->form().adjustPanel->calibrationGroup();
    SqliteDatabase members(m_window->environment().store().membersPath());
    const QString before = members.scalar(u"SELECT count(*) FROM sender"_s);
    // The callback switches the printer to PDF output while the print is being prepared, so the
    // group changes to the PDF key during this command. The offset for that key can be entered
    // only afterwards, which makes this first page the one without calibration.
    m_window->commands()->action(u"ActionAlignmentTest"_s)->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(group->printerKey(), PrinterCalibrationFile::pdfKey());
    group->offsetXBox()->setValue(2.5);
    // Gives the left edge of a word in mm, turned from points by 25.4 / 72, or -1 when the word is
    // not on the page.
    const auto wordX = [&](const QString &text) {
        QProcess bbox;
        bbox.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
        bbox.waitForFinished();
        // The text is escaped, so signs in it are matched literally and not read as part of the
        // pattern.
        const QRegularExpression word(u"<word xMin=\"([0-9.]+)\"[^>]*>"_s + QRegularExpression::escape(text) +
                                      u"</word>"_s);
        const auto found = word.match(QString::fromUtf8(bbox.readAllStandardOutput()));
        return found.hasMatch() ? found.captured(1).toDouble() * 25.4 / 72 : -1.0;
    };
    const double plain = wordX(u"120"_s);
    // Also rejects -1, the result for a word that was not found.
    QVERIFY(plain > 100);
    // The first page is deleted, so the second measurement cannot read the old file by mistake.
    QVERIFY(QFile::remove(pdf));
    m_window->commands()->action(u"ActionAlignmentTest"_s)->trigger();
    QVERIFY(QFile::exists(pdf));
    QVERIFY2(qAbs(wordX(u"120"_s) - plain - 2.5) < 0.1, qPrintable(QString::number(wordX(u"120"_s))));
    // The title names the printer and its calibration.
    QProcess raw;
    raw.start(u"pdftotext"_s, {u"-raw"_s, pdf, u"-"_s});
    raw.waitForFinished();
    const QString text = QString::fromUtf8(raw.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so one of them means one page.
    QCOMPARE(text.count(u'\f'), 1);
    QVERIFY2(text.contains(u"位置合わせテスト印刷"_s) && text.contains(u"左右 +2.5 mm"_s), qPrintable(text));
    // Items the slip leaves empty show what they are: their caption in words, digits in a digit
    // box (a caption would run into the next box), never a data number.
    QVERIFY2(text.contains(u"お届け先の住所3"_s) && text.contains(u"5678"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"項目"_s), qPrintable(text));
    // No history row.
    QCOMPARE(members.scalar(u"SELECT count(*) FROM sender"_s), before);
}

void TestMainWindow::freshInstallKeepsTheFormPaper()
{
    OMBARO_REQUIRE_TOOL("pdfinfo");
    open(u"miroha_xe2"_s);
    addRecipients({u"田中"_s});
    const QString pdf = m_dir->filePath(u"first.pdf"_s);
    // "用紙設定" on a fresh data folder: the dialog shows the waybill's paper; OK keeps it.
    QString shownPaper;
    QTimer answer;
    // One timer serves both kinds of window and both commands below. A tick handles one of them
    // and returns, and the next tick finds whatever has come up since.
    connect(&answer, &QTimer::timeout, this, [&] {
        // A fresh install's sender is still "会社名1": printing asks first, and is told to go on.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
        auto *dialog = qobject_cast<PrintSetupDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read before the dialog is changed, so it is the paper offered by itself.
        shownPaper = dialog->findChild<QComboBox *>(u"paperBox"_s)->currentText();
        auto *printers = dialog->findChild<QComboBox *>(u"printerBox"_s);
        printers->setCurrentIndex(printers->count() - 1); // the PDF file
        dialog->findChild<QLineEdit *>(u"fileBox"_s)->setText(pdf);
        dialog->accept();
    });
    answer.start(20);
    m_window->commands()->action(u"N37"_s)->trigger();
    QVERIFY2(shownPaper.startsWith(u"送り状 9.5x4.5in"_s), qPrintable(shownPaper));
    // The first print from the window, through the same dialog: the form's page size.
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    answer.stop();
    QVERIFY(QFile::exists(pdf));
    // In points, 9.5 inches are 9.5 x 72 = 684 and 4.5 inches are 4.5 x 72 = 324.
    QCOMPARE(pdfPageSize(pdf), u"684 x 324"_s); // 241.3 x 114.3 mm, landscape
    // The command line afterwards reads the saved settings: still the form's paper.
    const QString cli = m_dir->filePath(u"cli.pdf"_s);
    CommandLine line;
    QString error;
    QVERIFY(CommandLine::parse({u"--pdf"_s, cli, u"--ids"_s, u"1"_s, u"--no-history"_s}, &line, &error));
    // A new environment on the same data folder reads what the window has saved, as a separate run
    // of the program would.
    AppEnvironment env(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // 0 is the result of a successful run. The page size is checked after it, because a failed run
    // would leave no file to measure.
    QCOMPARE(BatchOutput::runPdf(env, line, out, err), 0);
    QCOMPARE(pdfPageSize(cli), u"684 x 324"_s);
}

void TestMainWindow::composingBringsThePreviewBack()
{
    open(u"miroha_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s});
    m_window->commands()->action(u"ActionAtesaki"_s)->trigger();
    auto *right = child<QTabWidget>(u"PageControl2"_s);
    // The preview is in front at this point. Its index is kept, so the checks do not depend on the
    // order of the tabs.
    const int preview = right->currentIndex();
    m_window->commands()->action(u"ActionSofu"_s)->trigger();
    QVERIFY(right->currentIndex() != preview);
    // A click on a recipient shows that recipient's slip.
    auto *list = child<QTableView>(u"ListView1"_s);
    // Row 1 is the second recipient, 鈴木; the list starts with its first recipient selected, so
    // this click is also a change of selection.
    const QRect second = list->visualRect(m_window->recipientModel()->index(1, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(right->currentIndex(), preview);
    QCOMPARE(m_window->composer().values().value(SlipValues::RecipientName), u"鈴木"_s);
    // Clicking the row already selected brings the slip back too.
    m_window->commands()->action(u"ActionSofu"_s)->trigger();
    QVERIFY(right->currentIndex() != preview);
    // The row clicked is already the current one, so no change of selection occurs and the click
    // itself has to bring the preview back.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
    QCOMPARE(right->currentIndex(), preview);
    // Printing from the history page shows the slip before the printer is asked for.
    m_window->commands()->action(u"ActionSofu"_s)->trigger();
    // Stays at -1 if the print dialog is not asked for at all, which the comparison below would
    // catch.
    int shownWhenAsked = -1;
    m_window->printCommands().setDialogs(
        [&](QPrinter *) {
            shownWhenAsked = right->currentIndex();
            // Returning false cancels the print, so no printer and no output file are needed.
            return false;
        },
        {});
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    QCOMPARE(shownWhenAsked, preview);
}

void TestMainWindow::printDateFollowsTodayUntilChosen()
{
    // The clock set below reads this variable by reference, so changing it moves the window's day.
    QDate today(2026, 12, 14);
    open(u"wanoke_xe2"_s);
    m_window->setClock([&] { return today; });
    m_window->followToday();
    auto *picker = child<QDateEdit>(u"DateTimePicker1"_s);
    QCOMPARE(picker->date(), today);
    // Left open overnight: the next slip prints and records the new day.
    today = today.addDays(1);
    // The slip takes the new day as soon as its controls are read, before followToday() is called
    // again.
    QCOMPARE(m_window->slipControls().printDate, QDate(2026, 12, 15));
    m_window->followToday();
    QCOMPARE(picker->date(), QDate(2026, 12, 15));
    // The date that followToday() sets must not count as a choice, or the field would stay on it
    // from then on.
    QVERIFY(!m_window->printDateChosen());
    // A date the user chose stays.
    picker->setDate(QDate(2026, 12, 20));
    QVERIFY(m_window->printDateChosen());
    today = today.addDays(1);
    m_window->followToday();
    QCOMPARE(picker->date(), QDate(2026, 12, 20));
    QCOMPARE(m_window->slipControls().printDate, QDate(2026, 12, 20));
}

void TestMainWindow::ctrlAChecksOnlyListedRows()
{
    open(u"miroha_xe2"_s);
    addRecipients({u"田中"_s, u"鈴木"_s, u"田中二"_s});
    m_window->commands()->action(u"ActionAtesaki"_s)->trigger();
    QCOMPARE(m_window->recipientModel()->rowCount(), 3);
    // A search typed but not yet run: Ctrl+A in the list checks what the search lists, nothing else.
    auto *search = child<QLineEdit>(u"addressSearch"_s);
    search->setText(u"田中"_s);
    auto *list = child<QTableView>(u"ListView1"_s);
    list->setFocus();
    // Ctrl+A runs the search still waiting in the box and then checks what is listed. Otherwise
    // recipient 2, whom the search leaves out, would be checked as well.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);
    QCOMPARE(m_window->printSelection().ids(), (QStringList{u"1"_s, u"3"_s}));
    search->clear();
    child<QPushButton>(u"Button3"_s)->click();
    // With the full list back, recipient 2 is there and unchecked.
    QCOMPARE(checkedIds(), (QStringList{u"1"_s, u"3"_s}));
}

void TestMainWindow::paperKindMenuOfEdition40()
{
    open(u"tegiru_xe2"_s);
    QMenu *menu = m_window->commands()->menu(u"PaperKindMenu"_s);
    QVERIFY(menu->menuAction()->isVisible());
    QCOMPARE(menu->title(), u"用紙の種類"_s);
    // Object name and text are joined, so one comparison covers both together with the order of
    // the entries.
    QStringList names;
    for (QAction *a : menu->actions())
        names.append(a->objectName() + u'=' + a->text());
    QCOMPARE(names, (QStringList{u"ControlAction10=元払用紙1"_s, u"ControlAction11=代引用紙1"_s,
                                 u"ControlAction12=元払用紙2"_s, u"ControlAction13=代引用紙2"_s}));
    QVERIFY(m_window->commands()->action(u"ControlAction10"_s)->isChecked());
    m_window->commands()->action(u"ControlAction11"_s)->trigger();
    // Choosing a paper kind loads another layout file, and the tick moves to the chosen entry.
    QVERIFY(m_window->layoutSheet().layoutPath().endsWith(u"/d_tegiru.sle"_s));
    QVERIFY(m_window->commands()->action(u"ControlAction11"_s)->isChecked());
    QVERIFY(!m_window->commands()->action(u"ControlAction10"_s)->isChecked());
    // Other editions have no such menu.
    open(u"miroha_xe2"_s);
    // The menu can still be found in edition 20; it is the entry for it that is hidden.
    QVERIFY(!m_window->commands()->menu(u"PaperKindMenu"_s)->menuAction()->isVisible());
}

void TestMainWindow::paperFollowsTheFormAfterAPrint()
{
    OMBARO_REQUIRE_TOOL("pdfinfo");
    open(u"tegiru_xe2"_s);
    addRecipients({u"田中"_s});
    const QString pdf = m_dir->filePath(u"kind1.pdf"_s);
    QString notes;
    QString shownPrinter;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // The question about the placeholder sender of a fresh data folder: print.
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
            // A tick deals with one window at a time. The print dialog may come up after the
            // question is answered and is then found by a later tick.
            return;
        }
        auto *dialog = qobject_cast<PrintSetupDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Note and printer are read before the boxes are filled in, so they are what the dialog
        // offers by itself. isVisibleTo() tells whether the label would show within the dialog,
        // and a hidden one counts as no note.
        auto *label = dialog->findChild<QLabel *>(u"printNotes"_s);
        notes = label->isVisibleTo(dialog) ? label->text() : QString();
        auto *printers = dialog->findChild<QComboBox *>(u"printerBox"_s);
        shownPrinter = printers->currentText() + u'|' + dialog->findChild<QLineEdit *>(u"fileBox"_s)->text();
        printers->setCurrentIndex(printers->count() - 1); // the PDF file
        dialog->findChild<QLineEdit *>(u"fileBox"_s)->setText(pdf);
        dialog->accept();
    });
    answer.start(20);
    // The first print keeps the printer settings: the continuous waybill's paper.
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    QTRY_VERIFY(QFile::exists(pdf));
    QCOMPARE(pdfPageSize(pdf), u"684 x 324"_s);
    // The paper fits the form on this first print, so the dialog has nothing to note.
    QVERIFY(notes.isEmpty());
    // 単票印刷 says what it did.
    QCOMPARE(m_window->form().statusLine->currentMessage(), u"1枚印刷しました。 送信記録を登録しました"_s);
    // Another paper kind brings its paper; the stored one is named in the print dialog.
    m_window->commands()->action(u"ControlAction12"_s)->trigger();
    QVERIFY(m_window->printer().pageLayout().pageSize().isEquivalentTo(
        factoryFormPaper(u"tegiru2.sle"_s)->pageSize));
    QCOMPARE(m_window->printer().outputFormat(), QPrinter::PdfFormat); // the user's choice stays
    // Without this the wait below would end at once on the file of the first print.
    QFile::remove(pdf);
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    QTRY_VERIFY(QFile::exists(pdf));
    // 115 / 25.4 x 72 is 326 and 198 / 25.4 x 72 is 561, both rounded.
    QCOMPARE(pdfPageSize(pdf), u"326 x 561"_s); // 115 x 198 mm, the whole form
    QVERIFY2(notes.contains(u"保存されている用紙設定 送り状 9.5x4.5in (241.3 x 114.3 mm 縦)"_s),
             qPrintable(notes));
    QVERIFY2(notes.contains(u"送り状 115x198mm (115 x 198 mm 縦)"_s), qPrintable(notes));
    // Stopped before the window is opened again, since open() closes start-up boxes with a timer
    // of its own.
    answer.stop();

    // "PDFファイルに出力" stored with the first print is still chosen after a restart.
    open(u"tegiru_xe2"_s);
    answer.start(20);
    m_window->commands()->action(u"ActionPrint1"_s)->trigger();
    answer.stop();
    // Printer and file name were both taken from the dialog before the timer filled them in, so
    // they can come from the stored settings alone.
    QCOMPARE(shownPrinter, u"PDFファイルに出力|"_s + pdf);
}

void TestMainWindow::edition60ReachesItsFormsByRadioGroup()
{
    open(u"izumaro_xe2"_s);
    auto *group = child<QGroupBox>(u"RadioGroup2"_s);
    // isVisibleTo() asks whether the group would show with the window, so its tab page need not be
    // in front.
    QVERIFY(group->isVisibleTo(m_window.get()));
    QVERIFY(m_window->form().paperGroup->isVisibleTo(m_window.get()));
    // Index 2 is the third paper kind, whose layout is tegiru2.sle.
    m_window->form().paperKinds.at(2)->click();
    QVERIFY(m_window->layoutSheet().layoutPath().endsWith(u"/tegiru2.sle"_s));
    // More than one line means that items were loaded and not just a header.
    QVERIFY(m_window->layoutSheet().size() > 1);
    QVERIFY(m_window->form().paperKinds.at(2)->isChecked());
    // With no printer settings stored, the printer takes the form's paper (115 x 198 mm), as it
    // does at start-up for an edition with a form of its own: nothing of the form is cut off.
    const FormPaper form = *factoryFormPaper(u"tegiru2.sle"_s);
    const QPageLayout page = m_window->printer().pageLayout();
    QVERIFY(page.pageSize().isEquivalentTo(form.pageSize));
    QCOMPARE(page.orientation(), form.orientation);
}

void TestMainWindow::firstSelectionAppendsADrawableItem()
{
    open(u"miroha_xe2"_s);
    m_window->layoutSheet().setLines(
        {u"header;"_s, u"0;6;0;0;char;12;20;30;25;0;0;0;0;ＭＳ 明朝;12;;0;0;0;山田;0;0;"_s});
    // The first selection of the run, of a number the layout lacks: empty boxes.
    child<QPushButton>(u"gbtn13"_s)->click();
    // The item is appended even though nothing was selected before it: header, name item and the
    // new one make three lines.
    QCOMPARE(m_window->layoutSheet().size(), 3);
    const QString added = m_window->layoutSheet().line(2);
    QCOMPARE(SplitField(added, 2), u"67"_s);
    // There is no earlier selection to take a position from, so zeros are written in place of
    // empty texts, and the font falls back to ＭＳ 明朝 at size 12.
    QCOMPARE(SplitField(added, 6), u"0"_s);
    QCOMPARE(SplitField(added, 7), u"0"_s);
    QCOMPARE(SplitField(added, 14), u"ＭＳ 明朝"_s);
    QCOMPARE(SplitField(added, 15), u"12"_s);
    QCOMPARE(SplitField(added, 18), u"0"_s);
    // Every number field is a number: the layout still draws and prints.
    QImage page(200, 200, QImage::Format_RGB32);
    QPainter painter(&page);
    // Neither call may report a problem. The first draws the layout with the default options, the
    // second checks it with the printer option set, so the new item is covered for the screen and
    // for printing.
    StyleRenderer renderer;
    RenderOptions options;
    QVERIFY(!renderer.styleDraw(painter, m_window->layoutSheet(), options));
    options.printer = true;
    QVERIFY(!renderer.styleCheck(m_window->layoutSheet(), options));
}

// Makes the QApplication and runs the test slots in the order of their declaration. The include
// brings in the moc output for the two Q_OBJECT classes defined above.
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
