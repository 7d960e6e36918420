/*
 * Tests the slip editor alone, without a main window. context() supplies what the window otherwise
 * would: the edition, a postal directory and two callbacks whose state lives in the test object.
 * The tests follow values from the slip file into the dialog's fields and back to the file and the
 * caller's SlipValues, and check which rows an edition shows, the postcode look-up and the time
 * bands. openSlip() blocks until the dialog closes, so the steps inside it are queued with a zero
 * timer first and their results are checked afterwards.
 */
#include "slip/SlipValues.h"
#include "store/SqliteDatabase.h"
#include "ui/dialogs/SlipEditDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Finds a line edit by object name, hidden ones included. The result is null for an unknown name
// and callers use it unchecked, so renaming a field in the dialog breaks these tests.
QLineEdit *box(QDialog &dialog, const QString &name)
{
    return dialog.findChild<QLineEdit *>(name);
}

// Whether a field's row is shown (the dialog itself is not).
bool rowShown(QWidget *field)
{
    // isVisibleTo() tells whether the field would appear if its window were shown; isVisible()
    // would be false for each field of a dialog that is never shown. The grandparent is checked
    // too, as it is the widget that holds the row.
    return field->parentWidget()->parentWidget()->isVisibleTo(field->window()) &&
           field->isVisibleTo(field->window());
}

} // namespace

class TestSlipEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void openShowsTheFileAndSaveWritesIt();
    void clearEmptiesTheRecipientId();
    void failedSaveKeepsTheDialogOpen();
    void postalLookUps();
    void timeBandOfEdition30();

private:
    SlipEditDialog::Context context(EditionCode edition);

    QTemporaryDir m_dir;
    QString m_zipDb;
    // Read through a callback at look-up time, so a test can change it after the dialog has been
    // built.
    bool m_withPrefecture = true;
    int m_recomposed = 0;
};

// Runs once, before the first test. The directory has a single postcode, 1000005, so any other
// code is one without a match.
void TestSlipEditDialog::initTestCase()
{
    m_zipDb = m_dir.filePath(u"zipcode.db3"_s);
    SqliteDatabase db(m_zipDb);
    db.exec(u"CREATE TABLE ZIPCODE (ZIP_CODE TEXT, AREA TEXT, CITY TEXT, LOCATION TEXT)"_s);
    db.exec(u"INSERT INTO ZIPCODE VALUES ('1000005', '東京都', '千代田区', '丸の内')"_s);
}

// The callbacks capture this object, so a dialog must not outlive it. The tests keep their dialogs
// as locals.
SlipEditDialog::Context TestSlipEditDialog::context(EditionCode edition)
{
    SlipEditDialog::Context c;
    c.edition = edition;
    c.postalDirectory = PostalDirectory(m_zipDb);
    c.withPrefecture = [this] { return m_withPrefecture; };
    c.recompose = [this] { ++m_recomposed; };
    return c;
}

void TestSlipEditDialog::layout_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("shown"); // the rows shown, by their field's name
    QTest::newRow("10") << EditionCode::Senbaru << u"払込取扱票編集"_s << u"z_goods5 z_kingaku"_s;
    QTest::newRow("20") << EditionCode::Miroha << u"送り状編集"_s << u"s_Month timeSelect"_s;
    QTest::newRow("30") << EditionCode::Dokari << u"送り状編集"_s << u"z_kingaku s_Month timeSelect"_s;
    QTest::newRow("40") << EditionCode::Tegiru << u"送り状編集"_s << u"s_Month z_num1 z_value"_s;
    QTest::newRow("50") << EditionCode::Wanoke << u"送り状編集"_s << u"s_Month timeSelect z_num1"_s;
    QTest::newRow("60") << EditionCode::Izumaro << u"送り状編集"_s
                        << u"z_kingaku s_year s_Month z_num1 z_kg z_value"_s; // no form: no band
}

void TestSlipEditDialog::layout()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, shown);
    SlipEditDialog dialog(context(edition));
    // QTEST compares with the data column of that name, which is why the header is not fetched
    // above.
    QTEST(dialog.findChild<QLabel *>(u"headerLabel"_s)->text(), "header");
    const QStringList rows = shown.split(u' ');
    for (const QString &name : {u"z_goods5"_s, u"z_kingaku"_s, u"s_year"_s, u"s_Month"_s, u"timeSelect"_s,
                                u"z_num1"_s, u"z_kg"_s, u"z_value"_s}) {
        QWidget *field = dialog.findChild<QWidget *>(name);
        QVERIFY2(field, qPrintable(name));
        // Checks both directions: a listed row must show and an unlisted one must be hidden. For
        // "10", z_goods5 and z_kingaku must show while s_Month must not.
        QVERIFY2(rowShown(field) == rows.contains(name), qPrintable(name));
    }
}

