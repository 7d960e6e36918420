// Order files in and carrier files out, without the database: bench_order_files [shipments]
// Builds a Rakuten RMS order file of about `shipments` shipments (default 3,000; the worked
// sample's orders repeated under new order numbers), then times reading it into shipments and
// checking each against edition 30's form (what the import shows before anything is written),
// adding the shipments to an address book of 100,000 recipients (each run on a fresh copy of
// the book; each shipment's name made its own, so every one is a new recipient), and writing
// 10,000 parcels into each carrier's file. Prints the median of five runs of each.
#include "BenchAddressBook.h"
#include "exchange/carriers/CarrierExport.h"
#include "exchange/carriers/CarrierFormat.h"
#include "exchange/orders/OrderFile.h"
#include "exchange/orders/OrderImport.h"
#include "store/DataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 5;
constexpr int kParcels = 10000;
constexpr int kBookSize = 100000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

template <typename Step> double timed(Step step)
{
    QList<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        runs.append(timer.nsecsElapsed() / 1e6);
    }
    return median(runs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int wanted = argc > 1 ? QByteArray(argv[1]).toInt() : 3000;

    QFile sample(QStringLiteral(OMBARO_ORDER_SAMPLES "/rakuten-rms.csv"));
    if (!sample.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "no sample at " << sample.fileName() << Qt::endl;
        return 1;
    }
    const QByteArray bytes = sample.readAll();
    const qsizetype headerEnd = bytes.indexOf("\r\n") + 2;
    const QByteArray header = bytes.left(headerEnd);
    const QByteArray body = bytes.mid(headerEnd);
    const OrderFile::Result one = OrderFile::read({bytes}, {u"rakuten-rms.csv"_s});
    if (!one.ok || one.shipments.isEmpty()) {
        QTextStream(stderr) << "sample unreadable: " << one.message << Qt::endl;
        return 1;
    }
    // Every copy of the sample's rows gets order numbers of its own.
    QByteArray file = header;
    const qsizetype copies = (wanted + one.shipments.size() - 1) / one.shipments.size();
    for (qsizetype copy = 0; copy < copies; ++copy) {
        QByteArray rows = body;
        rows.replace("\"321987-", "\"" + QByteArray::number(100000 + copy) + '-');
        file += rows;
    }
    const qsizetype rows = file.count("\r\n\"");

    OrderFile::Result read;
    const double readMs = timed([&] { read = OrderFile::read({file}, {u"orders.csv"_s}); });
    qsizetype withProblems = 0;
    const double checkMs = timed([&] {
        withProblems = 0;
        for (const Shipment &shipment : read.shipments)
            withProblems += OrderImport::problems(shipment, EditionCode::Dokari).isEmpty() ? 0 : 1;
    });
    out << u"order file: %1 bytes, about %2 rows, %3 shipments (%4 with a problem)"_s.arg(file.size())
               .arg(rows)
               .arg(read.shipments.size())
               .arg(withProblems)
        << Qt::endl;
    out << u"  read %1 ms, checked %2 ms, together %3 ms"_s.arg(readMs, 0, 'f', 1)
               .arg(checkMs, 0, 'f', 1)
               .arg(readMs + checkMs, 0, 'f', 1)
        << Qt::endl;

    QTemporaryDir books;
    const QString bookFolder = books.filePath(u"book"_s);
    QDir().mkpath(bookFolder);
    fillAddressBook(bookFolder, kBookSize);
    QList<Shipment> fresh;
    for (Shipment shipment : std::as_const(read.shipments)) {
        shipment.name += QString::number(fresh.size() + 1);
        if (OrderImport::problems(shipment, EditionCode::Dokari).isEmpty())
            fresh.append(shipment);
    }
    OrderImport::Result added;
    int run = 0;
    QList<double> addRuns;
    for (int i = 0; i < kRuns; ++i) {
        const QString folder = books.filePath(u"run%1"_s.arg(++run));
        QDir().mkpath(folder);
        for (const QString &name : {DataStore::addressFileName(), DataStore::membersFileName()})
            QFile::copy(QDir(bookFolder).filePath(name), QDir(folder).filePath(name));
        const DataStore store(folder);
        QElapsedTimer timer;
        timer.start();
        added = OrderImport::add(fresh, store, EditionCode::Dokari, QString());
        addRuns.append(timer.nsecsElapsed() / 1e6);
        if (!added.message.isEmpty()) {
            QTextStream(stderr) << "add failed: " << added.message << Qt::endl;
            return 1;
        }
    }
    out << u"  added %1 shipments to a book of %2: %3 new, %4 updated, %5 ms"_s.arg(fresh.size())
               .arg(kBookSize)
               .arg(added.newCount)
               .arg(added.updatedCount)
               .arg(median(addRuns), 0, 'f', 1)
        << Qt::endl;

    QList<CarrierParcel> parcels;
    for (qint64 number = 1; parcels.size() < kParcels; ++number) {
        CarrierParcel parcel;
        parcel.shipment = read.shipments.at((number - 1) % read.shipments.size());
        parcel.recordNumber = number;
        parcel.sender = {u"雑貨店こもれび"_s, u"4200031"_s, u"静岡県静岡市葵区呉服町2-1-5"_s,
                         u"こもれびビル1F"_s, u"054-200-1234"_s};
        parcels.append(parcel);
    }
    CarrierSettings settings;
    settings.customerCode = u"054200123401"_s;
    QTemporaryDir dir;
    for (const auto &format : carrierFormats()) {
        const SystemPath target(QDir(dir.path()).filePath(format->id() + u".csv"_s));
        CarrierExport::Result result;
        const double ms = timed([&] { result = CarrierExport::write(*format, parcels, settings, target); });
        out << u"carrier %1: %2 parcels, %3 rows in %4 file(s), %5 refused: %6 ms"_s.arg(format->id())
                   .arg(parcels.size())
                   .arg(result.written.records)
                   .arg(result.files.size())
                   .arg(result.refused.size())
                   .arg(ms, 0, 'f', 1)
            << Qt::endl;
    }
    return 0;
}
