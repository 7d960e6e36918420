/*
 * Runs the print commands against a PDF printer and temporary databases, then checks the pages,
 * the history rows, the messages and the next sequence number. Before each test, init rebuilds the
 * databases, sheet, composer and printer. A test then calls a command whose printer dialog is
 * replaced by a lambda, or answers the real dialog from a timer. Message boxes block the command,
 * so a polling timer has to be running before the command starts. Pages are counted by the
 * external pdfinfo tool.
 */
#include "base/CodePage932File.h"
#include "fixtures/RequiredTool.h"
#include "layout/LayoutControls.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"
#include "settings/PrinterSettingsFile.h"
#include "slip/PrinterSetupApply.h"
#include "slip/SlipComposer.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/HistoryWriter.h"
#include "store/SqliteDatabase.h"
#include "ui/PrintCommands.h"
#include "ui/dialogs/PrintSetupDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Answers every message box the commands show, keeping what it said.
class MessageCatcher
{
public:
    // Polls every 10 ms. The timer keeps firing inside the event loop of a modal box, so the
    // catcher must exist before the command that may open one.
    MessageCatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                messages.append(box->text() + u'|' + box->informativeText());
                // A box opened while the run's progress box exists sits beneath it and takes
                // no input (the run then never ends for a user).
                for (QWidget *widget : QApplication::allWidgets())
                    if (qobject_cast<QProgressDialog *>(widget))
                        ++underProgress;
                // Closes the box so that the blocked command goes on. The text is stored first, as
                // the box may not outlive this.
                box->accept();
            }
        });
        m_timer.start(10);
    }
    // One entry per box, its text and informative text joined by "|", as in "確認|送信記録を登録しました".
    QStringList messages;
    // Goes up when a box is answered while a progress dialog exists, even a hidden one, because
    // all widgets are searched and not just the visible ones.
    int underProgress = 0;

private:
    QTimer m_timer;
};

// Returns the page count that pdfinfo reports, or -1 when its output has no "Pages:" entry, as
// when the file is missing. For "Pages:   3" the text after the six characters of the label is cut
// at the line end, trimmed and read as 3.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start(u"pdfinfo"_s, {path});
    info.waitForFinished();
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = text.indexOf(u"Pages:"_s);
    return at < 0 ? -1 : text.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
}

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptySelection();
    void cancelledDialog();
    void continuousRun();
    void placeholderSenderIsAskedOnce();
    void continuousRunWithoutHistory();
    void refusedHistoryIsSaidOnceAfterTheRun();
    void longValuesAreRecordedWhole();
    void cancelEndsTheRunAfterThePagesPrinted();
    void copiesIntoOneFile();
    void unwritableOutput();
    void pageSetupRewritesSettings();
    void undrawableThirdSlipIsNeverStarted();
    void setupDialogOffersTheFormPaper();
    void setupDialogChoosesPrinterPaperAndSource();

private:
    // Builds commands whose printer and page choosers answer with accept instead of opening a
    // dialog.
    PrintCommands commands(bool accept = true);
    SlipPrintRun::Drawer printerDraw();
    int historyRows();

    // Shared by all tests of the run, which is why init removes the files left by the test before.
    QTemporaryDir m_dir;
    StyleSheet m_sheet;
    std::unique_ptr<SlipComposer> m_composer;
    std::unique_ptr<QPrinter> m_printer;
    StyleRenderer m_renderer;
    LayoutControls m_layout;
    QString m_members;
    // Starts with empty paths and is assigned again in init, once the database files exist.
    DataStore m_store{QString(), QString()};
    QString m_prt;
    QString m_pdf;
    // Counts the calls of both choosers made by commands(). At 0 it proves that a run stopped
    // before asking for a printer.
    int m_asked = 0;
};

