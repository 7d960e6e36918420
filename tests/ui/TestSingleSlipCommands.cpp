/*
 * Tests the single slip commands through a real MainWindow: pasting an order mail, reprinting a
 * history record and taking one over into the recipient editor. init() points the program at a
 * fresh temporary data folder, open() then builds and starts a window there, and cleanup()
 * destroys it. The tests seed the databases or the slip file, run a command and compare the
 * composer's values, the file on disk or the address table. Modal dialogs block the call that
 * opens them, so whatever has to happen inside one is put on a timer before that call.
 */
#include "app/AppEnvironment.h"
#include "app/RecordListModel.h"
#include "layout/StyleSheet.h"
#include "slip/DataNumber.h"
#include "slip/SlipComposer.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"
#include "store/SqliteDatabase.h"
#include "ui/EditorCommands.h"
#include "ui/MainCommands.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowForm.h"
#include "ui/SingleSlipCommands.h"
#include "ui/dialogs/RecipientDialog.h"
#include "ui/dialogs/SlipEditDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The orderer comes first and the recipient second, with different names, postcodes and phone
// numbers, so a test can tell which block reached the slip. The expected recipient is 山田 花子,
// without the kana in brackets and the closing 様.
const QString kMail = u"[注文者] 楽天 太郎 (ラクテン タロウ) 様\r\n"
                      u"  〒158-0094 東京都世田谷区玉川1-14-1\r\n"
                      u"  (TEL) 050-5817-0000\r\n"
                      u"[送付先] 山田 花子 (ヤマダ ハナコ) 様\r\n"
                      u"  〒100-0005 東京都千代田区丸の内1-1-1\r\n"
                      u"  (TEL) 090-1234-5678\r\n"
                      u"[商品]\r\n"
                      u"特選りんご 5kg箱\r\n"_s;

// Closes every message box as it appears and keeps its text.
class MessageCatcher : public QObject
{
public:
    // One entry per box: its text, a line break, then its informative text. Tests count the
    // entries to learn how many boxes appeared.
    QStringList texts;
    MessageCatcher()
    {
        // A modal box runs its own event loop, and this timer keeps firing in it. That is how the
        // box gets closed while the code that opened it is still waiting.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text() + u'\n' + box->informativeText());
                // Accepting ends the box's loop, so the next tick does not record the same box a
                // second time.
                box->accept();
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

} // namespace

class TestSingleSlipCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pasteShowsThePastedSlipOnTheSettingsPage();
    void pasteOfAnotherTextChangesNothing();
    void f9OpensTheEditorOnTheClipboardMail();
    void reprintStartsFromEmptySlots();
    void reprintNamesAMissingSender();
    void entryFromHistoryKeepsTheMemo();
    void entryFromHistoryAsksBeforeUpdating();

private:
    MainWindow *open(const QString &programName);
    QString writeHistory(const QString &userId, const QString &senderName, EditionCode edition);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir and therefore destroyed before it, so the window never outlives its
    // data folder.
    std::unique_ptr<MainWindow> m_window;
};

void TestSingleSlipCommands::init()
{
    // Replacing the pointer also deletes the previous test's folder. cleanup() has destroyed that
    // test's window by then.
    m_dir = std::make_unique<QTemporaryDir>();
    // Has to be set before open() constructs the AppEnvironment.
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
}

void TestSingleSlipCommands::cleanup()
{
    m_window.reset();
}

// Starts the edition with the given program name. The returned pointer stays owned by m_window and
// is valid until cleanup() or another open().
MainWindow *TestSingleSlipCommands::open(const QString &programName)
{
    m_window = std::make_unique<MainWindow>(AppEnvironment(programName, QStringLiteral(OMBARO_PROGRAM_DIR)));
    // Closes boxes shown during start-up and dies with this function, so a MessageCatcher created
    // later in a test counts none of them.
    MessageCatcher startupNotices;
    QString error;
    // QVERIFY returns without a value and cannot be used in a function that returns a pointer.
    // qFatal ends the whole run instead, as no test can go on without a window.
    if (!m_window->prepare(&error) || !m_window->start(&error))
        qFatal("start-up failed: %s", qPrintable(error));
    m_window->show();
    return m_window.get();
}

