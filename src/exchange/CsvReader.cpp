#include "exchange/CsvReader.h"

#include "base/SettingsFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

const QString kCannotOpen = u"CSVファイル「%1」を開けません。%2"_s;
const QString kEmptyFile = u"CSVファイル「%1」は空です。"_s;
const QString kNotText =
    u"「%1」は CSV ファイルとして読めません(文字データではないか、UTF-8 でも Shift_JIS でもありません)。"_s;
const QString kOpenQuote = u"CSVファイル「%1」の %2 行目で始まる引用符(\")が閉じられていません。"_s;

bool decodeStrict(QStringDecoder &decoder, const QByteArray &bytes, QString *text)
{
    *text = decoder.decode(bytes);
    // Some decoders (UTF-32 with a code point past U+10FFFF) report no error but leave a lone
    // surrogate behind: that is not text either.
    return !decoder.hasError() && text->isValidUtf16();
}

// Splits decoded text into records. Returns false with the line where an unclosed quote opened.
bool splitRecords(const QString &text, QList<QStringList> *records, qsizetype *openQuoteLine)
{
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    qsizetype line = 1;
    QStringList record;
    QString value;
    bool lineIsEmpty = true; // nothing at all since the record began

    auto endRecord = [&] {
        if (lineIsEmpty) {
            record.clear();
            return;
        }
        record.append(value);
        value.clear();
        records->append(record);
        record.clear();
        lineIsEmpty = true;
    };

    while (p < end) {
        const QChar c = *p;
        if (c == u'"' && value.isEmpty() && (lineIsEmpty || p[-1] == u',')) {
            // A quoted value: up to the closing quote, '""' for one '"'.
            const qsizetype startLine = line;
            lineIsEmpty = false;
            ++p;
            bool closed = false;
            while (p < end) {
                if (*p == u'"') {
                    if (p + 1 < end && p[1] == u'"') {
                        value.append(u'"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                if (*p == u'\n' || (*p == u'\r' && !(p + 1 < end && p[1] == u'\n')))
                    ++line;
                value.append(*p);
                ++p;
            }
            if (!closed) {
                *openQuoteLine = startLine;
                return false;
            }
            continue;
        }
        if (c == u',') {
            record.append(value);
            value.clear();
            lineIsEmpty = false;
            ++p;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            endRecord();
            ++line;
            if (c == u'\r' && p + 1 < end && p[1] == u'\n')
                ++p;
            ++p;
            continue;
        }
        // An ordinary run of characters, appended at once.
        const QChar *run = p;
        while (p < end && *p != u',' && *p != u'\r' && *p != u'\n')
            ++p;
        value.append(run, p - run);
        lineIsEmpty = false;
    }
    endRecord();
    return true;
}

} // namespace

bool CsvReader::decode(const QByteArray &bytes, QString *text)
{
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        // The decoder drops the mark itself.
        QStringDecoder decoder(*bom, QStringConverter::Flag::Stateless);
        return decodeStrict(decoder, bytes, text) && !text->contains(QChar(u'\0'));
    }
    if (bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (decodeStrict(utf8, bytes, text))
        return true;
    QStringDecoder cp932("windows-31j", QStringConverter::Flag::Stateless);
    return decodeStrict(cp932, bytes, text);
}

bool CsvReader::parse(const QByteArray &bytes, const QString &fileName, CsvTable *table, QString *error)
{
    QString text;
    if (!decode(bytes, &text)) {
        *error = kNotText.arg(fileName);
        return false;
    }
    QList<QStringList> records;
    qsizetype openQuoteLine = 0;
    if (!splitRecords(text, &records, &openQuoteLine)) {
        *error = kOpenQuote.arg(fileName).arg(openQuoteLine);
        return false;
    }
    if (records.isEmpty()) {
        *error = kEmptyFile.arg(fileName);
        return false;
    }
    // Only the first line is made as wide as the table: the records keep their own lengths, so
    // one wide line costs its own cells and not as many again in every other record.
    qsizetype width = 0;
    for (const QStringList &record : records)
        width = std::max(width, record.size());
    CsvTable result;
    result.headerCells = records.takeFirst();
    result.headerCells.resize(width);
    result.records = std::move(records);
    *table = std::move(result);
    return true;
}

bool CsvReader::readFile(const QString &path, CsvTable *table, QString *error)
{
    const QString shown = QFileInfo(path).fileName();
    QByteArray bytes;
    QString problem;
    switch (SettingsFileReader::read(path, SettingsFileReader::kCsvCap, &bytes, &problem)) {
    case SettingsFileReader::Result::Read:
        return parse(bytes, shown, table, error);
    case SettingsFileReader::Result::Missing:
        *error = kCannotOpen.arg(shown, u"ファイルがありません。"_s);
        return false;
    case SettingsFileReader::Result::Refused:
        break;
    }
    *error = problem;
    return false;
}