void TestPrintCommands::init()
{
    OMBARO_REQUIRE_TOOL("pdfinfo");
    const QString address = m_dir.filePath(u"address.db3"_s);
    m_members = m_dir.filePath(u"members.db3"_s);
    m_prt = m_dir.filePath(u"miroha_xe2.prt"_s);
    m_pdf = m_dir.filePath(u"out.pdf"_s);
    // A leftover PDF or settings file would spoil the tests that check that none was written, and
    // old history rows would be counted too.
    for (const QString &file : {address, m_members, m_prt, m_pdf})
        QFile::remove(file);
    CreateAddressTables(address);
    CreateMemberTables(m_members);
    for (const auto &[db, sql] :
         {std::pair{address, u"address.sql"_s}, std::pair{m_members, u"members.sql"_s}}) {
        QFile file(QStringLiteral(OMBARO_TEST_DATA) + u'/' + sql);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The tables were created above, so the script has something to fill.
        SqliteDatabase(db).exec(QString::fromUtf8(file.readAll()));
    }
    QStringList lines;
    QVERIFY(CodePage932File::readLines(QStringLiteral(OMBARO_TEST_DATA "/slip.sle"), &lines));
    m_sheet.setLines(lines);
    m_store = DataStore(address, m_members);
    m_composer = std::make_unique<SlipComposer>(EditionCode::Miroha, m_store, m_dir.filePath(u"single.txt"_s),
                                                m_sheet);
    // Numbering starts at 5, so a run of three slips uses 5, 6 and 7 and hands back "8" as the
    // next number. The tests read from that number how many slips were used up.
    m_composer->controls().sequenceOn = true;
    m_composer->controls().sequenceStart = u"5"_s;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    // With a file name set, the printer writes to m_pdf, where pdfPages looks for the result.
    m_printer->setOutputFileName(m_pdf);
    m_asked = 0;
}

PrintCommands TestPrintCommands::commands(bool accept)
{
    PrintCommands::Context context;
    // The context points at members of the fixture, so the commands are to be used within the test
    // that asked for them.
    context.printer = m_printer.get();
    context.composer = m_composer.get();
    context.printerSettingsPath = m_prt;
    context.store = &m_store;
    context.draw = printerDraw();
    context.choosePrinter = [this, accept](QPrinter *) {
        ++m_asked;
        return accept;
    };
    // Page setup shares the lambda, so it counts in m_asked as well.
    context.choosePage = context.choosePrinter;
    return PrintCommands(context);
}

SlipPrintRun::Drawer TestPrintCommands::printerDraw()
{
    // Without a painter the slip is only checked; with one it is drawn. Either way an empty string
    // means success and any other text is the error.
    return [this](QPainter *painter, const StyleSheet &sheet, int dpiX, int dpiY) {
        // Read from the printer on every call, so a paper or orientation changed in between is
        // taken into account.
        const DeviceMetrics metrics = printerRead(*m_printer, 96, 96);
        RenderOptions options =
            RenderOptions::forPrinter(metrics, previewSize(metrics, 110), m_layout, QString());
        // The resolution handed in by the run replaces the one that forPrinter worked out.
        options.dpiX = dpiX;
        options.dpiY = dpiY;
        const auto failure =
            painter ? m_renderer.styleDraw(*painter, sheet, options) : m_renderer.styleCheck(sheet, options);
        return failure ? failure->message() : QString();
    };
}

int TestPrintCommands::historyRows()
{
    return SqliteDatabase(m_members).scalar(u"SELECT count(*) FROM sender"_s).toInt();
}

void TestPrintCommands::emptySelection()
{
    MessageCatcher catcher;
    QString next;
    // The second argument names the list and reappears in the message exactly as given, wide
    // spaces included.
    QVERIFY(!commands().printSelected({}, u"お　届　け　先"_s, &next));
    QCOMPARE(catcher.messages,
             QStringList{u"確認|お　届　け　先リストで印刷したいデータにチェックを入れてください"_s});
    QCOMPARE(m_asked, 0);
    QVERIFY(!QFile::exists(m_pdf));
}

void TestPrintCommands::cancelledDialog()
{
    MessageCatcher catcher;
    QString next;
    // Refusing the printer dialog is no error: the call returns false and says nothing.
    QVERIFY(!commands(false).printSelected({u"1"_s}, u"お届け先"_s, &next));
    // The slip shown, as the window always has one (its sender a real one).
    m_composer->compose(u"1"_s, SlipComposer::Source::Recipient);
    commands(false).printSlips();
    // One question from the selected run and one from the single slip.
    QCOMPARE(m_asked, 2);
    QVERIFY(catcher.messages.isEmpty());
    QVERIFY(!QFile::exists(m_pdf));
    QVERIFY(!QFile::exists(m_prt));
    QCOMPARE(historyRows(), 0);
}

