/*
 * Sends real key events to the dialogs and the main window and compares where the focus, the
 * selection and the address text end up. prepare() builds an application environment for one
 * program name in a temporary folder, and has to run before anything that uses m_env. The tab
 * tests pass a dialog to tabWalk(), which returns the object names in the order the focus reached
 * them, and compare that with the list of the data row. The other tests type into single boxes and
 * read the result from the widgets. cleanup() takes the environment down after each run.
 */
#include "app/AppEnvironment.h"
#include "app/RecordListModel.h"
#include "store/PostalDirectory.h"
#include "store/RecipientRecord.h"
#include "store/RecipientRepository.h"
#include "store/SqliteDatabase.h"
#include "ui/MainCommands.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowForm.h"
#include "ui/common/StoredChoiceBox.h"
#include "ui/dialogs/HistoryRecordDialog.h"
#include "ui/dialogs/ItemEditDialog.h"
#include "ui/dialogs/PostalCodeGuide.h"
#include "ui/dialogs/RecipientDialog.h"
#include "ui/dialogs/SenderDialog.h"
#include "ui/dialogs/SenderSearchDialog.h"
#include "ui/dialogs/SlipEditDialog.h"
#include "ui/dialogs/TextListDialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The keys a user types in the dialogs and the main window: Tab visits every box in reading order
// and leaves lists as it found them, Ctrl+A selects a box's text, and Tab out of a postal code
// that was typed fills the address.
class TestDialogKeys : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a check has failed.
    void cleanup();
    void recipientEditorTabChain_data();
    void recipientEditorTabChain();
    void otherDialogsTabChain_data();
    void otherDialogsTabChain();
    void selectAllStaysInTheBox();
    void tabAfterTypedCodeFillsTheAddress_data();
    void tabAfterTypedCodeFillsTheAddress();

private:
    void prepare(const QString &program);
    // Presses Tab from the focused control until the focus comes back; the names visited.
    static QStringList tabWalk(QWidget *dialog);

    // The order of these two matters: members are destroyed in reverse, so the environment goes
    // before the folder its databases lie in.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppEnvironment> m_env;
};

void TestDialogKeys::prepare(const QString &program)
{
    // The old environment is dropped first, because replacing m_dir deletes the folder it was
    // working in.
    m_env.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    // Set before the environment is constructed, so that its folders are found under the temporary
    // one.
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
    m_env = std::make_unique<AppEnvironment>(program, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    AppEnvironment::DatabaseState state;
    // The databases are prepared only once the folders are there. Both steps write to the same
    // error text, so the message printed belongs to the step that failed.
    QVERIFY2(m_env->prepareFolders(&error) && m_env->prepareDatabases(&state, &error), qPrintable(error));
}

void TestDialogKeys::cleanup()
{
    m_env.reset();
    m_dir.reset();
}

QStringList TestDialogKeys::tabWalk(QWidget *dialog)
{
    dialog->show();
    dialog->activateWindow();
    // Without an active window there is no focus widget to start from. The odd name in the list
    // makes the caller's comparison fail with a readable reason.
    if (!QTest::qWaitForWindowActive(dialog))
        return {u"(not active)"_s};
    // The walk starts wherever the dialog puts the focus by itself, so the first name of an
    // expected list also fixes the initial focus.
    QWidget *first = QApplication::focusWidget();
    QStringList names;
    QWidget *at = first;
    // The limit ends the walk when the focus never returns to its start, for example when a list
    // keeps the Tab key for itself. The longest expected chain here has 30 names, so 80 leaves
    // room and still shows the repeats.
    for (int step = 0; at && step < 80; ++step) {
        // A control without an object name appears by its class, such as QLineEdit, so it shows up
        // in the comparison as an extra stop.
        names.append(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                : at->objectName());
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        // The start is not added a second time: a dialog with the boxes a, b and c gives exactly
        // those three names.
        if (at == first)
            break;
    }
    return names;
}

namespace {

// Gives the numbered boxes from 1 on: goods(4) is z_goods1, z_goods2, z_goods3, z_goods4.
QStringList goods(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(u"z_goods%1"_s.arg(i));
    return names;
}

} // namespace

// The program name decides the edition, and with it which boxes stand between the sender list and
// the buttons. The lists are in visiting order, so a changed layout or tab order needs its row
// changed too.
void TestDialogKeys::recipientEditorTabChain_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("details"); // the right-hand side
    QTest::newRow("10") << u"senbaru_xe2"_s << goods(5) + QStringList{u"z_kingaku"_s};
    QTest::newRow("20") << u"miroha_xe2"_s
                        << goods(4) + QStringList{u"s_Month"_s, u"s_day"_s, u"timeSelect"_s};
    QTest::newRow("30") << u"dokari_xe2"_s
                        << goods(4) + QStringList{u"s_Month"_s, u"s_day"_s, u"timeSelect"_s, u"z_kingaku"_s};
    QTest::newRow("40") << u"tegiru_xe2"_s
                        << goods(4) + QStringList{u"s_Month"_s, u"s_day"_s, u"z_num1"_s, u"z_value"_s};
    QTest::newRow("50") << u"wanoke_xe2"_s
                        << goods(4) + QStringList{u"s_Month"_s, u"s_day"_s, u"timeSelect"_s, u"z_num1"_s};
    QTest::newRow("60") << u"izumaro_xe2"_s
                        << goods(5) + QStringList{u"s_year"_s, u"s_Month"_s, u"s_day"_s,  u"z_kingaku"_s,
                                                  u"z_num1"_s, u"z_kg"_s,    u"z_value"_s};
}

