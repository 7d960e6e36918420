#include "exchange/CsvExport.h"

#include "base/CodePage932File.h"
#include "base/OutputFile.h"
#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

namespace {

ExportResult writeTable(const QString &dbPath, const QString &select, const QStringList &header,
                        const SystemPath &file)
{
    ExportResult result;
    QString text = CsvExport::line(header) + u"\r\n"_s;
    try {
        // Read-only: an export never creates or changes a database file.
        SqliteDatabase db(dbPath, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement statement(db, select);
        const int columns = statement.columnCount();
        QStringList fields;
        fields.reserve(columns);
        QStringList replaced;
        while (statement.step()) {
            ++result.records;
            fields.clear();
            for (int column = 0; column < columns; ++column) {
                // The file stays code page 932 whatever a value holds: a character it has no
                // form for is replaced in that value alone, and the value is named.
                replaced.clear();
                fields.append(CodePage932File::fitted(statement.text(column), &replaced));
                if (replaced.isEmpty())
                    continue;
                // Each with its code point: a font without the character shows an empty box.
                QStringList named;
                for (const QString &character : std::as_const(replaced))
                    named.append(
                        character + u"(U+"_s +
                        QString::number(character.toUcs4().value(0), 16).rightJustified(4, u'0').toUpper() +
                        u')');
                result.replacedValues.append(u"%1件目 %2: %3"_s.arg(QString::number(result.records),
                                                                    header.value(column), named.join(u' ')));
            }
            text += CsvExport::line(fields);
            text += u"\r\n"_s;
        }
    } catch (const DatabaseError &e) {
        result.databaseFailed = true;
        result.message = e.message();
        return result;
    }

    OutputFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(CodePage932File::encode(text)) < 0 || !out.commit()) {
        result.message = u"CSVファイルに書き込めません。\n%1\n(%2)"_s.arg(file.shown(), out.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

QString CsvExport::line(const QStringList &fields)
{
    QString text;
    for (const QString &field : fields) {
        text += u'"';
        // Doubled quotes keep the columns of every reader in place (our own import included).
        if (field.contains(u'"'))
            text += QString(field).replace(u'"', u"\"\""_s);
        else
            text += field;
        text += u"\","_s;
    }
    return text;
}

QStringList CsvExport::addressHeader()
{
    return {u"名前1"_s, u"名前2"_s, u"郵便番号"_s, u"都道府県"_s,
            u"市区"_s,  u"番地"_s,  u"建物"_s,     u"電話番号"_s};
}

QStringList CsvExport::senderHeader()
{
    return {u"名前"_s, u"郵便番号"_s, u"都道府県"_s, u"市区"_s,     u"番地"_s,
            u"建物"_s, u"電話番号"_s, u"口座番号"_s, u"口座番号"_s, u"口座番号"_s};
}

QString CsvExport::doneMessage()
{
    return u"CSVファイル出力しました。"_s;
}

QString CsvExport::replacementSummary(const ExportResult &result, int shown)
{
    if (result.replacedValues.isEmpty())
        return QString();
    QString text = u"シフトJIS(コードページ932)にない文字を「?」に置き換えた値が %1 件あります。"_s.arg(
        result.replacedValues.size());
    const qsizetype listed =
        shown < 0 ? result.replacedValues.size() : std::min<qsizetype>(shown, result.replacedValues.size());
    for (qsizetype i = 0; i < listed; ++i)
        text += u'\n' + result.replacedValues.at(i);
    if (listed < result.replacedValues.size())
        text += u"\nほか %1 件"_s.arg(result.replacedValues.size() - listed);
    return text;
}

ExportResult CsvExport::exportAddressBook(const QString &addressDbPath, const SystemPath &file)
{
    return writeTable(addressDbPath,
                      u"SELECT namae1, namae2, zipcode, area, city, location, building, tel FROM address "
                      u"ORDER BY ID"_s,
                      addressHeader(), file);
}

ExportResult CsvExport::exportSenders(const QString &addressDbPath, const SystemPath &file)
{
    return writeTable(addressDbPath,
                      u"SELECT NAMAE1, ZIPCODE, AREA, CITY, LOCATION, BUILDING, TEL, tagchr1, tagchr2, "
                      u"tagchr3 FROM company ORDER BY ID"_s,
                      senderHeader(), file);
}
