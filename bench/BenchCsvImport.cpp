// The CSV import at shop scale: bench_csv_import [csv rows ...] (default 10000 100000)
// Fills an address book of 100,000 recipients, then for each size writes a code page 932 CSV
// file and times what --import does with it: read the CSV, build the grid and the hand-over
// lines, write csvImport.tmp, and import it (both passes, one transaction) with the answer No.
// Then times the import tool showing a 100,000-row file (read, model, column widths, first
// paint). Prints each time and the process's peak memory after it.
#include "CsvGridModel.h"
#include "CsvImportWindow.h"
#include "PeakMemory.h"
#include "base/CodePage932File.h"
#include "exchange/CsvGrid.h"
#include "exchange/CsvHandOver.h"
#include "exchange/CsvReader.h"
#include "exchange/RecipientImport.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QStringList kPrefectures = {u"東京都"_s, u"大阪府"_s, u"北海道"_s, u"福岡県"_s, u"愛知県"_s};

// A customer list as a spreadsheet exports it: a header line, quoted notes with commas.
QString writeCsv(const QString &path, int rows, int firstNumber)
{
    QString text = u"氏名,敬称,郵便番号,住所,番地,建物,電話番号,メモ,金額,商品\r\n"_s;
    text.reserve(rows * 120);
    for (int i = 0; i < rows; ++i) {
        const int n = firstNumber + i;
        text +=
            u"顧客%1 様%2,御中,〒%3-%4,%5中央区,%6-%7-%8,%9,03-%10-%11,\"メモ, %12\",%13,りんご %14kg\r\n"_s
                .arg(n)
                .arg(n % 97)
                .arg(100 + n % 900)
                .arg(n % 10000, 4, 10, QLatin1Char('0'))
                .arg(kPrefectures.at(n % kPrefectures.size()))
                .arg(n % 9 + 1)
                .arg(n % 20 + 1)
                .arg(n % 30 + 1)
                .arg(n % 3 ? QString() : u"サンプルマンション%1号"_s.arg(n % 500))
                .arg(n % 10000, 4, 10, QLatin1Char('0'))
                .arg(n % 7000 + 1000)
                .arg(n)
                .arg(n % 50 * 100)
                .arg(n % 10 + 1);
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(CodePage932File::encode(text));
    return path;
}

const QStringList kMap = {
    u"名前1"_s,    u"名前2"_s, u"郵便番号"_s, u"都道府県"_s, u"番地"_s, u"ビル・マンション"_s,
    u"電話番号"_s, u"備考"_s,  u"金額"_s,     u"品名1"_s};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> sizes;
    for (const QString &argument : app.arguments().mid(1))
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    QTemporaryDir dir;
    const QString address = dir.filePath(u"addressXe2.db3"_s);
    const QString members = dir.filePath(u"membersXe2.db3"_s);
    CreateAddressTables(address);
    CreateMemberTables(members);
    {
        SqliteDatabase db(address);
        db.exec(u"BEGIN"_s);
        SqliteStatement insert(
            db, u"INSERT INTO address(NAMAE1, namae2, zipcode, area, city) VALUES(?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < 100000; ++i) {
            insert.reset();
            insert.bindAll({u"既存%1"_s.arg(i), u"様"_s, u"1000001"_s, u"東京都"_s, u"千代田区"_s});
            insert.step();
        }
        db.exec(u"COMMIT"_s);
    }
    out << "address book: 100000 recipients" << Qt::endl;

    int firstNumber = 0;
    for (const int rows : sizes) {
        const QString csv = writeCsv(dir.filePath(u"in%1.csv"_s.arg(rows)), rows, firstNumber);
        firstNumber += rows;
        QElapsedTimer timer;
        timer.start();
        qint64 read = 0;
        {
            // Scoped as --import does it: the table and its lines are gone before the import.
            CsvTable table;
            QString error;
            if (!CsvReader::readFile(csv, &table, &error)) {
                out << error << Qt::endl;
                return 1;
            }
            read = timer.elapsed();
            CsvGrid grid(std::move(table), true);
            grid.applyRememberedAssignment(kMap);
            if (!CsvHandOver::writeImportFile(dir.path(), CsvHandOver::lines(grid), &error)) {
                out << error << Qt::endl;
                return 1;
            }
        }
        const qint64 handedOver = timer.elapsed();
        RecipientImport::Options options;
        options.editionCode = EditionCode::Dokari;
        options.companyId = u"1"_s;
        const RecipientImport::Result result = RecipientImport::importFile(
            QDir(dir.path()).filePath(CsvHandOver::importFileName()), DataStore(address, members), options);
        const qint64 total = timer.elapsed();
        out << rows << " rows: " << total << " ms (read " << read << ", hand-over " << handedOver - read
            << ", import " << total - handedOver << "), " << result.imported << " imported, peak "
            << peakMemory() << Qt::endl;
    }

    // The tool showing a 100,000-row file.
    const QString big = writeCsv(dir.filePath(u"show.csv"_s), 100000, 0);
    QDir().mkpath(dir.filePath(u"conf"_s));
    CsvImportWindow window({dir.filePath(u"conf"_s), 20}, QCoreApplication::applicationDirPath());
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QString error;
    window.loadFile(big, true, &error);
    window.gridView()->viewport()->repaint();
    QApplication::processEvents();
    out << "tool shows 100000 rows: " << timer.elapsed() << " ms, peak " << peakMemory() << Qt::endl;
    return 0;
}