void TestDialogKeys::recipientEditorTabChain()
{
    QFETCH(QString, program);
    QFETCH(QStringList, details);
    prepare(program);
    RecipientRecord recipient;
    recipient.name1 = u"山田"_s;
    // The recipient belongs to the first of the two senders set below. The second is there so that
    // a key that moved the list's choice would show as a different sender id.
    recipient.senderId = u"1"_s;
    const EditionCode edition(m_env->editionCode());
    // Saved before the hand-over, which passes on recipient.id; the test itself never sets that
    // id.
    QCOMPARE(m_env->store().recipients().save(recipient, edition), RecipientRecord::Outcome::Saved);
    PostalCodeGuide guide(m_env->store().postalDirectory());
    TextListDialog texts(m_env->store());
    RecipientDialog dialog(*m_env, &guide, &texts);
    dialog.setSenderRows({{u"1"_s, {u"1"_s, u"会社一"_s}}, {u"2"_s, {u"2"_s, u"会社二"_s}}});
    dialog.setHandOver(u"修正"_s, recipient.id);
    // Tab walks the address block, through the sender list, the slip details and the buttons,
    // and the sender stays the one saved.
    const QStringList expected =
        QStringList{u"namae1"_s, u"namae2"_s, u"zipcode1"_s, u"zipcode2"_s,   u"Button1"_s,
                    u"area"_s,   u"city"_s,   u"location"_s, u"building"_s,   u"tel1"_s,
                    u"tel2"_s,   u"tel3"_s,   u"notes"_s,    u"companylist"_s} +
        details + QStringList{u"operate_btn"_s, u"IconButton1"_s, u"deleteBtn"_s};
    QCOMPARE(tabWalk(&dialog), expected);
    // The walk has passed through companylist by now, so this catches a Tab that changed the
    // choice on its way.
    QCOMPARE(dialog.fields().senderId, u"1"_s);
    dialog.reject();
}

