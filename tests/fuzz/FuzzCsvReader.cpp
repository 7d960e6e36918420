// The CSV reader: the bytes are a CSV file as a shop brings it. A file that reads is written
// back fully quoted and reads again to the same table; no record is wider than the table, the
// header is as wide as it; its hand-over lines always hold exactly fourteen fields and no line
// break.
#include "FuzzTarget.h"

#include "exchange/CsvGrid.h"
#include "exchange/CsvHandOver.h"
#include "exchange/CsvReader.h"

#include <cstdlib>

namespace {

QByteArray quoted(const CsvTable &table)
{
    QString text;
    auto record = [&text](const QStringList &values) {
        QStringList cells;
        for (QString value : values)
            cells.append(QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"'));
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    record(table.headerCells);
    for (const QStringList &values : table.records)
        record(values);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

OMBARO_FUZZ_TARGET(csv_reader)
{
    CsvTable table;
    QString error;
    if (!CsvReader::parse(OMBARO_FUZZ_BYTES, QStringLiteral("fuzz.csv"), &table, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (table.columnCount() < 1)
        std::abort();
    for (const QStringList &values : table.records) {
        if (values.isEmpty() || values.size() > table.columnCount())
            std::abort();
    }

    CsvTable again;
    if (!CsvReader::parse(quoted(table), QStringLiteral("again.csv"), &again, &error) ||
        again.headerCells != table.headerCells || again.records != table.records)
        std::abort();

    for (bool header : {true, false}) {
        CsvGrid grid(table, header);
        for (qsizetype column = 0; column < grid.columnCount(); ++column)
            grid.setAssignment(column,
                               CsvHandOver::targetItems().at(column % CsvHandOver::targetItems().size()));
        const QStringList lines = CsvHandOver::lines(grid);
        if (lines.size() != grid.rowCount() - 1)
            std::abort();
        for (const QString &line : lines) {
            if (line.count(QLatin1Char(',')) != CsvHandOver::kItemCount || line.contains(QLatin1Char('\n')) ||
                line.contains(QLatin1Char('\r')))
                std::abort();
        }
    }
    return 0;
}
