/*
 * Runs the address book's editors and main window against a temporary data folder that init()
 * creates anew before a test function or data row runs. The tests type into boxes found by object
 * name, call the dialogs' save, delete or pick methods, and then compare widgets, records loaded
 * from the store or SQL counts. Several calls block in a modal dialog or message box, so a timer
 * must be started before such a call: its slot runs inside the nested event loop, fills in or
 * closes what is open, and lets the call return. Tests of whole workflows go through a MainWindow,
 * which has to be prepared and started before its commands are triggered.
 */
#include "app/AppEnvironment.h"
#include "app/EditorLayout.h"
#include "app/RecordListModel.h"
#include "base/EditionTraits.h"
#include "base/SlipSlots.h"
#include "slip/SlipComposer.h"
#include "store/PostalDirectory.h"
#include "store/RecipientRecord.h"
#include "store/RecipientRepository.h"
#include "store/SenderRecord.h"
#include "store/SenderRepository.h"
#include "store/SqliteDatabase.h"
#include "ui/EditorCommands.h"
#include "ui/MainCommands.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowForm.h"
#include "ui/common/StoredChoiceBox.h"
#include "ui/dialogs/HistoryRecordDialog.h"
#include "ui/dialogs/PostalCodeGuide.h"
#include "ui/dialogs/RecipientDialog.h"
#include "ui/dialogs/SenderDialog.h"
#include "ui/dialogs/SlipEditDialog.h"
#include "ui/dialogs/TextListDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The record editors headless: the postal-code boxes' Enter and leaving, empty rows that pick
// nothing, a failed save that keeps what was typed, and the per-edition layout.
class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutPerEdition_data();
    void layoutPerEdition();
    void postalEnterAndLeaving();
    void emptyRowsPickNothing();
    void failedSaveKeepsTheTypedValues();
    void senderEditorKeepsHiddenValues();
    void deleteDropsFromThePrintSelection();
    void callersReselectAfterClosing();
    void exchangeRefusalsAndFixingOff();
    void textListHeadingFromAnEditor();
    void telephoneCaptionIsTheSameEverywhere();
    void unmarkedBandIsNamed();
    void firstStartSaysWhatToDoNext_data();
    void firstStartSaysWhatToDoNext();

private:
    // Answers every message box that appears with OK, keeping the last text shown.
    void answerMessages(QTimer &timer, QString *shown);
    // Finds a line edit by object name anywhere below the dialog. It aborts the whole run when
    // there is none, so callers use the result without a check.
    QLineEdit *box(QWidget *dialog, const QString &name);

    // Declared before the environment, so it is destroyed after it and the folder outlasts
    // whatever the environment keeps there.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppEnvironment> m_env;
};

// Qt Test calls this before a test function or data row and skips that test when a check in here
// fails. The tests can therefore take a prepared environment for granted and start without records
// left by another test.
void TestEditors::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Set before the environment is constructed, so the path is in place whenever it is looked up.
    // The variable belongs to the process, so environments that a test builds for itself see the
    // same folder.
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
    m_env = std::make_unique<AppEnvironment>(u"dokari_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    AppEnvironment::DatabaseState state;
    // The databases are prepared only once the folders succeeded, and both steps report through
    // the same error string.
    QVERIFY2(m_env->prepareFolders(&error) && m_env->prepareDatabases(&state, &error), qPrintable(error));
}

void TestEditors::cleanup()
{
    // Only the environment goes here. The temporary folder stays until the next init() replaces it
    // or the test object is destroyed.
    m_env.reset();
}

QLineEdit *TestEditors::box(QWidget *dialog, const QString &name)
{
    auto *found = dialog->findChild<QLineEdit *>(name);
    if (!found)
        qFatal("no box %s", qPrintable(name));
    return found;
}

// One row per edition number. The two bool columns say whether a caption or band list is
// non-empty, not what it contains. Edition 60 is the one row where the two editors differ in goods
// rows: 5 for the recipient, 4 for the exchange.
void TestEditors::layoutPerEdition_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("goods"); // rows of the recipient editor
    QTest::addColumn<int>("exchangeGoods");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<bool>("timeBands");
    QTest::newRow("10") << 10 << 5 << 5 << true << false;
    QTest::newRow("20") << 20 << 4 << 4 << false << true;
    QTest::newRow("30") << 30 << 4 << 4 << true << true;
    QTest::newRow("40") << 40 << 4 << 4 << false << false;
    QTest::newRow("50") << 50 << 4 << 4 << false << true;
    QTest::newRow("60") << 60 << 5 << 4 << true << false; // no form of its own marks a band
}