void TestSlipEditDialog::openShowsTheFileAndSaveWritesIt()
{
    const QString path = m_dir.filePath(u"singledata.txt"_s);
    SlipValues stored;
    stored.reset();
    stored.setValue(SlipSlots::RecipientId, u"12"_s);
    stored.setValue(SlipSlots::RecipientName, u"山田 花子"_s);
    stored.setValue(SlipSlots::RecipientZip, u"1000005"_s);
    stored.setValue(SlipSlots::RecipientTel, u"03-1234-5678"_s);
    stored.setValue(SlipSlots::Weight, u"7"_s);
    QVERIFY(stored.writeFile(path));

    SlipEditDialog dialog(context(EditionCode::Miroha));
    SlipValues values; // what the window holds: replaced by the file
    values.reset();
    values.setValue(SlipSlots::RecipientName, u"別の人"_s);
    // The counter is shared by the tests of this object, so it is reset before it is compared.
    m_recomposed = 0;
    // Checks run after the dialog has closed: a failed check inside would leave it open.
    QStringList shown;
    QWidget *focused = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        for (const QString &name : {u"x_namae"_s, u"x_YUBIN1"_s, u"x_YUBIN2"_s, u"x_tel2"_s})
            shown.append(box(dialog, name)->text());
        focused = dialog.focusWidget();
        box(dialog, u"x_namae"_s)->setText(u"山田 太郎"_s);
        dialog.findChild<QPushButton *>(u"operate_btn"_s)->click();
    });
    QCOMPARE(dialog.openSlip(values, path), int(QDialog::Accepted));
    // Saving asks for one new composition, not one per changed field.
    QCOMPARE(m_recomposed, 1);
    // The stored values are spread over several boxes: 1000005 becomes 100 and 0005, and x_tel2
    // holds the middle part of 03-1234-5678.
    QCOMPARE(shown, QStringList({u"山田 花子"_s, u"100"_s, u"0005"_s, u"1234"_s}));
    QCOMPARE(focused, box(dialog, u"x_namae"_s));
    SlipValues saved;
    QVERIFY(saved.readFile(path));
    QCOMPARE(saved.value(SlipSlots::RecipientName), u"山田 太郎"_s);
    // The parts are joined again on saving, without a hyphen for the postcode and with hyphens for
    // the phone number.
    QCOMPARE(saved.value(SlipSlots::RecipientZip), u"1000005"_s);
    QCOMPARE(saved.value(SlipSlots::RecipientId), u"12"_s);
    QCOMPARE(saved.value(SlipSlots::RecipientTel), u"03-1234-5678"_s);
    // Slots the editor has no field for stay as the file had them.
    QCOMPARE(saved.value(SlipSlots::Weight), u"7"_s);
    // The caller's object ends up equal to the file, so the 別の人 it held before opening is gone.
    QCOMPARE(values.texts(), saved.texts());

    // Cancelling leaves the file alone.
    QTimer::singleShot(0, &dialog, [&] {
        box(dialog, u"x_namae"_s)->setText(u"取り消す"_s);
        dialog.findChild<QPushButton *>(u"IconButton1"_s)->click();
    });
    QCOMPARE(dialog.openSlip(values, path), int(QDialog::Rejected));
    QVERIFY(saved.readFile(path));
    QCOMPARE(saved.value(SlipSlots::RecipientName), u"山田 太郎"_s);
}

// Button1 empties the recipient's name and drops the ID, but keeps the goods line and the weight.
// Without dropping the ID, the new person would be saved under customer 12.
void TestSlipEditDialog::clearEmptiesTheRecipientId()
{
    const QString path = m_dir.filePath(u"clear.txt"_s);
    SlipValues stored;
    stored.reset();
    stored.setValue(SlipSlots::RecipientId, u"12"_s);
    stored.setValue(SlipSlots::RecipientName, u"山田 花子"_s);
    stored.setValue(SlipSlots::Goods5, u"五行目"_s);
    QVERIFY(stored.writeFile(path));
    SlipEditDialog dialog(context(EditionCode::Senbaru));
    SlipValues values;
    QStringList afterClear;
    QTimer::singleShot(0, &dialog, [&] {
        // Edition 10 does not show the weight row, yet the field exists and keeps its text through
        // the clear.
        box(dialog, u"z_kg"_s)->setText(u"3"_s);
        dialog.findChild<QPushButton *>(u"Button1"_s)->click();
        for (const QString &name : {u"x_namae"_s, u"z_goods5"_s, u"z_kg"_s})
            afterClear.append(box(dialog, name)->text());
        box(dialog, u"x_namae"_s)->setText(u"新しい人"_s);
        dialog.findChild<QPushButton *>(u"operate_btn"_s)->click();
    });
    QCOMPARE(dialog.openSlip(values, path), int(QDialog::Accepted));
    QCOMPARE(afterClear, QStringList({QString(), u"五行目"_s, u"3"_s}));
    SlipValues saved;
    QVERIFY(saved.readFile(path));
    QVERIFY(saved.value(SlipSlots::RecipientId).isEmpty());
    QCOMPARE(saved.value(SlipSlots::RecipientName), u"新しい人"_s);
}