void TestPrintCommands::continuousRun()
{
    MessageCatcher catcher;
    QString next;
    QVERIFY(commands().printSelected({u"3"_s, u"1"_s, u"2"_s}, u"お届け先"_s, &next));
    QCOMPARE(next, u"8"_s);
    QCOMPARE(pdfPages(m_pdf), 3);
    QCOMPARE(historyRows(), 3);
    QCOMPARE(catcher.messages, QStringList{u"確認|送信記録を登録しました"_s});
    // Ordering by ID gives the order of recording. The slips follow the order of the selection,
    // not of the recipient numbers: recipient 3 comes first with SEQ.5 and recipient 2 last with
    // SEQ.7.
    const auto rows = SqliteDatabase(m_members).rows(u"SELECT userid, itemname4 FROM sender ORDER BY ID"_s);
    QCOMPARE(rows.at(0), QStringList({u"3"_s, u"SEQ.5"_s}));
    QCOMPARE(rows.at(2), QStringList({u"2"_s, u"SEQ.7"_s}));

    // The first print keeps the printer settings; later prints leave the file alone.
    QVERIFY(QFile::exists(m_prt));
    QFile file(m_prt);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A marker that is no settings file, so any later write to it would show.
    file.write("kept");
    file.close();
    QVERIFY(commands().printSelected({u"1"_s}, u"お届け先"_s, &next));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

void TestPrintCommands::placeholderSenderIsAskedOnce()
{
    // Recipient 3's details name sender 3, still "会社名3" as the book was created; recipient 2's
    // name sender 9, which is not there.
    SqliteDatabase(m_members).exec(u"UPDATE memberitem SET companyID = 3 WHERE userid = 3 AND kind = 20"_s);
    SqliteDatabase(m_members).exec(u"UPDATE memberitem SET companyID = 9 WHERE userid = 2 AND kind = 20"_s);
    QStringList asked;
    QMessageBox::StandardButton reply = QMessageBox::No;
    QTimer answer;
    // MessageCatcher accepts every box, but here the answer matters, so this timer clicks the
    // button in reply. That variable is captured by reference and can be changed between runs. A
    // box without such a button, like the notice that the history was recorded, is simply
    // accepted.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked.append(box->text());
        if (QAbstractButton *button = box->button(reply))
            button->click();
        else
            box->accept();
    });
    answer.start(10);
    QString next;

    // "いいえ": nothing is printed, the printer is not even asked for.
    QVERIFY(!commands().printSelected({u"3"_s, u"1"_s, u"2"_s}, u"お届け先"_s, &next));
    // One question covers the whole run. It speaks of 2 slips, those of recipients 3 and 2, since
    // recipient 1 has a real sender.
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(u"会社名1"_s) && asked.first().contains(u"2 枚"_s),
             qPrintable(asked.first()));
    QCOMPARE(m_asked, 0);
    QVERIFY(!QFile::exists(m_pdf));
    QCOMPARE(historyRows(), 0);

    // "はい": asked once, then the whole run prints.
    asked.clear();
    reply = QMessageBox::Yes;
    QVERIFY(commands().printSelected({u"3"_s, u"1"_s, u"2"_s}, u"お届け先"_s, &next));
    QCOMPARE(pdfPages(m_pdf), 3);
    QCOMPARE(asked.size(), 2); // the question, then "送信記録を登録しました"

    // Real senders throughout: no question.
    asked.clear();
    SqliteDatabase(m_members).exec(u"UPDATE memberitem SET companyID = 1 WHERE kind = 20"_s);
    QVERIFY(commands().printSelected({u"3"_s, u"1"_s}, u"お届け先"_s, &next));
    // The one box left is the notice about the history.
    QCOMPARE(asked.size(), 1);
    QVERIFY(!asked.first().contains(u"会社名1"_s));

    // The single slip: the sender it was composed with decides.
    asked.clear();
    // Set straight into the composed values without composing again, so the check has to look at
    // the slip as it stands and not at the database.
    m_composer->values().setValue(SlipValues::SenderName, u"会社名1"_s);
    reply = QMessageBox::No;
    // The runs above have already raised the counter, so only the difference tells whether the
    // printer was asked for.
    const int askedBefore = m_asked;
    commands().printSlips();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().contains(u"1 枚"_s));
    QCOMPARE(m_asked, askedBefore);
}

void TestPrintCommands::continuousRunWithoutHistory()
{
    MessageCatcher catcher;
    m_composer->controls().historyOff = true;
    QString next;
    QVERIFY(commands().printSelected({u"1"_s, u"2"_s}, u"お届け先"_s, &next));
    QCOMPARE(pdfPages(m_pdf), 2);
    QCOMPARE(historyRows(), 0);
    QVERIFY(catcher.messages.isEmpty());
    // Numbers are used up by printing, whether or not the slips are recorded: 5 and 6 are gone.
    QCOMPARE(next, u"7"_s);
}