void TestEditors::layoutPerEdition()
{
    QFETCH(int, edition);
    QFETCH(int, goods);
    QFETCH(int, exchangeGoods);
    QFETCH(bool, amount);
    QFETCH(bool, timeBands);
    // The number is cast straight to the enum, so the values in the edition column have to be
    // those of EditionCode.
    const EditorLayout recipient = EditorLayout::recipient(EditionCode(edition));
    const EditorLayout items = EditorLayout::itemExchange(EditionCode(edition));
    QCOMPARE(recipient.goodsShown, goods);
    QCOMPARE(items.goodsShown, exchangeGoods);
    QCOMPARE(!recipient.amountCaption.isEmpty(), amount);
    QCOMPARE(!recipient.timeBands.isEmpty(), timeBands);
    if (edition == 30) {
        // Edition 30 offers the bands its form marks, each of them selectable.
        const QStringList marked = editionTraits(EditionCode::Dokari).markedTimeBands;
        QCOMPARE(recipient.timeBands, marked);
        QCOMPARE(items.timeBands, marked);
        QCOMPARE(recipient.selectableTimeBands, int(marked.size()));
    }
    // Checked in all six rows: the account is shown for edition 10 and must be absent for the
    // other five.
    QCOMPARE(EditorLayout::sender(EditionCode(edition)).accountShown, edition == 10);
}

void TestEditors::postalEnterAndLeaving()
{
    // The dialog is given pointers to the guide and the text list. Declaring those two first means
    // they are destroyed after it.
    PostalCodeGuide guide(m_env->store().postalDirectory());
    TextListDialog texts(m_env->store());
    RecipientDialog dialog(*m_env, &guide, &texts);
    // Hands over the mode word and a record id. Adding has no record yet, so the id is empty;
    // editing passes "修正" with an existing id.
    dialog.setHandOver(u"追加"_s, QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *zip1 = box(&dialog, u"zipcode1"_s);
    QLineEdit *zip2 = box(&dialog, u"zipcode2"_s);
    QLineEdit *city = box(&dialog, u"city"_s);
    QLineEdit *town = box(&dialog, u"location"_s);
    auto *area = dialog.findChild<StoredChoiceBox *>(u"area"_s);

    // Enter looks up even over a typed city, and the default button does not save.
    zip1->setText(u"100"_s);
    zip2->setText(u"0005"_s);
    city->setText(u"入力済み"_s);
    zip2->setFocus();
    QTest::keyClick(zip2, Qt::Key_Return);
    QCOMPARE(city->text(), u"千代田区"_s);
    QCOMPARE(town->text(), u"丸の内"_s);
    QCOMPARE(area->storedText(), u"東京都"_s);
    // A save would have closed the dialog or left a row, so the two checks together show that
    // Enter went to the lookup alone.
    QVERIFY(dialog.isVisible());
    QCOMPARE(SqliteDatabase(m_env->store().addressPath()).scalar(u"SELECT count(*) FROM address"_s), u"0"_s);

    // Leaving fills only an empty city.
    city->setText(u"入力済み"_s);
    zip2->setFocus();
    QTest::keyClick(zip2, Qt::Key_Tab);
    QCOMPARE(city->text(), u"入力済み"_s);
    city->clear();
    // The Tab before this moved the focus on, so the box needs it back before it can be left a
    // second time.
    zip2->setFocus();
    QTest::keyClick(zip2, Qt::Key_Tab);
    QCOMPARE(city->text(), u"千代田区"_s);

    // A code without a match leaves what the user typed.
    zip1->setText(u"999"_s);
    zip2->setText(u"9999"_s);
    city->setText(u"手入力市"_s);
    town->setText(u"手入力町"_s);
    zip2->setFocus();
    QTest::keyClick(zip2, Qt::Key_Return);
    QCOMPARE(city->text(), u"手入力市"_s);
    QCOMPARE(town->text(), u"手入力町"_s);
    // The area was never typed in this test: 東京都 comes from the earlier lookup, and the failed one
    // must not clear it.
    QCOMPARE(area->storedText(), u"東京都"_s);
    dialog.reject();
    // Closing empties every box.
    QVERIFY(city->text().isEmpty());
    QVERIFY(zip1->text().isEmpty());
}

// The same pickRow(0) is tried on an empty list, where it must do nothing, and on a list with one
// row, where it must accept that row and close.
void TestEditors::emptyRowsPickNothing()
{
    TextListDialog texts(m_env->store());
    texts.show();
    QVERIFY(QTest::qWaitForWindowExposed(&texts));
    QCOMPARE(texts.entryCount(), 0);
    texts.pickRow(0);
    QVERIFY(texts.isVisible());
    // Zero is QDialog::Rejected, so the dialog was not accepted behind its still visible window.
    QCOMPARE(texts.result(), 0);
    texts.reject();

    PostalCodeGuide guide(m_env->store().postalDirectory());
    guide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&guide));
    guide.pickRow(0);
    QVERIFY(guide.isVisible());
    // Postal mark, full-width digits and full-width hyphen: the search has to reduce this to the
    // same code as plain 1000005, which gives exactly one row.
    guide.setSearchText(u"〒１００－０００５"_s);
    guide.search();
    QCOMPARE(guide.shownRows(), 1);
    guide.pickRow(0);
    QVERIFY(!guide.isVisible());
    // The choice stays readable after the guide has closed, which is when a caller fetches it.
    QCOMPARE(guide.selectedRow().town, u"丸の内"_s);
}