// Writes one history record with a fixed recipient, goods line and cash amount, and returns its ID
// as text, the form the slip commands take. The record sets no weight, charge or time band, which
// reprintStartsFromEmptySlots() relies on. open() must have run, because the record goes through
// the window's store.
QString TestSingleSlipCommands::writeHistory(const QString &userId, const QString &senderName,
                                             EditionCode edition)
{
    SlipValues slip;
    slip.reset();
    slip.setValue(SlipSlots::RecipientId, userId);
    slip.setValue(SlipSlots::RecipientName, u"履歴 次郎"_s);
    slip.setValue(SlipSlots::RecipientZip, u"5300001"_s);
    slip.setValue(SlipSlots::RecipientAddress1, u"大阪府大阪市北区梅田"_s);
    slip.setValue(SlipSlots::RecipientTel, u"06-1234-5678"_s);
    slip.setValue(SlipSlots::Goods1, u"履歴の品名"_s);
    slip.setValue(SlipSlots::AmountCod, u"4200"_s);
    slip.setValue(SlipSlots::SenderName, senderName);
    const HistoryWriteResult written =
        m_window->environment().store().history().write(slip.texts(), edition, QDate(2026, 12, 1));
    return QString::number(written.recordId);
}

void TestSingleSlipCommands::pasteShowsThePastedSlipOnTheSettingsPage()
{
    open(u"miroha_xe2"_s);
    // A recipient's slip is shown first: its ID must not reach the pasted slip.
    SqliteDatabase(m_window->environment().store().addressPath())
        .exec(u"INSERT INTO address(namae1, zipcode, area, location, building) "
              u"VALUES('前の人', '1000001', '東京都', '前の番地', '前のビル')"_s);
    SqliteDatabase(m_window->environment().store().membersPath())
        .exec(u"INSERT INTO memberitem(userid, kind, itemname2, itemname3, itemname4, kg, charge) "
              u"VALUES(1, 20, '前の品2', '前の品3', '前の品4', 5, 900)"_s);
    m_window->commands()->recipientList->trigger();
    // Guards the checks after the paste: an empty ID or third address line there proves something
    // only if both were filled here.
    QVERIFY(!m_window->composer().values().value(SlipSlots::RecipientId).isEmpty());
    QCOMPARE(m_window->composer().values().value(SlipSlots::RecipientAddress3), u"前のビル"_s);

    QVERIFY(m_window->singleSlip()->pasteIntoSingleSlip(kMail));
    QCOMPARE(m_window->form().leftPages->currentIndex(), 0);
    const SlipValues &values = m_window->composer().values();
    QCOMPARE(values.value(SlipSlots::RecipientName), u"山田 花子"_s);
    // The postcode loses its hyphen, 100-0005 becoming 1000005, while the phone number keeps its
    // own.
    QCOMPARE(values.value(SlipSlots::RecipientZip), u"1000005"_s);
    QCOMPARE(values.value(SlipSlots::RecipientTel), u"090-1234-5678"_s);
    QCOMPARE(values.value(SlipSlots::Goods1), u"特選りんご 5kg箱"_s);
    QVERIFY(values.value(SlipSlots::RecipientId).isEmpty());
    // A clean slip: nothing of the previous customer's stays.
    for (const int slot :
         {int(SlipSlots::RecipientAddress2), int(SlipSlots::RecipientAddress3), int(SlipSlots::Goods2),
          int(SlipSlots::Goods3), int(SlipSlots::Goods4), int(SlipSlots::Weight), int(SlipSlots::Charge)})
        QVERIFY2(values.value(slot).isEmpty(), qPrintable(u"slot %1: "_s.arg(slot) + values.value(slot)));
    // The preview shows the pasted slip: the name item holds it.
    QCOMPARE(m_window->layoutSheet().dataText(DataNumber::RecipientName), u"山田 花子"_s);
    // Reads the slip back into a separate object, so this checks what was written to disk and not
    // what the composer holds in memory.
    SlipValues file;
    QVERIFY(file.readFile(m_window->composer().singleSlipPath()));
    QCOMPARE(file.value(SlipSlots::RecipientName), u"山田 花子"_s);
    QVERIFY(file.value(SlipSlots::RecipientId).isEmpty());
}

void TestSingleSlipCommands::pasteOfAnotherTextChangesNothing()
{
    open(u"dokari_xe2"_s);
    QVERIFY(m_window->singleSlip()->pasteIntoSingleSlip(kMail));
    // A copy taken after a good paste, so there is real content that a refused paste could damage.
    const QStringList before = m_window->composer().values().texts();
    MessageCatcher messages;
    // The two texts fail in different ways. This one has no section marks at all and is refused as
    // not being a sales mail; the next has marks but is only three lines long and is refused for
    // missing lines.
    QVERIFY(!m_window->singleSlip()->pasteIntoSingleSlip(u"お世話になっております。\n明日発送します。"_s));
    QVERIFY(!m_window->singleSlip()->pasteIntoSingleSlip(u"[商品]\nりんご\n[送付先] 山田 様\n"_s));
    QCOMPARE(messages.texts.size(), 2);
    QVERIFY(messages.texts.at(0).contains(u"楽天の売上メール形式ではありません"_s));
    QVERIFY(messages.texts.at(1).contains(u"行が足りません"_s));
    QCOMPARE(m_window->composer().values().texts(), before);
    SlipValues file;
    QVERIFY(file.readFile(m_window->composer().singleSlipPath()));
    QCOMPARE(file.value(SlipSlots::RecipientName), u"山田 花子"_s);
}

