/*
 * Reads one order file, or an order file with its item file, into shipments without being told the
 * format. readFiles() loads the bytes and passes them to read(), which parses each file, finds the
 * format whose signature matches a header, checks required columns and lets that format build the
 * shipments. Each step that fails ends the run with a message for the user; ok is set only at the
 * very end.
 */
#include "exchange/orders/OrderFile.h"

#include "base/SettingsFileReader.h"
#include "exchange/CsvReader.h"
#include "exchange/orders/OrderFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

struct ParsedFile
{
    QString name;
    QStringList header;
    QList<QStringList> rows;
    bool tabs = false;
};

// An empty name list counts as no match. Without that, a format that has no item file signature
// would claim any file.
bool hasAll(const QStringList &header, const QStringList &names)
{
    for (const QString &name : names) {
        if (!header.contains(name))
            return false;
    }
    return !names.isEmpty();
}

// The opposite case to hasAll(): an empty list finds nothing, so a format that names no excluding
// columns is not excluded.
bool hasAny(const QStringList &header, const QStringList &names)
{
    for (const QString &name : names) {
        if (header.contains(name))
            return true;
    }
    return false;
}

// Used for header cells only, so that padded column names still match; data cells keep their
// spaces.
QStringList trimmed(const QStringList &cells)
{
    QStringList names;
    names.reserve(cells.size());
    for (const QString &cell : cells)
        names.append(cell.trimmed());
    return names;
}

// A TAB-separated report: no quoting, '"' is data.
void splitTabs(const QString &text, ParsedFile *file)
{
    // Works on a copy because replace() changes the string in place. All three line endings end up
    // as a line feed: "a\r\nb\rc" splits into a, b and c.
    const QStringList lines = QString(text).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        // The first line that is not empty becomes the header; the ones after it are data.
        if (file->header.isEmpty())
            file->header = trimmed(line.split(u'\t'));
        else
            file->rows.append(line.split(u'\t'));
    }
}

// Decodes the bytes, picks a separator from the first line and fills file. On false, error holds
// the message to show.
bool parse(const QByteArray &bytes, const QString &name, ParsedFile *file, QString *error)
{
    file->name = name;
    QString text;
    if (!CsvReader::decode(bytes, &text) || text.contains(QChar(0))) {
        *error =
            u"「%1」は注文ファイルとして読めません(文字データではないか、UTF-8 でも Shift_JIS でもありません)。"_s
                .arg(name);
        return false;
    }
    // A byte order mark left in place would become part of the first column name and keep it from
    // matching.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const qsizetype lineEnd = text.indexOf(QRegularExpression(u"[\r\n]"_s));
    const QString firstLine = text.left(lineEnd < 0 ? text.size() : lineEnd);
    // A comma in the first line decides for CSV even if a TAB is there too. The CSV branch goes
    // back to the original bytes, not the decoded text.
    if (firstLine.contains(u'\t') && !firstLine.contains(u',')) {
        file->tabs = true;
        splitTabs(text, file);
    } else {
        CsvTable table;
        if (!CsvReader::parse(bytes, name, &table, error))
            return false;
        file->header = trimmed(table.headerCells);
        file->rows = std::move(table.records);
    }
    if (file->header.isEmpty()) {
        *error = u"注文ファイル「%1」は空です。"_s.arg(name);
        return false;
    }
    return true;
}

// Returns an empty string when nothing is missing, so the result can serve directly as the message
// and as the test. Otherwise it lists the absent columns together.
QString missingColumns(const ParsedFile &file, const OrderFormat &format, const QStringList &required)
{
    QStringList absent;
    for (const QString &column : required) {
        if (!file.header.contains(column))
            absent.append(column);
    }
    if (absent.isEmpty())
        return QString();
    return u"「%1」は%2ですが、必要な列がありません: %3"_s.arg(file.name, format.caption(),
                                                               absent.join(u"、"_s));
}

} // namespace

QString OrderFile::knownFormats()
{
    QStringList captions;
    for (const auto &format : orderFormats())
        captions.append(format->itemFileSignature().isEmpty()
                            ? format->caption()
                            : format->caption() + u"(注文ファイルと商品ファイル)"_s);
    return captions.join(u"、"_s);
}