// Makes the database itself refuse the row, so the failure arises in the middle of a save and not
// in a check of the input. Dialog, boxes and the second database must then look as if nothing had
// been saved.
void TestEditors::failedSaveKeepsTheTypedValues()
{
    // The trigger aborts any insert into the address table. It is part of this test's own database
    // file and disappears with the temporary folder.
    SqliteDatabase(m_env->store().addressPath())
        .exec(u"CREATE TRIGGER refuse BEFORE INSERT ON address BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    PostalCodeGuide guide(m_env->store().postalDirectory());
    TextListDialog texts(m_env->store());
    RecipientDialog dialog(*m_env, &guide, &texts);
    dialog.setHandOver(u"追加"_s, QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    box(&dialog, u"namae1"_s)->setText(u"山田"_s);
    // Goods are typed too, so that the count of memberitem rows at the end has something to catch.
    box(&dialog, u"z_goods1"_s)->setText(u"緑茶"_s);
    QString message;
    // saveClicked() does not return while its message box is open, so the box is read and accepted
    // from this timer. A tick that finds no message box does nothing, and the timer simply tries
    // again 20 ms later.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&message] {
        if (auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = shown->informativeText();
            shown->accept();
        }
    });
    closer.start(20);
    QVERIFY(!dialog.saveClicked());
    closer.stop();
    QVERIFY(message.contains(u"保存できませんでした"_s));
    QVERIFY(dialog.isVisible());
    QCOMPARE(box(&dialog, u"namae1"_s)->text(), u"山田"_s);
    QCOMPARE(box(&dialog, u"z_goods1"_s)->text(), u"緑茶"_s);
    QVERIFY(dialog.statusPanel(1).isEmpty());
    // The goods belong in another table than the address row. A refused recipient must not leave
    // goods behind that have no owner.
    QCOMPARE(SqliteDatabase(m_env->store().membersPath()).scalar(u"SELECT count(*) FROM memberitem"_s),
             u"0"_s);
    dialog.reject();
}

