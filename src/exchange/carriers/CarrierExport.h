#pragma once

#include "base/SystemPath.h"
#include "exchange/ExportResult.h"
#include "exchange/carriers/CarrierFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

// Writes parcels into a carrier's import file: code page 932, CR LF after every line, the
// header first. A parcel the carrier cannot take (a band without a code, an address too long
// for its columns, a character outside the carrier's code page after the substitutions) is
// left out with its reason; the others are written. Where the carrier limits the rows of a file,
// further files are numbered ("name-2.csv"). Every file goes through OutputFile.
class CarrierExport
{
public:
    struct Refusal
    {
        QString orderNumber;
        qint64 recordNumber = 0;
        QString reason;
    };
    struct Result
    {
        ExportResult written; // records: the rows written
        QList<Refusal> refused;
        QStringList notices; // substitutions made, data the carrier drops
        QList<SystemPath> files;
    };

    // The rows without writing anything, for a look before the file is written.
    static Result check(const CarrierFormat &format, const QList<CarrierParcel> &parcels,
                        const CarrierSettings &settings, QList<QStringList> *rows = nullptr);
    static Result write(const CarrierFormat &format, const QList<CarrierParcel> &parcels,
                        const CarrierSettings &settings, const SystemPath &file);
    // The bytes of one file of rows (header included where the format writes one).
    static QByteArray fileBytes(const CarrierFormat &format, const CarrierSettings &settings,
                                const QList<QStringList> &rows);
    // The name of the n-th file (1: the name itself).
    static SystemPath numberedFile(const SystemPath &file, int n);
    // "order: reason" lines for messages.
    static QStringList refusalLines(const Result &result);
};