void TestPrintCommands::refusedHistoryIsSaidOnceAfterTheRun()
{
    // The history file lost its table: every record of the run is refused by the database.
    SqliteDatabase(m_members).exec(u"DROP TABLE sender"_s);
    MessageCatcher catcher;
    QString next;
    // The call still returns true, because failing to record does not undo the printing.
    QVERIFY(commands().printSelected({u"1"_s, u"2"_s, u"3"_s}, u"お届け先"_s, &next));
    QCOMPARE(pdfPages(m_pdf), 3); // printing goes on
    // The failure has to wait until the progress dialog is gone.
    QCOMPARE(catcher.underProgress, 0);
    QCOMPARE(catcher.messages.size(), 1);
    const QString said = catcher.messages.first();
    QVERIFY2(said.contains(u"送信記録の登録に失敗しました"_s), qPrintable(said));
    // The message gives the records made out of the slips printed, here 0 of 3.
    QVERIFY2(said.contains(u"3件中0件"_s), qPrintable(said));
    QVERIFY(!said.contains(HistoryWriter::recordedMessage()));
    QCOMPARE(next, u"8"_s);
}

void TestPrintCommands::longValuesAreRecordedWhole()
{
    // 40 characters print on the forms; the history keeps what was printed.
    SqliteDatabase(m_dir.filePath(u"address.db3"_s))
        .exec(u"UPDATE address SET NAMAE1 = ?, namae2 = '' WHERE ID = 2"_s, {QString(38, u'長')});
    MessageCatcher catcher;
    QString next;
    QVERIFY(commands().printSelected({u"1"_s, u"2"_s}, u"お届け先"_s, &next));
    QCOMPARE(historyRows(), 2);
    // Read back from the history rather than the address book, since a cut could happen on the way
    // there. Comparing the start leaves room for text that follows the name.
    const QString stored =
        SqliteDatabase(m_members).scalar(u"SELECT namae1 FROM sender WHERE userid = '2'"_s);
    QVERIFY2(stored.startsWith(QString(38, u'長')), qPrintable(stored));
    QCOMPARE(catcher.messages, QStringList{u"確認|送信記録を登録しました"_s});
}

void TestPrintCommands::cancelEndsTheRunAfterThePagesPrinted()
{
    // The cancel button is clicked through the event loop while the first page is drawn: the
    // run must read it between slips.
    MessageCatcher catcher;
    // Filled by hand rather than through commands(), because the drawer has to be wrapped.
    PrintCommands::Context context;
    context.printer = m_printer.get();
    context.composer = m_composer.get();
    context.printerSettingsPath = m_prt;
    context.store = &m_store;
    const SlipPrintRun::Drawer plain = printerDraw();
    bool clicked = false;
    context.draw = [&](QPainter *painter, const StyleSheet &sheet, int dpiX, int dpiY) {
        // A call without a painter is only a check. Waiting for a real draw makes sure the first
        // page is under way, and the flag keeps the click from being queued again.
        if (painter && !clicked) {
            clicked = true;
            // Queued instead of clicked at once, so it takes effect only if the run lets events
            // through after this draw.
            QTimer::singleShot(0, [] {
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *progress = qobject_cast<QProgressDialog *>(widget))
                        if (progress->isVisible())
                            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            });
        }
        return plain(painter, sheet, dpiX, dpiY);
    };
    context.choosePrinter = [](QPrinter *) { return true; };
    QString next;
    QVERIFY(PrintCommands(context).printSelected({u"1"_s, u"2"_s, u"3"_s}, u"お届け先"_s, &next));
    // The page being drawn is finished and recorded, and slips 2 and 3 are not begun. Only number
    // 5 is used, so 6 comes next.
    QCOMPARE(pdfPages(m_pdf), 1);
    QCOMPARE(historyRows(), 1);
    QCOMPARE(next, u"6"_s);
    QCOMPARE(catcher.underProgress, 0);
    // Even a cancelled run ends with a single message, which joins the count and the history
    // notice.
    QCOMPARE(catcher.messages,
             QStringList{u"確認|印刷を中止しました。印刷されたのは3件中1件です。\n送信記録を登録しました"_s});
}