// The rows are put together from shared pieces, one for each stretch of boxes that several
// programs have in common. Changing a piece changes the expectation of all rows built from it.
void TestDialogKeys::otherDialogsTabChain_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("expected");
    const QStringList senderAddress = {u"y_namae"_s, u"y_yubin1"_s, u"y_yubin2"_s, u"Button2"_s,
                                       u"area"_s,    u"city"_s,     u"location"_s, u"building"_s,
                                       u"y_tel1"_s,  u"y_tel2"_s,   u"y_tel3"_s,   u"operate_btn"_s,
                                       u"Button4"_s};
    // This program has three tagkey boxes where the other two sender rows have the postal code,
    // address and telephone boxes.
    QTest::newRow("10 sender") << u"senbaru_xe2"_s << u"sender"_s
                               << QStringList{u"y_namae"_s, u"tagkey1"_s,     u"tagkey2"_s,
                                              u"tagkey3"_s, u"operate_btn"_s, u"Button4"_s};
    QTest::newRow("30 sender") << u"dokari_xe2"_s << u"sender"_s << senderAddress;
    QTest::newRow("50 sender") << u"wanoke_xe2"_s << u"sender"_s << senderAddress;

    const QStringList itemsStart = QStringList{u"Checkitem"_s} + goods(4);
    const QStringList itemsEnd = {u"Button3"_s, u"Button4"_s};
    // Each group starts with its check box, followed by the boxes it belongs to. The row for
    // senbaru_xe2 thus comes to 1 + 4 + 1 + 2 + 2 = 10 stops.
    const QStringList date = {u"CheckDate"_s, u"s_Month"_s, u"s_day"_s};
    const QStringList band = {u"Checktime"_s, u"timeSelect"_s};
    const QStringList amount = {u"CheckKingaku"_s, u"z_kingaku"_s};
    QTest::newRow("10 items") << u"senbaru_xe2"_s << u"items"_s
                              << itemsStart + QStringList{u"Edit1"_s} + amount + itemsEnd;
    QTest::newRow("20 items") << u"miroha_xe2"_s << u"items"_s << itemsStart + date + band + itemsEnd;
    QTest::newRow("30 items") << u"dokari_xe2"_s << u"items"_s
                              << itemsStart + date + band + amount + itemsEnd;
    QTest::newRow("40 items") << u"tegiru_xe2"_s << u"items"_s << itemsStart + date + itemsEnd;
    QTest::newRow("50 items") << u"wanoke_xe2"_s << u"items"_s << itemsStart + date + band + itemsEnd;
    QTest::newRow("60 items") << u"izumaro_xe2"_s << u"items"_s
                              << itemsStart +
                                     QStringList{u"CheckDate"_s, u"s_year"_s, u"s_Month"_s, u"s_day"_s} +
                                     amount + itemsEnd;

    const QStringList slipStart = {u"x_namae"_s,    u"x_YUBIN1"_s,   u"x_YUBIN2"_s,   u"Button2"_s,
                                   u"x_address1"_s, u"x_address2"_s, u"x_address3"_s, u"x_tel1"_s,
                                   u"x_tel2"_s,     u"x_tel3"_s};
    const QStringList slipEnd = {u"operate_btn"_s, u"IconButton1"_s, u"Button1"_s};
    const QStringList monthDay = {u"s_Month"_s, u"s_day"_s};
    QTest::newRow("10 slip") << u"senbaru_xe2"_s << u"slip"_s
                             << slipStart + goods(5) + QStringList{u"z_kingaku"_s} + slipEnd;
    QTest::newRow("20 slip") << u"miroha_xe2"_s << u"slip"_s
                             << slipStart + goods(4) + monthDay + QStringList{u"timeSelect"_s} + slipEnd;
    // The order is not the same as in the recipient editor: here z_kingaku comes before the date
    // boxes, there it follows timeSelect.
    QTest::newRow("30 slip") << u"dokari_xe2"_s << u"slip"_s
                             << slipStart + goods(4) + QStringList{u"z_kingaku"_s} + monthDay +
                                    QStringList{u"timeSelect"_s} + slipEnd;
    QTest::newRow("40 slip") << u"tegiru_xe2"_s << u"slip"_s
                             << slipStart + goods(4) + monthDay + QStringList{u"z_num1"_s, u"z_value"_s} +
                                    slipEnd;
    QTest::newRow("50 slip") << u"wanoke_xe2"_s << u"slip"_s
                             << slipStart + goods(4) + monthDay + QStringList{u"timeSelect"_s, u"z_num1"_s} +
                                    slipEnd;

    const QStringList historyStart = {u"number"_s,   u"userid"_s,     u"x_namae"_s,    u"x_YUBIN1"_s,
                                      u"x_YUBIN2"_s, u"x_address1"_s, u"x_address2"_s, u"x_address3"_s,
                                      u"x_tel1"_s,   u"x_tel2"_s,     u"x_tel3"_s};
    const QStringList historySender = {u"y_namae"_s,    u"y_yubin1"_s, u"y_yubin2"_s, u"y_address1"_s,
                                       u"y_address2"_s, u"y_tel1"_s,   u"y_tel2"_s,   u"y_tel3"_s};
    const QStringList historyEnd = {u"operate_btn"_s, u"IconButton1"_s, u"deleteBtn"_s};
    // The sender part is written out here, since this program has the tagkey boxes in place of the
    // address held in historySender.
    QTest::newRow("10 history") << u"senbaru_xe2"_s << u"history"_s
                                << historyStart + goods(5) +
                                       QStringList{u"z_kingaku"_s, u"y_namae"_s, u"tagkey1"_s, u"tagkey2"_s,
                                                   u"tagkey3"_s} +
                                       historyEnd;
    QTest::newRow("20 history") << u"miroha_xe2"_s << u"history"_s
                                << historyStart + goods(4) + monthDay + QStringList{u"timeSelect"_s} +
                                       historySender + historyEnd;
    QTest::newRow("30 history") << u"dokari_xe2"_s << u"history"_s
                                << historyStart + goods(4) + monthDay + QStringList{u"z_kingaku"_s} +
                                       historySender + historyEnd;
    QTest::newRow("50 history") << u"wanoke_xe2"_s << u"history"_s
                                << historyStart + goods(4) + monthDay +
                                       QStringList{u"timeSelect"_s, u"z_num1"_s} + historySender + historyEnd;

    // The walk begins in the grid, where this dialog first puts the focus; the guide below begins
    // in its search box.
    QTest::newRow("text list") << u"dokari_xe2"_s << u"textlist"_s
                               << QStringList{u"StringGrid1"_s, u"Button2"_s, u"Button4"_s, u"Button1"_s,
                                              u"Button3"_s};
    QTest::newRow("guide") << u"dokari_xe2"_s << u"guide"_s
                           << QStringList{u"Edit1"_s, u"Button1"_s, u"StringGrid1"_s};
    QTest::newRow("sender search") << u"dokari_xe2"_s << u"search"_s
                                   << QStringList{u"Button1"_s, u"Button2"_s, u"companylist"_s};
}