void TestSingleSlipCommands::f9OpensTheEditorOnTheClipboardMail()
{
    open(u"wanoke_xe2"_s);
    QGuiApplication::clipboard()->setText(kMail);
    SlipEditDialog *editor = m_window->singleSlip()->slipEditor();
    QString shownName;
    bool shown = false;
    // Queued before the trigger and run by the editor's own event loop. The trigger call returns
    // once the click has closed the editor, so the captured locals are still alive. Results are
    // checked afterwards, because a failing QVERIFY in here would leave just the lambda, with the
    // editor still open.
    QTimer::singleShot(0, editor, [&] {
        shown = editor->isVisible();
        shownName = editor->findChild<QLineEdit *>(u"x_namae"_s)->text();
        editor->findChild<QPushButton *>(u"IconButton1"_s)->click();
    });
    m_window->commands()->pasteMarketplace->trigger();
    QVERIFY(shown);
    QCOMPARE(shownName, u"山田 花子"_s);
}

void TestSingleSlipCommands::reprintStartsFromEmptySlots()
{
    open(u"dokari_xe2"_s);
    // The previous single slip carries a weight and a charge.
    SlipValues previous;
    // Weight, charge and time band are values the history record lacks. Were the reprint laid over
    // the old file, 9, 1200 and 午前中 would show through.
    previous.reset();
    previous.setValue(SlipSlots::Weight, u"9"_s);
    previous.setValue(SlipSlots::Charge, u"1200"_s);
    previous.setValue(SlipSlots::TimeBand, u"午前中"_s);
    QVERIFY(previous.writeFile(m_window->composer().singleSlipPath()));
    const QString id = writeHistory(u"5"_s, u"会社名2"_s, EditionCode::Dokari);
    QVERIFY(m_window->singleSlip()->reprintIntoSingleSlip(id));
    QCOMPARE(m_window->form().leftPages->currentIndex(), 0);
    // The sender is found by the name in the record: 会社名2 is the second sender, which is row 1
    // counting from 0.
    QCOMPARE(m_window->selectedSenderRow(), 1);
    const SlipValues &values = m_window->composer().values();
    QCOMPARE(values.value(SlipSlots::RecipientName), u"履歴 次郎"_s);
    QCOMPARE(values.value(SlipSlots::SenderName), u"会社名2"_s);
    QCOMPARE(values.value(SlipSlots::AmountCod), u"4200"_s);
    QVERIFY(values.value(SlipSlots::Weight).isEmpty());
    QVERIFY(values.value(SlipSlots::Charge).isEmpty());
    QVERIFY(values.value(SlipSlots::TimeBand).isEmpty());
}

void TestSingleSlipCommands::reprintNamesAMissingSender()
{
    open(u"miroha_xe2"_s);
    const QString id = writeHistory(QString(), u"閉店した店"_s, EditionCode::Miroha);
    MessageCatcher messages;
    // A sender that no longer exists does not stop the reprint: the call succeeds, and a single
    // message names the shop.
    QVERIFY(m_window->singleSlip()->reprintIntoSingleSlip(id));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().contains(u"[閉店した店]が見つかりません。"_s),
             qPrintable(messages.texts.first()));
    // An empty ID does nothing.
    QVERIFY(!m_window->singleSlip()->reprintIntoSingleSlip(QString()));
}

void TestSingleSlipCommands::entryFromHistoryKeepsTheMemo()
{
    open(u"senbaru_xe2"_s);
    SqliteDatabase(m_window->environment().store().addressPath())
        .exec(u"INSERT INTO address(ID, namae1, zipcode, area, city, notes) "
              u"VALUES(5, '履歴 次郎', '5300001', '大阪府', '大阪市', '午前中は不在')"_s);
    // User ID 5 ties the record to the address row inserted above, so the editor opens in its
    // correction mode (修正) for that entry.
    const QString id = writeHistory(u"5"_s, u"会社名1"_s, EditionCode::Senbaru);
    RecipientDialog *dialog = m_window->editors()->recipientDialog();
    QStringList panels;
    RecipientRecord shown;
    QTimer::singleShot(0, dialog, [&] {
        panels = {dialog->statusPanel(0), dialog->statusPanel(1), dialog->statusPanel(2)};
        shown = dialog->fields();
        // Rejecting closes the editor without saving and lets historyToRecipient() return.
        dialog->reject();
    });
    m_window->singleSlip()->historyToRecipient(id);
    QCOMPARE(panels, QStringList({u"修正"_s, u"5"_s, u"rireki"_s}));
    // The note is in the address row and not in the history record, so the two sources have been
    // merged.
    QCOMPARE(shown.notes, u"午前中は不在"_s);
    QCOMPARE(shown.area, u"大阪府"_s);
    // The record's single address line 大阪府大阪市北区梅田 is split after the prefecture: 大阪府 goes to the
    // area and the rest replaces the stored city 大阪市.
    QCOMPARE(shown.city, u"大阪市北区梅田"_s);
    QCOMPARE(shown.goods[0], u"履歴の品名"_s);
    QCOMPARE(shown.senderId, u"1"_s);
}