void TestPrintCommands::copiesIntoOneFile()
{
    MessageCatcher catcher;
    m_composer->controls().recipientPage = true;
    m_composer->compose(u"1"_s);
    m_composer->controls().copies = 3;
    commands().printSlips();
    QCOMPARE(pdfPages(m_pdf), 3); // each copy a job of its own would leave one page in the file
    // Three copies of one slip make one history row.
    QCOMPARE(historyRows(), 1);
    // One message says what was printed and that it was recorded.
    QCOMPARE(catcher.messages, QStringList{u"確認|3枚印刷しました。\n送信記録を登録しました"_s});

    // Zero copies is a valid setting: no page is made, but the slip is still recorded and the
    // message gives the reason.
    m_composer->controls().copies = 0;
    commands().printSlips();
    QCOMPARE(historyRows(), 2); // nothing printed, still recorded
    QCOMPARE(catcher.messages.last(), u"確認|枚数が0のため印刷していません。\n送信記録を登録しました"_s);

    // Without history only the print is said.
    m_composer->controls().copies = 1;
    m_composer->controls().historyOff = true;
    commands().printSlips();
    // Still 2, as the last print ran with history off.
    QCOMPARE(historyRows(), 2);
    QCOMPARE(catcher.messages.last(), u"確認|1枚印刷しました。"_s);
}

void TestPrintCommands::unwritableOutput()
{
    MessageCatcher catcher;
    // The folder "missing" is never created, so the PDF cannot be opened for writing.
    m_printer->setOutputFileName(m_dir.filePath(u"missing/out.pdf"_s));
    QString next;
    // The result stays true although nothing came out; the failure is told by the message alone.
    QVERIFY(commands().printSelected({u"1"_s, u"2"_s}, u"お届け先"_s, &next));
    QCOMPARE(historyRows(), 0);
    QCOMPARE(catcher.messages.size(), 1);
    QVERIFY2(catcher.messages.first().startsWith(u"PDFファイル"_s), qPrintable(catcher.messages.first()));
    // No slip was printed, so number 5 is still free.
    QCOMPARE(next, u"5"_s);
}

void TestPrintCommands::pageSetupRewritesSettings()
{
    MessageCatcher catcher;
    QFile file(m_prt);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Seven bytes that cannot be read as printer settings.
    file.write("damaged");
    file.close();
    commands().pageSetup();
    QCOMPARE(catcher.messages.size(), 1); // the damaged file is reported, then replaced
    // Far more than the seven bytes written above, so the file was really replaced.
    QVERIFY(QFileInfo(m_prt).size() > 1564);
}

void TestPrintCommands::undrawableThirdSlipIsNeverStarted()
{
    // The window's render pass, except that the third recipient's slip cannot be drawn.
    MessageCatcher catcher;
    PrintCommands::Context context;
    context.printer = m_printer.get();
    context.composer = m_composer.get();
    context.printerSettingsPath = m_prt;
    context.store = &m_store;
    int checks = 0;
    context.draw = [&](QPainter *painter, const StyleSheet &sheet, int dpiX, int dpiY) {
        // The counter moves only on calls without a painter. With one check per slip, the third
        // check belongs to recipient 3, and the error comes back before that slip has a page.
        if (!painter && ++checks == 3)
            return u"3行目の項目15が数値ではありません"_s;
        const DeviceMetrics metrics = printerRead(*m_printer, 96, 96);
        RenderOptions options =
            RenderOptions::forPrinter(metrics, previewSize(metrics, 110), m_layout, QString());
        options.dpiX = dpiX;
        options.dpiY = dpiY;
        const auto failure =
            painter ? m_renderer.styleDraw(*painter, sheet, options) : m_renderer.styleCheck(sheet, options);
        return failure ? failure->message() : QString();
    };
    context.choosePrinter = [](QPrinter *) { return true; };
    QString next;
    QVERIFY(PrintCommands(context).printSelected({u"1"_s, u"2"_s, u"3"_s}, u"お届け先"_s, &next));
    // Two pages and not three: a slip that fails its check leaves no blank page behind.
    QCOMPARE(pdfPages(m_pdf), 2);
    QCOMPARE(historyRows(), 2);
    // The failed slip uses no number: 5 and 6 were printed and 7 is next.
    QCOMPARE(next, u"7"_s);
    QCOMPARE(catcher.messages.size(), 1);
    // The message names both the place in the run and the recipient's ID, followed by the drawer's
    // own error text.
    QVERIFY2(catcher.messages.first().contains(u"3件目(ID 3"_s), qPrintable(catcher.messages.first()));
    QVERIFY(catcher.messages.first().contains(u"3行目の項目15が数値ではありません"_s));
}