void TestDialogKeys::otherDialogsTabChain()
{
    QFETCH(QString, program);
    QFETCH(QString, dialog);
    QFETCH(QStringList, expected);
    prepare(program);
    const EditionCode edition(m_env->editionCode());
    // Declared before the dialog that receives their addresses, so they are destroyed after it.
    PostalCodeGuide guide(m_env->store().postalDirectory());
    TextListDialog texts(m_env->store());
    std::unique_ptr<QDialog> shown;
    if (dialog == u"sender") {
        shown = std::make_unique<SenderDialog>(*m_env, &guide);
    } else if (dialog == u"items") {
        shown = std::make_unique<ItemEditDialog>(edition, &texts);
    } else if (dialog == u"slip") {
        SlipEditDialog::Context context;
        context.edition = edition;
        context.postalDirectory = m_env->store().postalDirectory();
        context.guide = &guide;
        context.textList = &texts;
        shown = std::make_unique<SlipEditDialog>(context);
    } else if (dialog == u"history") {
        // Held by its own type first, because setHandOver() is not part of QDialog; the smart
        // pointer takes it over right after.
        auto *history = new HistoryRecordDialog(edition, m_env->store());
        history->setHandOver(u"修正"_s, u"1"_s);
        shown.reset(history);
    } else if (dialog == u"textlist") {
        // The list with two entries: Tab leaves it, the picked entry stays the first.
        SqliteDatabase members(m_env->store().membersPath());
        // The entries are inserted before the list is opened. There are two so that a key that
        // moved the pick would have somewhere to go.
        members.exec(u"INSERT INTO ITEMS(NAMAE) VALUES('緑茶'), ('紅茶')"_s);
        QStringList walk;
        QString before, after;
        // openList() does not return until the dialog is closed, so the walk is queued beforehand
        // and runs inside its event loop. reject() then ends that loop. The captured locals are
        // still alive, as the function is waiting in openList() all the while.
        QTimer::singleShot(0, this, [&] {
            before = texts.selectedText();
            walk = tabWalk(&texts);
            after = texts.selectedText();
            texts.reject();
        });
        texts.openList();
        // Compared only after the dialog has closed: a failed QCOMPARE returns from the function
        // it stands in, and inside the lambda that would skip reject() and leave the dialog open.
        QCOMPARE(walk, expected);
        QCOMPARE(after, before);
        // This branch and the guide's have done their own walk and leave shown empty, so they must
        // not reach the tabWalk() at the end.
        return;
    } else if (dialog == u"guide") {
        // The search fills the grid first, so that Tab meets a list with rows it could move
        // through.
        guide.setSearchText(u"丸の内"_s);
        const QStringList walk = tabWalk(&guide);
        QCOMPARE(walk, expected);
        // Tab left the grid with its first row still the pick.
        QCOMPARE(guide.selectedRow().zip,
                 PostalDirectory(m_env->store().postalPath()).search(u"丸の内"_s).rows.first().zip);
        guide.reject();
        return;
    } else {
        // A dialog name that matches no branch also ends up here, and its row then fails on the
        // list of names.
        shown = std::make_unique<SenderSearchDialog>();
    }
    QCOMPARE(tabWalk(shown.get()), expected);
}

