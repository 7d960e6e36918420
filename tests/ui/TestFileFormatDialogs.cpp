/*
 * Checks what the order import, the carrier export and the carrier settings read, refuse and
 * write. The first two dialogs get a context from the test, whose callbacks stand in for the print
 * run, the checked recipients and the question about refused rows, so a test can see what was
 * asked and decide the answer. Results are then compared in the dialog's model and texts, in the
 * address and history databases and in the files written. init() has to run first, because the
 * contexts point at the environment it creates.
 */
#include "app/AppEnvironment.h"
#include "app/OrderShipmentModel.h"
#include "base/SlipSlots.h"
#include "exchange/carriers/CarrierFormat.h"
#include "exchange/carriers/CarrierSettingsFile.h"
#include "store/DataStore.h"
#include "store/HistoryRepository.h"
#include "store/SqliteDatabase.h"
#include "ui/FileFormatCommands.h"
#include "ui/dialogs/CarrierExportDialog.h"
#include "ui/dialogs/CarrierSettingsDialog.h"
#include "ui/dialogs/OrderImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

// The order import and the carriers' dialogs driven through their controls, over a private
// application-data folder of the standard edition (whose form has no cash-on-delivery box and
// no 19～21 band: two of the sample's six orders have a problem there).
class TestFileFormatDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void problemsStandInTheirRows();
    void onlyTickedCleanShipmentsAreAdded();
    void printedOrdersComeAgainOnlyWhenAsked();
    void refusedRowsNeedConsent();
    void settingsKeepTheOtherCarrier();
    void dropsTakeOneOrTwoFiles_data();
    void dropsTakeOneOrTwoFiles();

private:
    // Builds a context that points at the current environment and at this object, so it is good
    // only within the test that asked for it.
    OrderImportDialog::Context orderContext();
    int recipients() const;
    // Aborts the run when no button has that name, so callers can use the result directly.
    QPushButton *button(QWidget *dialog, const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppEnvironment> m_env;
    // Collects across dialogs within one test, so a second run adds to the first.
    QStringList m_printed; // the recipients each fake run printed
};

namespace {

// The macro has to expand to a string literal, which the compiler joins with the file name.
const QString kSample = QStringLiteral(OMBARO_ORDER_SAMPLES "/rakuten-rms.csv");

} // namespace

void TestFileFormatDialogs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
    m_env = std::make_unique<AppEnvironment>(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    AppEnvironment::DatabaseState state;
    QVERIFY2(m_env->prepareFolders(&error) && m_env->prepareDatabases(&state, &error), qPrintable(error));
    // One test object serves all the tests, so ids from the previous one would otherwise be
    // counted again.
    m_printed.clear();
}

OrderImportDialog::Context TestFileFormatDialogs::orderContext()
{
    OrderImportDialog::Context context;
    context.env = m_env.get();
    // A run as the window's records it: one history row per slip, in order, each naming its
    // recipient.
    context.print = [this](const QStringList &ids) {
        for (const QString &id : ids) {
            // A full set of empty slots with only the recipient's id filled in. The order number
            // is not written here, so the link from a history row to its order has to come from
            // the import itself.
            QStringList values(SlipSlots::SlotCount, QString());
            values[SlipSlots::RecipientId] = id;
            // Stops at the first row that cannot be written and reports the run as failed; the ids
            // before it stay recorded.
            if (!m_env->store().history().write(values, m_env->editionCode(), QDate::currentDate()).written)
                return false;
            m_printed.append(id);
        }
        return true;
    };
    return context;
}

int TestFileFormatDialogs::recipients() const
{
    // Counts in the database file and not in a model, so only recipients that were really saved
    // are seen.
    return SqliteDatabase(m_env->store().addressPath()).scalar(u"SELECT count(*) FROM address"_s).toInt();
}

QPushButton *TestFileFormatDialogs::button(QWidget *dialog, const QString &name) const
{
    auto *found = dialog->findChild<QPushButton *>(name);
    if (!found)
        qFatal("no button %s", qPrintable(name));
    return found;
}