void TestPrintCommands::setupDialogOffersTheFormPaper()
{
    // A printer set to the waybill form: the dialog shows that paper and keeps it on OK.
    m_printer->setPageLayout(QPageLayout(
        QPageSize(QSizeF(114.3, 241.3), QPageSize::Millimeter, u"送り状 9.5x4.5in"_s, QPageSize::ExactMatch),
        QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // The dialog is never shown here. Its fields are filled on construction, and choice() reads
    // them as OK would find them.
    PrintSetupDialog dialog(*m_printer,
                            {QPageSize(QSizeF(114.3, 241.3), QPageSize::Millimeter, u"送り状 9.5x4.5in"_s,
                                       QPageSize::ExactMatch)},
                            PrintSetupDialog::Purpose::Setup);
    QVERIFY(dialog.findChild<QComboBox *>(u"paperBox"_s)->currentText().startsWith(u"送り状 9.5x4.5in"_s));
    QVERIFY(dialog.findChild<QRadioButton *>(u"landscapeRadio"_s)->isChecked());
    applyPrinterChoice(dialog.choice(), *m_printer);
    const QRectF page = m_printer->pageLayout().fullRect(QPageLayout::Millimeter);
    // The form is defined upright as 114.3 x 241.3 mm. Landscape swaps the sides, so the full page
    // is 241.3 mm wide and 114.3 mm high, compared in tenths of a millimetre.
    QCOMPARE(qRound(page.width() * 10), 2413);
    QCOMPARE(qRound(page.height() * 10), 1143);
    QVERIFY(!m_printer->pageLayout().pageSize().name().contains(u"Letter"_s));
}

void TestPrintCommands::setupDialogChoosesPrinterPaperAndSource()
{
    // "用紙設定" through the real dialog: what is chosen becomes the printer's and the file's.
    MessageCatcher catcher;
    // No choosePage is set, so pageSetup opens the real dialog.
    PrintCommands::Context context;
    context.owner = nullptr;
    context.printer = m_printer.get();
    context.composer = m_composer.get();
    context.printerSettingsPath = m_prt;
    context.store = &m_store;
    const QString other = m_dir.filePath(u"other.pdf"_s);
    bool seen = false;
    QTimer answer;
    // Ticks that find no print setup dialog are passed over; the first one that finds it makes the
    // choices and accepts.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<PrintSetupDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        QCOMPARE(dialog->windowTitle(), u"用紙設定"_s);
        auto *papers = dialog->findChild<QComboBox *>(u"paperBox"_s);
        papers->setCurrentIndex(papers->findText(u"A5"_s, Qt::MatchStartsWith));
        dialog->findChild<QRadioButton *>(u"portraitRadio"_s)->setChecked(true);
        auto *sources = dialog->findChild<QComboBox *>(u"sourceBox"_s);
        sources->setCurrentIndex(sources->findText(u"手差し"_s));
        dialog->findChild<QLineEdit *>(u"fileBox"_s)->setText(other);
        dialog->accept();
    });
    answer.start(20);
    PrintCommands(context).pageSetup();
    answer.stop();
    // Without this, a dialog that never opened would go unnoticed until the printer checks below.
    QVERIFY(seen);
    QCOMPARE(m_printer->pageLayout().pageSize().id(), QPageSize::A5);
    QCOMPARE(m_printer->pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(m_printer->paperSource(), QPrinter::Manual);
    QCOMPARE(m_printer->outputFileName(), other);
    // The file carries the choice: a fresh printer reading it gets the same paper and source.
    QVERIFY(QFileInfo(m_prt).size() > 1564);
    // This printer has not been through the dialog, so what it shows after reading can only come
    // from the file.
    QPrinter fresh(QPrinter::HighResolution);
    QVERIFY(readPrinterSettings(m_prt, &fresh));
    QCOMPARE(fresh.pageLayout().pageSize().id(), QPageSize::A5);
    QCOMPARE(fresh.paperSource(), QPrinter::Manual);

    // Cancel changes nothing and writes nothing.
    QFile::remove(m_prt);
    // The same timer is used again. If its first handler stayed connected, it would accept the
    // dialog before the new one could reject it.
    answer.disconnect();
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<PrintSetupDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    answer.start(20);
    PrintCommands(context).pageSetup();
    QVERIFY(!QFile::exists(m_prt));
    QVERIFY(catcher.messages.isEmpty());
}

QTEST_MAIN(TestPrintCommands)
#include "TestPrintCommands.moc"