void TestSlipEditDialog::failedSaveKeepsTheDialogOpen()
{
    SlipEditDialog dialog(context(EditionCode::Dokari));
    SlipValues values;
    values.reset();
    // The folder is never created, so the file cannot be written.
    const QString path = m_dir.filePath(u"missing-folder/singledata.txt"_s);
    // Both flags start with the opposite of the expected result, so they pass only if the lambda
    // below has run.
    bool stillOpen = false;
    bool saved = true;
    QString kept;
    QTimer::singleShot(0, &dialog, [&] {
        box(dialog, u"x_namae"_s)->setText(u"山田"_s);
        // The message box about the failure is closed as soon as it shows.
        QTimer::singleShot(50, [] {
            // If no message box came up, the active modal window would be the editor itself. The
            // name check keeps it from being closed, which would spoil the check that it stays
            // open.
            if (QWidget *message = QApplication::activeModalWidget();
                message && message->objectName() != u"FDATAEDIT"_s)
                message->close();
        });
        saved = dialog.saveClicked();
        stillOpen = dialog.isVisible();
        kept = box(dialog, u"x_namae"_s)->text();
        // The failed save leaves the dialog running, so it has to be closed here for openSlip() to
        // return.
        dialog.reject();
    });
    QCOMPARE(dialog.openSlip(values, path), int(QDialog::Rejected));
    QVERIFY(!saved);
    QVERIFY(stillOpen);
    QCOMPARE(kept, u"山田"_s);
}

void TestSlipEditDialog::postalLookUps()
{
    SlipEditDialog dialog(context(EditionCode::Miroha));
    // The dialog must be visible for the focus change and the key press further down.
    dialog.show();
    QLineEdit *zip1 = box(dialog, u"x_YUBIN1"_s);
    QLineEdit *zip2 = box(dialog, u"x_YUBIN2"_s);
    QLineEdit *address1 = box(dialog, u"x_address1"_s);
    QLineEdit *address2 = box(dialog, u"x_address2"_s);
    zip1->setText(u"100"_s);
    zip2->setText(u"0005"_s);
    address1->setText(u"手で書いた住所"_s);
    address2->setText(u"丸ビル"_s);
    // Leaving the box with address line 1 filled does not look up.
    dialog.lookUpZip(false);
    QCOMPARE(address1->text(), u"手で書いた住所"_s);
    // Enter does, and goes on to address line 1; address line 2 stays.
    zip2->setFocus();
    QTest::keyClick(zip2, Qt::Key_Return);
    QCOMPARE(address1->text(), u"東京都千代田区丸の内"_s);
    QCOMPARE(address2->text(), u"丸ビル"_s);
    m_withPrefecture = false;
    address1->clear();
    dialog.lookUpZip(false);
    QCOMPARE(address1->text(), u"千代田区丸の内"_s);
    // Put back because the member outlives this test and later ones share it.
    m_withPrefecture = true;
    // A code without a match leaves what was typed.
    zip2->setText(u"9999"_s);
    address1->setText(u"千代田"_s);
    dialog.lookUpZip(true);
    QCOMPARE(address1->text(), u"千代田"_s);
    QCOMPARE(address2->text(), u"丸ビル"_s);
}

void TestSlipEditDialog::timeBandOfEdition30()
{
    SlipEditDialog dialog(context(EditionCode::Dokari));
    auto *band = dialog.findChild<QComboBox *>(u"timeSelect"_s);
    // The bands the form marks, nothing else.
    QCOMPARE(band->count(), 6);
    SlipValues values;
    values.reset();
    values.setValue(SlipSlots::TimeBand, u"19時～21時"_s);
    dialog.loadFields(values);
    QCOMPARE(band->currentText(), u"19時～21時"_s);
    // This text is not among the six bands, so nothing is selected, and storing the fields then
    // empties the slot instead of carrying the old text along.
    values.setValue(SlipSlots::TimeBand, u"印刷しない"_s);
    dialog.loadFields(values);
    QCOMPARE(band->currentIndex(), -1);
    dialog.storeFields(values);
    QVERIFY(values.value(SlipSlots::TimeBand).isEmpty());
}

QTEST_MAIN(TestSlipEditDialog)
#include "TestSlipEditDialog.moc"