// Loads the sample without importing it. Six shipments are expected, two with a problem, and the
// texts must stand in rows 1 and 4 while row 0 stays empty.
void TestFileFormatDialogs::problemsStandInTheirRows()
{
    OrderImportDialog dialog(orderContext());
    QString error;
    QVERIFY2(dialog.load({kSample}, &error), qPrintable(error));
    OrderShipmentModel *model = dialog.model();
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->problemCount(), 2);
    const auto problem = [model](int row) {
        return model->index(row, OrderShipmentModel::Problems).data().toString();
    };
    QCOMPARE(problem(1), u"この伝票には代金引換額の欄がありません"_s);
    QCOMPARE(problem(4), u"この伝票には時間帯「19～21時」がありません"_s);
    QCOMPARE(problem(0), QString());
    // A row with a problem cannot be ticked, by the model or by a click.
    const QModelIndex tick = model->index(1, OrderShipmentModel::Tick);
    QCOMPARE(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!(model->flags(tick) & Qt::ItemIsUserCheckable));
    QVERIFY(!model->setData(tick, Qt::Checked, Qt::CheckStateRole));
    // Eight characters fit seven digits and a separator, as in 100-0005.
    QCOMPARE(model->index(0, OrderShipmentModel::Zip).data().toString().size(), 8);
    // Shipments without a problem are ticked from the start: 6 less the 2 with problems leaves 4.
    QCOMPARE(model->chosen().size(), 4);
}

// Of six shipments two have problems and one is unticked by hand, so 3 are added and 3 left out.
// Summary, left-out list and database must agree on that.
void TestFileFormatDialogs::onlyTickedCleanShipmentsAreAdded()
{
    const int before = recipients();
    OrderImportDialog dialog(orderContext());
    QString error;
    QVERIFY2(dialog.load({kSample}, &error), qPrintable(error));
    OrderShipmentModel *model = dialog.model();
    // Copied before the import, to look for this name afterwards in the left-out text and the
    // database.
    const QString unticked = model->rows().at(0).shipment.name;
    QVERIFY(model->setData(model->index(0, OrderShipmentModel::Tick), Qt::Unchecked, Qt::CheckStateRole));
    button(&dialog, u"OrderImportButton"_s)->click();
    QCOMPARE(dialog.summary(),
             u"楽天 RMS 受注データ: 出荷 6 件のうち、住所録に追加 3 件・更新 0 件、印刷 0 件、除外 3 件。"_s);
    const QString leftOut = dialog.findChild<QPlainTextEdit *>(u"OrderLeftOutText"_s)->toPlainText();
    // Two line breaks separate three lines, one for each shipment left out.
    QCOMPARE(leftOut.count(u'\n'), 2);
    QVERIFY2(leftOut.contains(unticked + u": チェックを外しました"_s), qPrintable(leftOut));
    QVERIFY2(leftOut.contains(u"代金引換額の欄がありません"_s), qPrintable(leftOut));
    QCOMPARE(recipients(), before + 3);
    // The file is done: the same shipments are not offered again.
    QVERIFY(!button(&dialog, u"OrderImportButton"_s)->isEnabled());
    dialog.findChild<QCheckBox *>(u"OrderPrintCheck"_s)->click();
    QVERIFY(!button(&dialog, u"OrderImportButton"_s)->isEnabled());
    QCOMPARE(SqliteDatabase(m_env->store().addressPath())
                 .scalar(u"SELECT count(*) FROM address WHERE NAMAE1 = ?"_s, {unticked})
                 .toInt(),
             0);
    // Printing was not asked for, so the print callback must not have recorded a recipient.
    QVERIFY(m_printed.isEmpty());
}

