/*
 * Turns the bytes of a CSV export into pairs of management and slip number, judging each row on
 * its own. readFile fetches the bytes under a size cap and hands them to read, which parses them,
 * decides whether the first line is a header, and sorts the rows into slips and problems.
 * slipNumber serves both the header test and the row check, so the two cannot disagree on what a
 * slip number is. A result with ok set may still hold problems, or problems alone.
 */
#include "exchange/carriers/B2IssuedData.h"

#include "base/SettingsFileReader.h"
#include "exchange/CsvReader.h"
#include "exchange/CsvTable.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kManagementColumn = 0;
constexpr qsizetype kSlipColumn = 3;
constexpr qsizetype kSlipDigits = 12;
// A management number is at most fifty half-width characters in B2's layout.
constexpr qsizetype kManagementLength = 50;

} // namespace

QString B2IssuedData::slipNumber(const QString &cell)
{
    // The length is tested after the hyphens are gone: "1234-5678-9012" has fourteen characters
    // and leaves twelve.
    QString digits = cell.trimmed();
    digits.remove(u'-');
    if (digits.size() != kSlipDigits)
        return QString();
    // The range test admits ASCII digits only; QChar::isDigit would let full-width digits through.
    for (const QChar c : std::as_const(digits)) {
        if (c < u'0' || c > u'9')
            return QString();
    }
    return digits;
}

B2IssuedData::Result B2IssuedData::read(const QByteArray &bytes, const QString &name)
{
    Result result;
    CsvTable table;
    if (!CsvReader::parse(bytes, name, &table, &result.message))
        return result;
    QList<QStringList> rows;
    qsizetype firstLine = 2;
    // Without a header the first line is already a slip.
    if (!slipNumber(table.headerCells.value(kSlipColumn)).isEmpty()) {
        rows.append(table.headerCells);
        firstLine = 1;
    }
    rows.append(table.records);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const qsizetype line = firstLine + i;
        const QString management = row.value(kManagementColumn).trimmed();
        const QString cell = row.value(kSlipColumn).trimmed();
        const QString number = slipNumber(cell);
        // The chain ends at the first match, so a row yields either one slip or one problem.
        if (management.isEmpty()) {
            result.problems.append(u"%1 行目: お客様管理番号がありません"_s.arg(line));
        } else if (management.size() > kManagementLength) {
            result.problems.append(u"%1 行目: お客様管理番号が長すぎます"_s.arg(line));
        } else if (number.isEmpty()) {
            result.problems.append(
                cell.isEmpty()
                    ? u"%1 行目: 伝票番号がありません"_s.arg(line)
                    : u"%1 行目: 伝票番号「%2」は12桁の数字ではありません"_s.arg(line).arg(cell.left(20)));
        } else {
            result.slips.append({management, number, line});
        }
    }
    if (result.slips.isEmpty() && result.problems.isEmpty()) {
        result.message = u"「%1」に伝票番号がありません。"_s.arg(name);
        return result;
    }
    result.ok = true;
    return result;
}

B2IssuedData::Result B2IssuedData::readFile(const QString &path)
{
    QByteArray bytes;
    QString problem;
    const SettingsFileReader::Result read =
        SettingsFileReader::read(path, SettingsFileReader::kCsvCap, &bytes, &problem);
    if (read != SettingsFileReader::Result::Read) {
        Result result;
        result.message =
            read == SettingsFileReader::Result::Missing
                ? u"発行済データのファイル「%1」がありません。"_s.arg(QDir::toNativeSeparators(path))
                : problem;
        return result;
    }
    return B2IssuedData::read(bytes, QDir::toNativeSeparators(QFileInfo(path).fileName()));
}
