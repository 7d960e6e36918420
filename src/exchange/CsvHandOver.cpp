/*
 * Turns an assigned grid into comma-terminated lines, and such lines back into fields, for the
 * hand-over between the import tool and the main program. The format has no quoting or escaping,
 * so a field's position is its only name and commas have to leave the values before they are
 * joined. The position of an entry in the item list ties everything together: the assignment
 * stores the entry's text, itemNumber turns it into a number, and that number fixes the field's
 * place in the line.
 */
#include "exchange/CsvHandOver.h"

#include "base/CodePage932File.h"
#include "base/SettingsFileReader.h"
#include "base/TextCleaning.h"
#include "exchange/CsvGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kNoFolder =
    u"受け渡し用のフォルダーが指定されていません。本体プログラムの「CSVファイルから取り込む」から起動してください。"_s;
const QString kMissingFolder = u"受け渡し用のフォルダー「%1」がありません。"_s;
const QString kReadOnlyFolder = u"受け渡し用のフォルダー「%1」に書き込めません。"_s;
const QString kCommaInFolder =
    u"作業フォルダー「%1」の名前に「,」が含まれているため、CSV取込を実行できません。"_s;
const QString kCannotWrite = u"「%1」を書き込めません。%2"_s;
const QString kCannotRemove = u"前回の取込ファイル「%1」を削除できません。%2"_s;

// A value as a hand-over field: commas would shift the fields behind it, and a line break
// would split the line, so commas go and each line break becomes one blank.
QString fieldText(const QString &value)
{
    if (!value.contains(u',') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString text = value;
    // The pair goes first, or the two single replacements would make two blanks of it. "a,b" CR LF
    // "c" becomes "ab c".
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    text.remove(u',');
    return text;
}

} // namespace

const QStringList &CsvHandOver::targetItems()
{
    // The order is part of the file format and must match the Item enum: the entry at position n
    // fills field n - 1 of a line.
    static const QStringList items = {
        u"取り込まない"_s, u"名前1"_s,    u"名前2"_s, u"郵便番号"_s,
        u"都道府県"_s,     u"市区町村"_s, u"番地"_s,  u"ビル・マンション"_s,
        u"電話番号"_s,     u"備考"_s,     u"金額"_s,  u"品名1"_s,
        u"品名2"_s,        u"品名3"_s,    u"品名4"_s,
    };
    return items;
}

int CsvHandOver::itemNumber(const QString &entry)
{
    const qsizetype index = targetItems().indexOf(entry);
    return index < 0 ? 0 : int(index);
}

QString CsvHandOver::toolArgument(const QString &folder, int editionCode)
{
    // The folder goes in unescaped, so it must hold no comma; checkFolder tests for that.
    return folder + u',' + QString::number(editionCode) + u',';
}

CsvHandOver::ToolArgument CsvHandOver::parseToolArgument(const QString &argument)
{
    // A field counts only when a comma ends it.
    ToolArgument result;
    // The split gives one part more than there are commas: "conf,3," makes three parts and yields
    // both values, while "conf,3" makes two and leaves the code at 0.
    const QStringList parts = argument.split(u',');
    if (parts.size() >= 2)
        result.folder = parts.at(0);
    if (parts.size() >= 3) {
        bool ok = false;
        const int code = parts.at(1).trimmed().toInt(&ok);
        result.editionCode = ok ? code : 0;
    }
    return result;
}

bool CsvHandOver::checkFolder(const QString &folder, QString *error)
{
    if (folder.isEmpty()) {
        *error = kNoFolder;
        return false;
    }
    const QString shown = QDir::toNativeSeparators(folder);
    if (folder.contains(u',')) {
        *error = kCommaInFolder.arg(shown);
        return false;
    }
    const QFileInfo info(folder);
    if (!info.isDir()) {
        *error = kMissingFolder.arg(shown);
        return false;
    }
    if (!info.isWritable()) {
        *error = kReadOnlyFolder.arg(shown);
        return false;
    }
    return true;
}

QStringList CsvHandOver::lines(const CsvGrid &grid)
{
    // The rightmost column assigned to an item supplies its field.
    QList<qsizetype> source(kItemCount + 1, -1);
    // source is indexed by item number; slot 0 stays unused, and -1 marks an item that no column
    // supplies.
    const QStringList &assignment = grid.assignment();
    for (qsizetype column = 0; column < assignment.size(); ++column) {
        const int item = itemNumber(assignment.at(column));
        if (item > 0)
            source[item] = column;
    }
    QStringList result;
    result.reserve(grid.rowCount() - 1);
    // Starts behind the assignment row. The grid's empty row is written too, as 14 bare commas, so
    // a table with a header gives one line more than it has records.
    for (qsizetype row = 1; row < grid.rowCount(); ++row) {
        QString line;
        for (int item = 1; item <= kItemCount; ++item) {
            if (source.at(item) >= 0)
                line += fieldText(WithoutControlCharacters(grid.value(row, source.at(item))));
            // Added for an unassigned item as well, which keeps the later fields in their places.
            line += u',';
        }
        result.append(line);
    }
    return result;
}

QStringList CsvHandOver::fields(const QString &line)
{
    // Even an empty line splits into one part, so there is always a last one to remove.
    QStringList parts = line.split(u',');
    // The text after the last comma is not a field.
    parts.removeLast();
    // Pads a short line and cuts a long one: "a,b," gives a, b and twelve empty texts.
    parts.resize(kItemCount);
    return parts;
}

bool CsvHandOver::writeImportFile(const QString &folder, const QStringList &lines, QString *error)
{
    const QString path = QDir(folder).filePath(importFileName());
    QString detail;
    if (!CodePage932File::writeLines(path, lines, &detail)) {
        *error = kCannotWrite.arg(QDir::toNativeSeparators(path), detail);
        return false;
    }
    return true;
}

bool CsvHandOver::writeAssignment(const QString &folder, const QStringList &assignment, QString *error)
{
    const QString path = QDir(folder).filePath(assignmentFileName());
    QString line;
    // Entries are joined as they are, which relies on them holding no comma, as is true of the
    // target items.
    for (const QString &entry : assignment)
        line += entry + u',';
    QString detail;
    if (!CodePage932File::writeLines(path, {line}, &detail)) {
        *error = kCannotWrite.arg(QDir::toNativeSeparators(path), detail);
        return false;
    }
    return true;
}

bool CsvHandOver::readAssignment(const QString &folder, QStringList *entries)
{
    QStringList lines;
    if (!CodePage932File::readLines(QDir(folder).filePath(assignmentFileName()), &lines, nullptr,
                                    SettingsFileReader::kSettingsCap) ||
        lines.isEmpty())
        return false;
    // Only the first line counts. The entries are not checked here; CsvGrid turns unknown ones
    // into the skip entry when they are applied.
    QStringList parts = lines.constFirst().split(u',');
    // Entries are comma-terminated; a last entry without its comma still counts.
    if (parts.constLast().isEmpty())
        parts.removeLast();
    *entries = parts;
    return true;
}

bool CsvHandOver::removeImportFile(const QString &folder, QString *error)
{
    QFile file(QDir(folder).filePath(importFileName()));
    // A file that is not there counts as removed, so a first run succeeds.
    if (!file.exists() || file.remove())
        return true;
    *error = kCannotRemove.arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    return false;
}