// Imports the same file twice with printing. The second time the orders are recognised by their
// printed pages, and the user has to ask for them explicitly.
void TestFileFormatDialogs::printedOrdersComeAgainOnlyWhenAsked()
{
    {
        OrderImportDialog dialog(orderContext());
        QString error;
        QVERIFY2(dialog.load({kSample}, &error), qPrintable(error));
        dialog.findChild<QCheckBox *>(u"OrderPrintCheck"_s)->click();
        button(&dialog, u"OrderImportButton"_s)->click();
        QCOMPARE(
            dialog.summary(),
            u"楽天 RMS 受注データ: 出荷 6 件のうち、住所録に追加 4 件・更新 0 件、印刷 4 件、除外 2 件。"_s);
        QCOMPARE(m_printed.size(), 4);
    }
    // Taken after the first import, so it already includes the four recipients added there.
    const int before = recipients();
    OrderImportDialog dialog(orderContext());
    QString error;
    QVERIFY2(dialog.load({kSample}, &error), qPrintable(error));
    // The four printed orders are known: nothing is chosen, the button stays off.
    QCOMPARE(dialog.model()->index(0, OrderShipmentModel::Problems).data().toString(), u"印刷済みです"_s);
    QVERIFY(dialog.model()->chosen().isEmpty());
    QVERIFY(!button(&dialog, u"OrderImportButton"_s)->isEnabled());
    // This box makes the printed orders eligible again. The print box needs its own click, since
    // this is a new dialog.
    dialog.findChild<QCheckBox *>(u"OrderAgainCheck"_s)->click();
    dialog.findChild<QCheckBox *>(u"OrderPrintCheck"_s)->click();
    QVERIFY(button(&dialog, u"OrderImportButton"_s)->isEnabled());
    button(&dialog, u"OrderImportButton"_s)->click();
    // The four recipients are already in the address book, so they count as updated and not as
    // added; the two with problems are left out as before.
    QCOMPARE(dialog.summary(),
             u"楽天 RMS 受注データ: 出荷 6 件のうち、住所録に追加 0 件・更新 4 件、印刷 4 件、除外 2 件。"_s);
    QCOMPARE(recipients(), before);
    // Four from the first import and four from this one.
    QCOMPARE(m_printed.size(), 8);
    // Each printed page carries its order: two pages for each of the four orders.
    const QString order = dialog.model()->rows().at(0).shipment.orderNumber;
    QCOMPARE(m_env->store().history().idsOfOrder(m_env->editionCode(), order).size(), 2);
}

// Exports the same two recipients twice, first refusing and then giving consent, to show that a
// file appears only after a yes.
void TestFileFormatDialogs::refusedRowsNeedConsent()
{
    // Two checked recipients; one name is longer than B2's 32 bytes.
    SqliteDatabase db(m_env->store().addressPath());
    // Twenty full-width characters, at two bytes each 40, are over the limit; the four of the
    // other name take 8.
    const QString tooLong = u"東西南北株式会社物流センター第二倉庫御中"_s;
    for (const QString &name : {u"山田太郎"_s, tooLong})
        db.exec(u"INSERT INTO address (NAMAE1, zipcode, tel) VALUES (?, '1000001', '0312345678')"_s, {name});
    // Only the two rows just inserted are in the table, so the smallest and the largest id are
    // exactly these.
    const QStringList ids = {db.scalar(u"SELECT min(ID) FROM address"_s),
                             db.scalar(u"SELECT max(ID) FROM address"_s)};
    CarrierExportDialog::Context context;
    context.env = m_env.get();
    context.checkedRecipientIds = [ids] { return ids; };
    QStringList asked;
    // The callback captures this by reference, so changing it later alters the answer for the same
    // dialog.
    bool agree = false;
    // Stands in for the question to the user. It keeps the refused rows for the checks below and
    // agrees only if exactly one row can be written.
    context.confirmRefusals = [&](const QStringList &refused, qsizetype writable) {
        asked = refused;
        return agree && writable == 1;
    };
    CarrierExportDialog dialog(context);
    dialog.setCarrier(u"b2"_s);
    dialog.setSource(CarrierExportDialog::Source::CheckedRecipients);
    const QString file = m_dir->filePath(u"b2.csv"_s);
    dialog.setFile(file);

    dialog.exportNow();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(u"お届け先名が長すぎます"_s), qPrintable(asked.first()));
    QCOMPARE(dialog.refusedText(), asked.first());
    QCOMPARE(dialog.resultText(), u"書き出しませんでした。"_s);
    // Without consent not even an empty file may be left behind.
    QVERIFY(!QFile::exists(file));

    agree = true;
    dialog.exportNow();
    QVERIFY2(dialog.resultText().endsWith(u"の送り状 1 件を出力しました。"_s),
             qPrintable(dialog.resultText()));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The refused recipient must not appear as a row of its own.
    QCOMPARE(written.readAll().count("\r\n"), 2); // the header and the one row
}