void TestDialogKeys::selectAllStaysInTheBox()
{
    prepare(u"dokari_xe2"_s);
    // Two recipients, stored before the window is made; the check at the end counts on exactly
    // this number.
    for (const QString &name : {u"一"_s, u"二"_s}) {
        RecipientRecord recipient;
        recipient.name1 = name;
        QCOMPARE(m_env->store().recipients().save(recipient, EditionCode::Dokari),
                 RecipientRecord::Outcome::Saved);
    }
    MainWindow window(*m_env);
    QString error;
    // start() is called only when prepare() has succeeded, and the message shown is that of the
    // step that failed.
    QVERIFY2(window.prepare(&error) && window.start(&error), qPrintable(error));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.commands()->action(u"ActionAtesaki"_s)->trigger();
    MainWindowForm &form = window.form();

    // In the search box and in a number box Ctrl+A selects the box's text, nothing else.
    form.addressSearch->setText(u"山田"_s);
    form.addressSearch->setFocus();
    QTest::keyClick(form.addressSearch, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form.addressSearch->selectedText(), u"山田"_s);
    // An empty print selection shows that the key did not also check the recipients in the list.
    QVERIFY(window.printSelection().isEmpty());
    // Neither stored name contains the search text, so it is removed before the list is counted
    // below.
    form.addressSearch->clear();
    form.copiesBox->setValue(12);
    form.copiesBox->setFocus();
    QTest::keyClick(form.copiesBox, Qt::Key_A, Qt::ControlModifier);
    // A spin box edits its number in a line edit of its own, and the selection can be read only
    // there.
    QCOMPARE(form.copiesBox->findChild<QLineEdit *>()->selectedText(), u"12"_s);
    QVERIFY(window.printSelection().isEmpty());

    // In the recipient list it checks every recipient.
    form.recipientList->setFocus();
    QTest::keyClick(form.recipientList, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window.printSelection().size(), 2);
}

