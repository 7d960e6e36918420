/*
 * Turns parcels into the rows of a carrier's file and puts them on disk, split over several files
 * where the format limits the rows. check does the work on each parcel: it substitutes characters,
 * lets the format build the fields, tests that they can be encoded, and either refuses the parcel
 * or appends its row. write runs check, cuts the rows into blocks, turns each block into bytes
 * with fileBytes and commits the files at the end. Refusals do not stop the run; they travel in
 * the result beside the notices.
 */
#include "exchange/carriers/CarrierExport.h"

#include "base/OutputFile.h"
#include "exchange/carriers/CarrierText.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// The parcel's texts with the substitutions the carriers need.
CarrierParcel substituted(const CarrierParcel &parcel, QStringList *notices)
{
    // The caller's parcel stays as it was; check still takes the names for its messages from that
    // original.
    CarrierParcel p = parcel;
    Shipment &s = p.shipment;
    // The texts are replaced before the format builds its row, because a replacement can change a
    // text's length and with it the split into columns.
    for (QString *text : {&s.name, &s.company, &s.prefecture, &s.city, &s.street, &s.building, &p.sender.name,
                          &p.sender.address, &p.sender.building}) {
        *text = CarrierText::substitute(*text, notices);
    }
    for (GoodsLine &goods : s.goods)
        goods.name = CarrierText::substitute(goods.name, notices);
    return p;
}

} // namespace

CarrierExport::Result CarrierExport::check(const CarrierFormat &format, const QList<CarrierParcel> &parcels,
                                           const CarrierSettings &given, QList<QStringList> *rows)
{
    CarrierSettings settings = given;
    // write has already filled the date in when it calls, so this default serves callers that use
    // check alone.
    if (!settings.shipDate.isValid())
        settings.shipDate = QDate::currentDate();
    Result result;
    for (const CarrierParcel &parcel : parcels) {
        QStringList substitutions;
        const CarrierParcel p = substituted(parcel, &substitutions);
        QStringList fields;
        QString reason;
        QStringList notices;
        bool ok = format.row(p, settings, &fields, &reason, &notices);
        if (ok) {
            // The finished fields are tested, not the parcel, so text the format adds itself is
            // covered too. The first bad character ends the search and becomes the reason.
            for (const QString &field : std::as_const(fields)) {
                const QString bad = CarrierText::unprintable(field);
                if (!bad.isEmpty()) {
                    reason = u"文字「%1」は送り状データに使えません"_s.arg(bad);
                    ok = false;
                    break;
                }
            }
        }
        if (!ok) {
            result.refused.append({parcel.shipment.orderNumber, parcel.recordNumber, reason});
            continue;
        }
        const QString who =
            parcel.shipment.orderNumber.isEmpty() ? parcel.shipment.name : parcel.shipment.orderNumber;
        // Notices are added only once the parcel is accepted; a refused parcel leaves its reason
        // alone.
        for (const QString &substitution : std::as_const(substitutions))
            result.notices.append(u"%1: 文字を置き換えました %2"_s.arg(who, substitution));
        for (const QString &notice : std::as_const(notices))
            result.notices.append(u"%1: %2"_s.arg(who, notice));
        // Line breaks and TABs never reach a row.
        for (QString &field : fields)
            field = CarrierText::substitute(field, nullptr);
        if (rows)
            rows->append(fields);
        // Counted even when rows is null, so a preview reports the same number as the export.
        ++result.written.records;
    }
    result.written.ok = true;
    return result;
}

QByteArray CarrierExport::fileBytes(const CarrierFormat &format, const CarrierSettings &settings,
                                    const QList<QStringList> &rows)
{
    QByteArray bytes;
    if (format.writesHeader(settings))
        bytes += CarrierText::encode(CarrierText::csvLine(format.header())) + "\r\n";
    for (const QStringList &row : rows)
        bytes += CarrierText::encode(CarrierText::csvLine(row)) + "\r\n";
    return bytes;
}

SystemPath CarrierExport::numberedFile(const SystemPath &file, int n)
{
    // With n = 2, "out/name.csv" becomes "out/name-2.csv".
    if (n <= 1)
        return file;
    const QByteArray &bytes = file.bytes();
    const qsizetype slash = bytes.lastIndexOf('/');
    const qsizetype dot = bytes.lastIndexOf('.');
    const QByteArray suffix = '-' + QByteArray::number(n);
    // The dot must lie beyond the first character of the file name. In "a.b/name" it belongs to
    // the folder and in "out/.csv" it opens the name; both get the suffix at the very end.
    if (dot > slash + 1)
        return SystemPath::fromBytes(bytes.left(dot) + suffix + bytes.mid(dot));
    return SystemPath::fromBytes(bytes + suffix);
}

CarrierExport::Result CarrierExport::write(const CarrierFormat &format, const QList<CarrierParcel> &parcels,
                                           const CarrierSettings &given, const SystemPath &file)
{
    // The date is fixed once here, so the rows and the header test see the same day even if
    // midnight passes in between.
    CarrierSettings settings = given;
    if (!settings.shipDate.isValid())
        settings.shipDate = QDate::currentDate();
    QList<QStringList> rows;
    Result result = check(format, parcels, settings, &rows);
    // check reports success for its own part; here ok has to wait until the last file is
    // committed.
    result.written.ok = false;
    if (rows.isEmpty()) {
        result.written.message = u"書き出せる送り状がありません。"_s;
        return result;
    }
    // Without a limit all rows form one block. rows is not empty at this point, so the step of the
    // loop below is at least 1.
    const qsizetype perFile = format.rowsPerFile() > 0 ? format.rowsPerFile() : rows.size();
    // Every file is written completely before any is put in place, so a failure leaves none.
    std::vector<std::unique_ptr<OutputFile>> outputs;
    // 100 rows at 40 per file start at 0, 40 and 80 and give files of 40, 40 and 20; mid shortens
    // the last block by itself.
    for (qsizetype start = 0, n = 1; start < rows.size(); start += perFile, ++n) {
        const SystemPath target = numberedFile(file, int(n));
        auto output = std::make_unique<OutputFile>(target);
        const QByteArray bytes = fileBytes(format, settings, rows.mid(start, perFile));
        if (!output->open(QIODevice::WriteOnly) || output->write(bytes) != bytes.size() || !output->sync()) {
            result.written.message =
                u"「%1」に書き出せません: %2"_s.arg(target.shown(), output->errorString());
            return result;
        }
        result.files.append(target);
        outputs.push_back(std::move(output));
    }
    for (auto &output : outputs) {
        if (!output->commit()) {
            result.written.message =
                u"「%1」に書き出せません: %2"_s.arg(output->path().shown(), output->errorString());
            return result;
        }
    }
    result.written.ok = true;
    return result;
}

QStringList CarrierExport::refusalLines(const Result &result)
{
    QStringList lines;
    for (const Refusal &refusal : result.refused) {
        // The order number names the parcel best; a history number of 0 means none, which leaves
        // the placeholder.
        const QString who = !refusal.orderNumber.isEmpty() ? refusal.orderNumber
                            : refusal.recordNumber > 0     ? u"履歴 %1"_s.arg(refusal.recordNumber)
                                                           : u"(番号なし)"_s;
        lines.append(u"%1: %2"_s.arg(who, refusal.reason));
    }
    return lines;
}