// Keeps working until the caller stops the timer, so it covers several boxes in a row. The string
// is written from the timer's slot and must live as long as the timer runs; null means the text is
// not wanted.
void TestEditors::answerMessages(QTimer &timer, QString *shown)
{
    connect(&timer, &QTimer::timeout, this, [shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Text and informative text are joined with a line break, so a test can search for a
            // sentence without knowing which part holds it. A later box replaces the text of an
            // earlier one.
            if (shown)
                *shown = box->text() + u'\n' + box->informativeText();
            // Clicks the real button, so the box reports OK to its caller. This needs a box that
            // has an OK button.
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start(20);
}

void TestEditors::senderEditorKeepsHiddenValues()
{
    // Edition 10 shows only the name and the account number; the stored address survives a save.
    const AppEnvironment senbaru(u"senbaru_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    // Nothing is prepared for this second environment here: loading sender 2 depends on the
    // databases that init() made.
    SenderRecord stored;
    QVERIFY(senbaru.store().senders().load(stored, u"2"_s));
    stored.zip1 = u"530"_s;
    stored.zip2 = u"0001"_s;
    stored.area = u"大阪府"_s;
    stored.city = u"大阪市北区"_s;
    QCOMPARE(senbaru.store().senders().save(stored), SenderRecord::Outcome::Saved);
    PostalCodeGuide guide(senbaru.store().postalDirectory());
    SenderDialog dialog(senbaru, &guide);
    dialog.setSenderId(u"2"_s);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The box exists but is hidden, so the address has to reach the saved record without the user
    // seeing it.
    QVERIFY(!box(&dialog, u"city"_s)->isVisible());
    QVERIFY(box(&dialog, u"tagkey1"_s)->isVisible());
    box(&dialog, u"y_namae"_s)->setText(u"オンバロ商店"_s);
    box(&dialog, u"tagkey1"_s)->setText(u"00120"_s);
    QString shown;
    QTimer timer;
    answerMessages(timer, &shown);
    QVERIFY(dialog.saveClicked());
    timer.stop();
    QVERIFY(shown.contains(u"正常に更新しました"_s));
    SenderRecord saved;
    QVERIFY(senbaru.store().senders().load(saved, u"2"_s));
    QCOMPARE(saved.name, u"オンバロ商店"_s);
    QCOMPARE(saved.account[0], u"00120"_s);
    QCOMPARE(saved.city, u"大阪市北区"_s);
    // The two halves are joined for one comparison: 530 and 0001 give 5300001.
    QCOMPARE(saved.zip1 + saved.zip2, u"5300001"_s);

    // A name of 61 characters is refused with the name on the second line; the dialog stays.
    dialog.setSenderId(u"2"_s);
    dialog.show();
    box(&dialog, u"y_namae"_s)->setText(QString(61, u'あ'));
    answerMessages(timer, &shown);
    QVERIFY(!dialog.saveClicked());
    timer.stop();
    QVERIFY(shown.contains(u"[保存できませんでした]名前が長すぎます。"_s));
    QVERIFY(dialog.isVisible());
    QCOMPARE(box(&dialog, u"y_namae"_s)->text().size(), 61);
    dialog.reject();
}

void TestEditors::deleteDropsFromThePrintSelection()
{
    RecipientRecord recipient;
    recipient.name1 = u"消える人"_s;
    // Saving also fills in the record's id, which the print selection and the dialog's hand-over
    // below depend on.
    QCOMPARE(m_env->store().recipients().save(recipient, EditionCode::Dokari),
             RecipientRecord::Outcome::Saved);
    MainWindow window(*m_env);
    QString error;
    QTimer timer;
    // Started before the window, because starting it and deleting a recipient may both open boxes
    // that would block the test.
    answerMessages(timer, nullptr);
    QVERIFY(window.prepare(&error) && window.start(&error));
    window.commands()->action(u"ActionAtesaki"_s)->trigger();
    QCOMPARE(window.recipientModel()->rowCount(), 1);
    // Ticking goes through the model's check state, as a click in the list would, and puts the
    // recipient's id into the print selection.
    window.recipientModel()->setData(window.recipientModel()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(window.printSelection().contains(recipient.id));
    RecipientDialog *dialog = window.editors()->recipientDialog();
    dialog->setHandOver(u"修正"_s, recipient.id);
    dialog->show();
    QVERIFY(dialog->deleteClicked());
    timer.stop();
    // The selection holds ids, so an entry that outlived its record would point at a recipient who
    // no longer exists.
    QVERIFY(!window.printSelection().contains(recipient.id));
}

// The edit commands block until the editor closes, and what they do with the selected row
// afterwards depends on how it was closed and on which command opened it.
void TestEditors::callersReselectAfterClosing()
{
    // Three rows, so the selected one can be a middle row that differs from both the first row and
    // -1, the value for no selection.
    for (const QString &name : {u"一"_s, u"二"_s, u"三"_s}) {
        RecipientRecord recipient;
        recipient.name1 = name;
        QCOMPARE(m_env->store().recipients().save(recipient, EditionCode::Dokari),
                 RecipientRecord::Outcome::Saved);
    }
    MainWindow window(*m_env);
    QString error;
    QTimer messages;
    answerMessages(messages, nullptr);
    QVERIFY(window.prepare(&error) && window.start(&error));
    messages.stop();
    window.commands()->action(u"ActionAtesaki"_s)->trigger();
    RecipientDialog *dialog = window.editors()->recipientDialog();

    // Cancel keeps the row; saving reads the list again and leaves no row selected.
    for (const bool save : {false, true}) {
        // Selected anew in both rounds, because the edit command works on the current row.
        window.selectRecipientRow(1);
        QTimer closer;
        // The slot may tick before the editor is open or after it has closed, hence the check for
        // visibility. It then saves or cancels, depending on the round.
        connect(&closer, &QTimer::timeout, this, [dialog, save] {
            if (!dialog->isVisible())
                return;
            if (save)
                dialog->saveClicked();
            else
                dialog->reject();
        });
        closer.start(20);
        window.commands()->action(u"ActionAtesakiEdit"_s)->trigger();
        closer.stop();
        // In the cancel round row 1 is still selected; in the save round the reloaded list reports
        // -1.
        QCOMPARE(window.selectedRecipientRow(), save ? -1 : 1);
    }
    // The preview's edit command re-selects the row after saving.
    window.selectRecipientRow(2);
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [dialog] {
        if (dialog->isVisible())
            dialog->saveClicked();
    });
    closer.start(20);
    window.commands()->action(u"ActionPreviewEdit"_s)->trigger();
    closer.stop();
    // The same save as before, but this command must end on row 2 and not on -1.
    QCOMPARE(window.selectedRecipientRow(), 2);
}

// Takes the goods exchange through its two refusals and then checks that the fixed text can be
// taken back. One recipient is composed on the slip throughout, but never checked in the list.
void TestEditors::exchangeRefusalsAndFixingOff()
{
    RecipientRecord recipient;
    recipient.name1 = u"山田"_s;
    recipient.goods[0] = u"自分の品名"_s;
    QCOMPARE(m_env->store().recipients().save(recipient, EditionCode::Dokari),
             RecipientRecord::Outcome::Saved);
    MainWindow window(*m_env);
    QString error;
    QString shown;
    QTimer messages;
    answerMessages(messages, &shown);
    QVERIFY(window.prepare(&error) && window.start(&error));
    window.commands()->action(u"ActionAtesaki"_s)->trigger();
    window.selectRecipientRow(0);
    // Puts the selected recipient on the slip, so that switching the fixed text on and off has
    // something to compose again.
    window.composeSelectedRecipient();
    MainWindowForm &form = window.form();

    // No recipient checked: the edition's recipient word asks for one.
    shown.clear();
    window.commands()->exchangeItems->trigger();
    QVERIFY2(shown.contains(u"お届け先にチェックを入れてください"_s), qPrintable(shown));

    // Fixing on: the exchange refuses with the corrected sentence, and the slip shows the fixed text.
    form.fixItems.at(0)->setText(u"固定品名"_s);
    form.fixItemsCheck->click();
    QCOMPARE(window.composer().values().value(SlipSlots::Goods1), u"固定品名"_s);
    // The string changes only when a box appears. Without clearing it, the text of the previous
    // refusal could be mistaken for a new one.
    shown.clear();
    window.commands()->exchangeItems->trigger();
    // The expected sentence is built from the check box's own caption, so message and control must
    // name the same thing.
    QVERIFY2(shown.contains(u"この機能を使う場合、"_s + form.fixItemsCheck->text() +
                            u"のチェックをはずしてください。"_s),
             qPrintable(shown));
    QVERIFY(!shown.contains(u"するるの"_s));

    // Fixing off: the current recipient is composed again with its own goods.
    form.fixItemsCheck->click();
    // The recipient's goods must come back by the click alone, without the row being selected or
    // composed again.
    QCOMPARE(window.composer().values().value(SlipSlots::Goods1), u"自分の品名"_s);
    messages.stop();
}

// Opens the text list from an editor before the window's own command has ever opened it, so a
// heading set only by that command would be missing.
void TestEditors::textListHeadingFromAnEditor()
{
    MainWindow window(*m_env);
    QString error;
    QTimer messages;
    answerMessages(messages, nullptr);
    QVERIFY2(window.prepare(&error) && window.start(&error), qPrintable(error));
    messages.stop();
    TextListDialog *texts = window.editors()->textList();
    QString heading;
    // Queued before pickGoods() blocks and run once the list's event loop starts. It reads the
    // heading while the list is open, and reject() then lets pickGoods() return.
    QTimer::singleShot(0, this, [&heading, texts] {
        heading = texts->findChild<QLabel *>(u"topSpacer"_s)->text();
        texts->reject();
    });
    // Opened first from the recipient editor's "選択": the heading is the window's caption.
    window.editors()->recipientDialog()->pickGoods(0);
    // An ampersand in an action's text marks the shortcut key and is not part of the caption.
    const QString caption = window.commands()->textList->text().remove(u'&');
    // Guards the comparison below, which two empty strings would also satisfy.
    QVERIFY(!caption.isEmpty());
    QCOMPARE(heading.trimmed(), caption);
}

void TestEditors::telephoneCaptionIsTheSameEverywhere()
{
    PostalCodeGuide guide(m_env->store().postalDirectory());
    TextListDialog texts(m_env->store());
    RecipientDialog recipient(*m_env, &guide, &texts);
    SenderDialog sender(*m_env, &guide);
    SlipEditDialog::Context context;
    context.edition = EditionCode::Dokari;
    SlipEditDialog slip(context);
    HistoryRecordDialog history(EditionCode::Dokari, m_env->store());
    // The four dialogs have different types, so the list is spelled out as QWidget pointers to let
    // one loop handle them.
    for (QWidget *dialog : std::initializer_list<QWidget *>{&recipient, &sender, &slip, &history}) {
        QStringList captions;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            captions.append(label->text());
        // The list compares whole strings, so 電話番号 has to be a label of its own; a longer text
        // that contains it does not count.
        QVERIFY2(captions.contains(u"電話番号"_s), qPrintable(dialog->objectName()));
        QVERIFY2(!captions.contains(u"でんわ"_s), qPrintable(dialog->objectName()));
    }
}

void TestEditors::unmarkedBandIsNamed()
{
    // Edition 30's form has no box for 12時～14時: a stored band of it is kept and named.
    for (const QString &band : {u"12時～14時"_s, u"午前中"_s}) {
        RecipientRecord recipient;
        // The band doubles as the name. The rows below are used in the order of saving: row 0 has
        // the band without a box, row 1 one that the form marks.
        recipient.name1 = band;
        recipient.timeBand = band;
        QCOMPARE(m_env->store().recipients().save(recipient, EditionCode::Dokari),
                 RecipientRecord::Outcome::Saved);
    }
    MainWindow window(*m_env);
    QString error;
    QTimer messages;
    answerMessages(messages, nullptr);
    QVERIFY2(window.prepare(&error) && window.start(&error), qPrintable(error));
    messages.stop();
    window.commands()->action(u"ActionAtesaki"_s)->trigger();
    auto *notice = window.form().statusLine->findChild<QLabel *>(u"bandNotice"_s);
    QVERIFY(notice);
    window.selectRecipientRow(0);
    window.composeSelectedRecipient();
    // The slip keeps the band even though the form cannot mark it, which is why the notice has to
    // name it.
    QCOMPARE(window.composer().values().value(SlipSlots::TimeBand), u"12時～14時"_s);
    // Retries while events are processed, because the notice need not be up to date the moment
    // composing returns.
    QTRY_VERIFY2(notice->text().contains(u"12時～14時"_s), qPrintable(notice->text()));
    window.selectRecipientRow(1);
    window.composeSelectedRecipient();
    // Row 1 has a band with a box, so the notice of the row before must disappear.
    QTRY_VERIFY2(notice->text().isEmpty(), qPrintable(notice->text()));

    // The editor keeps the stored band although it does not offer it.
    RecipientDialog *dialog = window.editors()->recipientDialog();
    RecipientRecord stored;
    stored.timeBand = u"12時～14時"_s;
    dialog->setFields(stored);
    QCOMPARE(dialog->fields().timeBand, u"12時～14時"_s);
    auto *offered = dialog->findChild<StoredChoiceBox *>(u"timeSelect"_s);
    // findText() gives -1 for a missing entry: the box does not list the band, yet fields()
    // returned it, so the editor carries a value outside its choices.
    QCOMPARE(offered->findText(u"12時～14時"_s), -1);
}

void TestEditors::firstStartSaysWhatToDoNext_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("20") << u"miroha_xe2"_s;
    QTest::newRow("30") << u"dokari_xe2"_s;
    QTest::newRow("40") << u"tegiru_xe2"_s;
}

// Follows a new user from an empty address book to the first sender and the first recipient, and
// checks after each step that the hint has moved on. A second window over the same data then
// stands for a later start.
void TestEditors::firstStartSaysWhatToDoNext()
{
    QFETCH(QString, program);
    // Replaces the environment from init() with one for the row's program. It uses the same
    // temporary folder but has to be prepared again.
    m_env = std::make_unique<AppEnvironment>(program, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    AppEnvironment::DatabaseState state;
    QVERIFY2(m_env->prepareFolders(&error) && m_env->prepareDatabases(&state, &error), qPrintable(error));
    // Runs through the whole test. It also answers a box that opens while another timer's slot is
    // still inside saveClicked().
    QTimer messages;
    answerMessages(messages, nullptr);
    // Held by a pointer so that it can be destroyed before the second window is built.
    auto window = std::make_unique<MainWindow>(*m_env);
    QVERIFY2(window->prepare(&error) && window->start(&error), qPrintable(error));
    MainWindowForm &form = window->form();
    auto *nextStep = form.statusLine->findChild<QLabel *>(u"nextStepHint"_s);
    QVERIFY(nextStep);

    // An empty address book opens on the recipient list with its hint; the status line asks for
    // the user's own sender first.
    QCOMPARE(form.leftPages->currentIndex(), 2);
    // isHidden() asks about the label itself, whereas isVisible() would also be false when a
    // parent is not shown.
    QVERIFY(!form.recipientHint->isHidden());
    QVERIFY2(nextStep->text().contains(u"+新規追加"_s), qPrintable(nextStep->text()));

    // With a sender of the user's own, it asks for a recipient.
    SenderDialog *senderEditor = window->editors()->senderDialog();
    QTimer closer;
    // The button's click blocks while the sender editor is open. This slot types the one field the
    // test needs and saves; ticks after the editor has closed do nothing.
    connect(&closer, &QTimer::timeout, this, [this, senderEditor] {
        if (!senderEditor->isVisible())
            return;
        box(senderEditor, u"y_namae"_s)->setText(u"山田商店"_s);
        senderEditor->saveClicked();
    });
    closer.start(20);
    form.newSenderButton->click();
    closer.stop();
    QVERIFY2(nextStep->text().contains(form.newRecipientButton->text()), qPrintable(nextStep->text()));

    // With a recipient too, it says nothing more; a later start opens on the usual page.
    RecipientDialog *recipientEditor = window->editors()->recipientDialog();
    QTimer recipientCloser;
    connect(&recipientCloser, &QTimer::timeout, this, [this, recipientEditor] {
        if (!recipientEditor->isVisible())
            return;
        box(recipientEditor, u"namae1"_s)->setText(u"佐藤花子"_s);
        recipientEditor->saveClicked();
    });
    recipientCloser.start(20);
    window->commands()->action(u"ActionNewAtesaki"_s)->trigger();
    recipientCloser.stop();
    // The list already shows the new recipient, without the test loading it again.
    QCOMPARE(window->recipientModel()->rowCount(), 1);
    QVERIFY2(nextStep->text().isEmpty(), qPrintable(nextStep->text()));
    QVERIFY(form.recipientHint->isHidden());
    window.reset();
    MainWindow again(*m_env);
    QVERIFY2(again.prepare(&error) && again.start(&error), qPrintable(error));
    // Page 1 instead of 2: the opening page depends on the stored records and not on whether this
    // process has started a window before.
    QCOMPARE(again.form().leftPages->currentIndex(), 1);
    messages.stop();
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestEditors)
#include "TestEditors.moc"