void TestDialogKeys::tabAfterTypedCodeFillsTheAddress_data()
{
    QTest::addColumn<QString>("editor");
    QTest::newRow("recipient") << u"recipient"_s;
    QTest::newRow("sender") << u"sender"_s;
    QTest::newRow("slip") << u"slip"_s;
}

void TestDialogKeys::tabAfterTypedCodeFillsTheAddress()
{
    QFETCH(QString, editor);
    prepare(u"miroha_xe2"_s);
    PostalCodeGuide guide(m_env->store().postalDirectory());
    TextListDialog texts(m_env->store());
    std::unique_ptr<QDialog> dialog;
    // These names fit the recipient editor. The sender branch replaces the two code boxes, and the
    // slip branch the city box too.
    QString zip1Name = u"zipcode1"_s, zip2Name = u"zipcode2"_s, cityName = u"city"_s;
    if (editor == u"recipient") {
        auto *recipient = new RecipientDialog(*m_env, &guide, &texts);
        recipient->setHandOver(u"追加"_s, QString());
        dialog.reset(recipient);
    } else if (editor == u"sender") {
        dialog = std::make_unique<SenderDialog>(*m_env, &guide);
        zip1Name = u"y_yubin1"_s;
        zip2Name = u"y_yubin2"_s;
    } else {
        // The context gets the postal directory but neither a guide nor a text list, so the
        // address has to be filled without them.
        SlipEditDialog::Context context;
        context.edition = EditionCode::Miroha;
        context.postalDirectory = m_env->store().postalDirectory();
        dialog = std::make_unique<SlipEditDialog>(context);
        zip1Name = u"x_YUBIN1"_s;
        zip2Name = u"x_YUBIN2"_s;
        cityName = u"x_address1"_s;
    }
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto *zip1 = dialog->findChild<QLineEdit *>(zip1Name);
    auto *zip2 = dialog->findChild<QLineEdit *>(zip2Name);
    auto *city = dialog->findChild<QLineEdit *>(cityName);
    // The names differ between the editors, so a wrong one is stopped here before a null pointer
    // is used.
    QVERIFY(zip1 && zip2 && city);

    // A stored address with a hand-corrected city: tabbing past its code keeps it.
    zip1->setText(u"100"_s);
    zip2->setText(u"0005"_s);
    city->setText(u"手直しした市"_s);
    zip2->setFocus();
    QTest::keyClick(zip2, Qt::Key_Tab);
    QCOMPARE(city->text(), u"手直しした市"_s);

    // A code typed over it fills the address on Tab, as Enter does.
    zip1->setFocus();
    // Selecting the old digits makes the typed ones replace them, 100 becoming 600; otherwise they
    // would be added at the cursor.
    zip1->selectAll();
    QTest::keyClicks(zip1, u"600"_s);
    // The focus is set by hand, so the test does not depend on whether the first box passes it on
    // after its third digit.
    zip2->setFocus();
    zip2->selectAll();
    QTest::keyClicks(zip2, u"8001"_s);
    QTest::keyClick(zip2, Qt::Key_Tab);
    // The typed code is 600-8001. Only a part of the text is asked for, since the box may hold
    // more than the city, and a failure prints what it does hold.
    QVERIFY2(city->text().contains(u"京都市下京区"_s), qPrintable(city->text()));
    // Filling the address must not swallow the key: Tab still has to move the focus on.
    QVERIFY(QApplication::focusWidget() != zip2);
}

// Supplies main() with a QApplication, without which no widget can be made; the moc output is
// included for the Q_OBJECT class above.
QTEST_MAIN(TestDialogKeys)
#include "TestDialogKeys.moc"