// Both carriers share one settings file, so saving one carrier's dialog has to carry the other's
// values through unchanged.
void TestFileFormatDialogs::settingsKeepTheOtherCarrier()
{
    CarrierSettings stored;
    stored.sagawaCustomerCode = u"123456789012"_s;
    QString error;
    QVERIFY(CarrierSettingsFile::write(m_env->confFolder(), stored, &error));
    CarrierSettingsDialog dialog(u"b2"_s, m_env->confFolder());
    dialog.findChild<QLineEdit *>(u"CarrierCustomerCode"_s)->setText(u"0123456789"_s);
    auto *kind = dialog.findChild<QComboBox *>(u"CarrierPrepaidKind"_s);
    // Chosen by the stored value and not by the visible caption, since the value is what is read
    // back below.
    kind->setCurrentIndex(kind->findData(u"8"_s));
    QVERIFY2(dialog.save(), qPrintable(dialog.message()));
    CarrierSettings read;
    QVERIFY(CarrierSettingsFile::read(m_env->confFolder(), &read, &error));
    QCOMPARE(read.customerCode, u"0123456789"_s);
    QCOMPARE(read.prepaidKind, u"8"_s);
    QCOMPARE(read.sagawaCustomerCode, u"123456789012"_s);

    // A file it cannot read is never overwritten from the dialog.
    QFile broken(m_env->confFolder() + u"/"_s + CarrierSettingsFile::fileName());
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("b2.coolKind=9\r\nehiden3.customerCode=42\r\n");
    // Closing flushes the text to disk before the next dialog reads it.
    broken.close();
    CarrierSettingsDialog refused(u"b2"_s, m_env->confFolder());
    QVERIFY(!button(&refused, u"CarrierSettingsSave"_s)->isEnabled());
    QVERIFY2(refused.message().contains(CarrierSettingsFile::fileName()), qPrintable(refused.message()));
    // Called directly, past the disabled button: the method itself must refuse as well.
    QVERIFY(!refused.save());
}

// A drop is taken whole or not at all: three files give 0 and not the first two. A folder and a
// web address also give 0, because neither is a local file.
void TestFileFormatDialogs::dropsTakeOneOrTwoFiles_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<int>("taken");
    const QString order = kSample;
    const QString items = QStringLiteral(OMBARO_ORDER_SAMPLES "/yahoo-item.csv");
    QTest::newRow("one file") << QStringList{order} << 1;
    QTest::newRow("order and item file") << QStringList{order, items} << 2;
    QTest::newRow("three files") << QStringList{order, items, order} << 0;
    QTest::newRow("a folder") << QStringList{QStringLiteral(OMBARO_ORDER_SAMPLES)} << 0;
    QTest::newRow("a web address") << QStringList{u"https://example.com/orders.csv"_s} << 0;
}

void TestFileFormatDialogs::dropsTakeOneOrTwoFiles()
{
    QFETCH(QStringList, dropped);
    QFETCH(int, taken);
    // Local names become file URLs and the https name stays a web URL, as a file manager and a
    // browser would hand them over.
    QList<QUrl> urls;
    for (const QString &name : std::as_const(dropped))
        urls.append(name.startsWith(u"https:"_s) ? QUrl(name) : QUrl::fromLocalFile(name));
    QMimeData data;
    data.setUrls(urls);
    const QStringList files = FileFormatCommands::orderFiles(&data);
    QCOMPARE(files.size(), taken);
    // Compares names and order, so an order file and its item file must come back as they were
    // dropped.
    if (taken > 0)
        QCOMPARE(files, dropped);
}

QTEST_MAIN(TestFileFormatDialogs)
#include "TestFileFormatDialogs.moc"