OrderFile::Result OrderFile::read(const QList<QByteArray> &contents, const QStringList &names)
{
    Result result;
    QList<ParsedFile> files;
    // names runs parallel to contents; value() gives an empty name where the list is shorter.
    for (qsizetype i = 0; i < contents.size(); ++i) {
        ParsedFile file;
        if (!parse(contents.at(i), names.value(i), &file, &result.message))
            return result;
        files.append(std::move(file));
    }
    // The order file is the one whose header a format's signature matches; the other, if any,
    // must be that format's item file.
    const OrderFormat *format = nullptr;
    qsizetype orderFile = -1;
    // The outer loop stops once a format is set, so the first matching file and, for it, the first
    // matching candidate win. The order of orderFormats() matters if two could match.
    for (qsizetype i = 0; i < files.size() && !format; ++i) {
        for (const auto &candidate : orderFormats()) {
            if (hasAll(files.at(i).header, candidate->signature()) &&
                !hasAny(files.at(i).header, candidate->excludedBy()) &&
                files.at(i).tabs == candidate->tabSeparated()) {
                format = candidate.get();
                orderFile = i;
                break;
            }
        }
    }
    // Before giving up, tests whether a file is some format's item file, since asking for the
    // missing order file helps more than a list of formats.
    if (!format) {
        for (const ParsedFile &file : files) {
            for (const auto &candidate : orderFormats()) {
                if (hasAll(file.header, candidate->itemFileSignature())) {
                    result.message =
                        u"「%1」は%2の商品ファイルです。注文ファイルも一緒に指定してください。"_s.arg(
                            file.name, candidate->caption());
                    return result;
                }
            }
        }
        result.message = u"「%1」は読める形式の注文ファイルではありません。読める形式: %2"_s.arg(
            files.value(0).name, knownFormats());
        return result;
    }
    const ParsedFile &orders = files.at(orderFile);
    result.message = missingColumns(orders, *format, format->requiredColumns());
    if (!result.message.isEmpty())
        return result;
    // Stays null when a single file was given; the format's read() then receives no item table.
    std::unique_ptr<OrderTable> items;
    if (files.size() > 1) {
        // With two files this is the other one: index 0 gives 1, index 1 gives 0.
        const ParsedFile &other = files.at(1 - orderFile);
        if (format->itemFileSignature().isEmpty() || !hasAll(other.header, format->itemFileSignature())) {
            result.message = u"「%1」は「%2」(%3)と一緒に読むファイルではありません。"_s.arg(
                other.name, orders.name, format->caption());
            return result;
        }
        result.message = missingColumns(other, *format, format->itemFileRequiredColumns());
        if (!result.message.isEmpty())
            return result;
        items = std::make_unique<OrderTable>(other.header, other.rows);
    }
    const OrderTable table(orders.header, orders.rows);
    if (!format->read(table, items.get(), &result.shipments, &result.message)) {
        // A format may have appended shipments before it failed; clearing them keeps a failed
        // result from carrying part of the orders.
        result.shipments.clear();
        return result;
    }
    result.format = format;
    result.ok = true;
    return result;
}

OrderFile::Result OrderFile::readFiles(const QStringList &paths)
{
    QList<QByteArray> contents;
    QStringList names;
    for (const QString &path : paths) {
        QByteArray bytes;
        QString problem;
        // Messages about the content use the bare file name; only the one for a missing file shows
        // the full path.
        const QString name = QDir::toNativeSeparators(QFileInfo(path).fileName());
        const SettingsFileReader::Result read =
            SettingsFileReader::read(path, SettingsFileReader::kCsvCap, &bytes, &problem);
        // One unreadable file ends the whole import, and nothing is parsed until all paths have
        // been loaded.
        if (read != SettingsFileReader::Result::Read) {
            Result result;
            result.message = read == SettingsFileReader::Result::Missing
                                 ? u"注文ファイル「%1」がありません。"_s.arg(QDir::toNativeSeparators(path))
                                 : problem;
            return result;
        }
        contents.append(bytes);
        names.append(name);
    }
    return read(contents, names);
}
