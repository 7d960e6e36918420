/*
 * Builds the CSV text of a whole table in memory, then encodes it and writes it in one go. Both
 * exports run through one template: the repository pushes its records into a callback, a small
 * function picks the fields, and the header has to list its columns in the same order as that
 * function. The result gathers the record count and the replaced values on the way, and the
 * summary text is made from it afterwards.
 */
#include "exchange/CsvExport.h"

#include "base/CodePage932File.h"
#include "base/OutputFile.h"
#include "store/DataStore.h"
#include "store/RecipientRepository.h"
#include "store/SenderRepository.h"

using namespace Qt::StringLiterals;

namespace {

// Writes the header and a line of fields for every record readEach hands over (readEach calls
// its argument once per record, in the file's order).
template <typename Record, typename ReadEach, typename Fields>
ExportResult writeTable(ReadEach readEach, Fields fieldsOf, const QStringList &header, const SystemPath &file)
{
    ExportResult result;
    QString text = CsvExport::line(header) + u"\r\n"_s;
    // The table is read to its end before the output file is opened, so a database error returns
    // without starting a file.
    try {
        QStringList fields;
        QStringList replaced;
        readEach([&](const Record &record) {
            // Counted first, so the notes below number the records from 1, the header line left
            // out.
            ++result.records;
            const QStringList values = fieldsOf(record);
            fields.clear();
            for (qsizetype column = 0; column < values.size(); ++column) {
                // The file stays code page 932 whatever a value holds: a character it has no
                // form for is replaced in that value alone, and the value is named.
                replaced.clear();
                fields.append(CodePage932File::fitted(values.at(column), &replaced));
                if (replaced.isEmpty())
                    continue;
                // Each with its code point: a font without the character shows an empty box.
                QStringList named;
                // toUcs4 joins a surrogate pair, so U+1F600 is named by one number; the padding
                // turns E9 into 00E9.
                for (const QString &character : std::as_const(replaced))
                    named.append(
                        character + u"(U+"_s +
                        QString::number(character.toUcs4().value(0), 16).rightJustified(4, u'0').toUpper() +
                        u')');
                // One arg call fills all three places at once, so a "%1" inside a value is not
                // taken for a placeholder.
                result.replacedValues.append(u"%1件目 %2: %3"_s.arg(QString::number(result.records),
                                                                    header.value(column), named.join(u' ')));
            }
            text += CsvExport::line(fields);
            text += u"\r\n"_s;
            return true;
        });
    } catch (const DatabaseError &e) {
        // Tells a failed read from a failed write, which sets only the message.
        result.databaseFailed = true;
        result.message = e.message();
        return result;
    }

    OutputFile out(file);
    // The chain stops at the first failure, so commit is reached only when neither open nor write
    // reported an error.
    if (!out.open(QIODevice::WriteOnly) || out.write(CodePage932File::encode(text)) < 0 || !out.commit()) {
        result.message = u"CSVファイルに書き込めません。\n%1\n(%2)"_s.arg(file.shown(), out.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

// The two fields a"b and an empty one give "a""b","", with the last comma kept.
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

// The last three headings are equal and stand over account[0] to account[2], so only their
// position tells them apart.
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
    // With five values and shown = 3, three are listed and the last line counts the other 2; a
    // negative shown lists all five.
    const qsizetype listed =
        shown < 0 ? result.replacedValues.size() : std::min<qsizetype>(shown, result.replacedValues.size());
    for (qsizetype i = 0; i < listed; ++i)
        text += u'\n' + result.replacedValues.at(i);
    if (listed < result.replacedValues.size())
        text += u"\nほか %1 件"_s.arg(result.replacedValues.size() - listed);
    return text;
}

ExportResult CsvExport::exportAddressBook(const DataStore &store, const SystemPath &file)
{
    const RecipientRepository recipients = store.recipients();
    return writeTable<RecipientRecord>([&recipients](const auto &take) { recipients.forEachAddress(take); },
                                       [](const RecipientRecord &r) {
                                           // The order must stay that of addressHeader, which also
                                           // names the column in a replacement note.
                                           return QStringList{r.name1,    r.name2,     r.stored.zipcode,
                                                              r.area,     r.city,      r.location,
                                                              r.building, r.stored.tel};
                                       },
                                       addressHeader(), file);
}

ExportResult CsvExport::exportSenders(const DataStore &store, const SystemPath &file)
{
    const SenderRepository senders = store.senders();
    return writeTable<SenderRecord>(
        [&senders](const auto &take) { senders.forEach(take); },
        [](const SenderRecord &r) {
            return QStringList{r.name,     r.stored.zipcode, r.area,       r.city,       r.location,
                               r.building, r.stored.tel,     r.account[0], r.account[1], r.account[2]};
        },
        senderHeader(), file);
}