void TestSingleSlipCommands::entryFromHistoryAsksBeforeUpdating()
{
    open(u"senbaru_xe2"_s);
    const QString addressDb = m_window->environment().store().addressPath();
    SqliteDatabase(addressDb).exec(u"INSERT INTO address(ID, namae1, namae2, zipcode, area, city, building) "
                                   u"VALUES(5, '履歴', '次郎', '5300001', '大阪府', '大阪市', '本館')"_s);
    // The slip printed the two lines joined, as every slip of an entry does.
    const QString id = writeHistory(u"5"_s, u"会社名1"_s, EditionCode::Senbaru);
    RecipientDialog *dialog = m_window->editors()->recipientDialog();

    // Answers the update question with the buttons named, in turn, and keeps what it said.
    QStringList answers;
    QStringList asked;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Unlike MessageCatcher, this touches just the update question. With no answer left it
        // leaves the box open, so a test must queue one answer per expected question.
        if (!box || box->objectName() != u"historyUpdateQuestion"_s || answers.isEmpty())
            return;
        asked.append(box->text() + u'\n' + box->informativeText());
        const QString button = answers.takeFirst();
        for (QAbstractButton *b : box->buttons()) {
            // A button is matched by object name or by label, as the answers mix both: キャンセル is a
            // label, addAsNewEntry an object name.
            if (b->objectName() == button || b->text() == button)
                b->click();
        }
    });
    answer.start(20);

    RecipientRecord shown;
    // Starts as true, so the false expected below can come only from saveClicked().
    bool cancelledSaved = true;
    answers = {u"キャンセル"_s, u"addAsNewEntry"_s};
    // Each saveClicked() waits in the question until the answer timer clicks a button. The second
    // one closes the editor, which ends the blocking call below.
    QTimer::singleShot(0, dialog, [&] {
        shown = dialog->fields();
        cancelledSaved = dialog->saveClicked(); // cancelled: the editor stays open
        dialog->saveClicked();                  // added as a new entry: the editor closes
    });
    m_window->singleSlip()->historyToRecipient(id);
    QCOMPARE(shown.name1, u"履歴"_s);
    QCOMPARE(shown.name2, u"次郎"_s);
    QVERIFY(!cancelledSaved);
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.first().contains(u"「履歴 次郎」(ID 5)"_s), qPrintable(asked.first()));
    QVERIFY2(asked.first().contains(u"市区町村: 大阪市 → 大阪市北区梅田"_s), qPrintable(asked.first()));
    QVERIFY2(asked.first().contains(u"建物等: 本館 → (空欄)"_s), qPrintable(asked.first()));
    // 履歴 and 次郎 joined equal the printed name 履歴 次郎, so the name does not count as a change and is
    // not listed.
    QVERIFY2(!asked.first().contains(u"お名前"_s), qPrintable(asked.first()));
    // Entry 5 is untouched after the cancel, and the new entry 6 has the address from the history
    // with an empty building.
    QCOMPARE(SqliteDatabase(addressDb).rows(
                 u"SELECT ID, namae1, namae2, city, building FROM address ORDER BY ID"_s),
             (QList<QStringList>{{u"5"_s, u"履歴"_s, u"次郎"_s, u"大阪市"_s, u"本館"_s},
                                 {u"6"_s, u"履歴"_s, u"次郎"_s, u"大阪市北区梅田"_s, QString()}}));

    // Updating keeps the entry's two name lines.
    answers = {u"updateEntry"_s};
    // Entry 5 still differs from the record, since the first round saved to entry 6, so the
    // question comes up again.
    QTimer::singleShot(0, dialog, [&] { dialog->saveClicked(); });
    m_window->singleSlip()->historyToRecipient(id);
    // An empty list proves the question was shown and answered; without it, saving would have left
    // the answer in the list.
    QVERIFY(answers.isEmpty());
    QCOMPARE(
        SqliteDatabase(addressDb).rows(u"SELECT namae1, namae2, city, building FROM address WHERE ID = 5"_s),
        (QList<QStringList>{{u"履歴"_s, u"次郎"_s, u"大阪市北区梅田"_s, QString()}}));
}

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code has to be included here,
// after the class.
QTEST_MAIN(TestSingleSlipCommands)
#include "TestSingleSlipCommands.moc"
