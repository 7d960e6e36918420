#include "layout/StyleFiles.h"

#include "base/AppFolders.h"
#include "base/CodePage932File.h"
#include "base/FileSystem.h"
#include "base/SettingsFileReader.h"
#include "base/TextSplit.h"
#include "layout/LayoutFields.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace StyleFiles {

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

void restoreFactoryFiles(const AppFolders &env)
{
    CopyFolderContents(QDir(env.programFolder()).filePath(u"style/*"_s), env.styleFolder());
}

// A missing or emptied layout comes back from the installation alone: the user's changes to
// the other layouts stay.
void restoreFactoryFile(const AppFolders &env, const QString &fileName)
{
    const QString factory = QDir(env.programFolder()).filePath(u"style/"_s + fileName);
    if (!fileName.isEmpty() && QFileInfo(factory).isFile())
        CopyFolderContents(factory, env.styleFolder());
}

// Integer field with a default: "0 when not a number".
int intOr(const QString &line, int field, int fallback)
{
    // The whole trimmed field must be an integer: " 7 " gives 7, while "7mm" or an empty field
    // gives the fallback.
    bool ok = false;
    const int value = SplitField(line, field).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QString resetHeader()
{
    return u"header;Ver1.1;0;0;0;0;401;100;"_s;
}

QString paperKindFile(int kind)
{
    switch (kind) {
    case 0:
        return u"tegiru.sle"_s;
    case 1:
        return u"d_tegiru.sle"_s;
    case 2:
        return u"tegiru2.sle"_s;
    case 3:
        return u"d_tegiru2.sle"_s;
    default:
        return QString();
    }
}

int paperKindOf(const QString &layoutFileName)
{
    for (int kind = 0; kind < 4; ++kind) {
        if (paperKindFile(kind) == layoutFileName)
            return kind;
    }
    return -1;
}

QString restoredMessage()
{
    return u"スタイルデータを復旧しました。"_s;
}

QStringList convertVer10(const QStringList &lines)
{
    if (lines.isEmpty() || SplitField(lines.first(), LayoutField::HeaderKind) != u"header" ||
        SplitField(lines.first(), LayoutField::Version) != u"Ver1.0")
        return lines;
    QStringList converted;
    converted.reserve(lines.size());
    QStringList header = lines.first().split(u';');
    // The version test above has found this field, so the split list is long enough for the index.
    // Once it reads Ver1.1, a second conversion returns the lines unchanged.
    header[LayoutField::Version - 1] = u"Ver1.1"_s;
    converted << header.join(u';');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString kind = SplitField(line, LayoutField::Kind);
        if (kind != u"char" && kind != u"data") {
            converted << line;
            continue;
        }
        // Text records of version 1.0 end their box at its corner: x and y stand in for the
        // right and bottom fields they lack.
        QStringList fields = line.split(u';');
        // A short record is padded up to field 7, because the copies below read fields 6 and 7 by
        // index.
        while (fields.size() < LayoutField::TextY)
            fields << QString();
        // Both inserts go to the same place, y first, so that x ends up in front of it. With 10 in
        // field 6 and 20 in field 7, the first puts 20 in field 8 and the second pushes it to
        // field 9 behind a new 10. The former field 8 and those after it move up by two.
        fields.insert(LayoutField::TextRight - 1, fields.at(LayoutField::TextY - 1));
        fields.insert(LayoutField::TextRight - 1, fields.at(LayoutField::TextX - 1));
        converted << fields.join(u';');
    }
    return converted;
}

QStringList parseLayout(const QByteArray &bytes)
{
    QStringList lines = CodePage932File::splitLines(CodePage932File::decode(bytes));
    // An empty first line gives index 0 and so no lines at all, which styleOpen reports
    // differently from a missing file.
    const qsizetype empty = lines.indexOf(QString());
    if (empty >= 0)
        lines = lines.mid(0, empty);
    return convertVer10(lines);
}

bool styleLoad(StyleSheet &sheet, const QString &path, const AppFolders &env, QString *error)
{
    QFileInfo info(path);
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        restoreFactoryFile(env, info.fileName());
        // QFileInfo caches what it has read, so without the refresh a file just copied in would
        // still count as missing.
        info.refresh();
    }
    // Cleared before reading, so that neither a missing nor a refused file leaves the previous
    // layout's items behind. A missing file still returns true here; styleOpen turns the empty
    // sheet into an error.
    sheet.setLines({});
    if (!info.exists())
        return true;
    QByteArray bytes;
    QString readError;
    if (SettingsFileReader::read(path, SettingsFileReader::kLayoutCap, &bytes, &readError) ==
        SettingsFileReader::Result::Refused) {
        setError(error, u"レイアウトファイル「%1」を読み込めません。\n%2"_s.arg(info.fileName(), readError));
        return false;
    }
    sheet.setLines(parseLayout(bytes));
    return true;
}

bool styleOpen(StyleSheet &sheet, const QString &path, const AppFolders &env, LayoutControls &controls,
               const Hooks &hooks, QString *error)
{
    const QFileInfo info(path);
    if (info.isDir() && info.canonicalFilePath() != QFileInfo(env.styleFolder()).canonicalFilePath()) {
        // A folder in place of a layout file would print blank slips as if all were well.
        styleNew(sheet);
        if (hooks.afterLoad)
            hooks.afterLoad(sheet);
        headerRead(sheet, controls);
        setError(error, u"レイアウトファイル「%1」はファイルではありません。"_s.arg(info.fileName()));
        return false;
    }
    if (info.isDir()) {
        // An edition without a layout file names the style folder itself: an empty page that is
        // never saved anywhere.
        styleNew(sheet);
        if (hooks.afterLoad)
            hooks.afterLoad(sheet);
        return headerRead(sheet, controls, error);
    }
    QString message;
    bool ok = styleLoad(sheet, path, env, &message);
    if (ok && sheet.isEmpty()) {
        // Nothing to show, and nothing that could be saved over a layout file by mistake. A file
        // that is there but starts with an empty line (where a layout ends) is not missing.
        const QFileInfo file(path);
        message =
            file.isFile() && file.size() > 0
                ? u"レイアウトファイル「%1」の1行目が空のため、項目を読み込めません。"_s.arg(file.fileName())
                : u"レイアウトファイル「%1」がありません。"_s.arg(file.fileName());
        ok = false;
    }
    if (sheet.isEmpty())
        sheet.setLines({resetHeader()});
    if (hooks.afterLoad)
        hooks.afterLoad(sheet);
    // Set before headerRead, whose message names the sheet's layout file; the hook above still
    // sees the former path.
    sheet.setLayoutPath(path);
    QString headerError;
    // The header is applied even when the load failed, but then the load's message is the one
    // kept.
    if (!headerRead(sheet, controls, &headerError)) {
        if (ok)
            message = headerError;
        ok = false;
    }
    if (!ok)
        setError(error, message);
    return ok;
}

void styleNew(StyleSheet &sheet)
{
    sheet.setLines({resetHeader()});
    sheet.setLayoutPath(QString());
}

bool styleSave(const StyleSheet &sheet, QString *error)
{
    if (sheet.layoutPath().isEmpty() || sheet.size() <= 1)
        return true;
    QString writeError;
    if (!CodePage932File::writeLines(sheet.layoutPath(), sheet.lines(), &writeError)) {
        setError(error,
                 u"レイアウトファイル「%1」を保存できません。\n%2"_s.arg(sheet.layoutFileName(), writeError));
        return false;
    }
    return true;
}

void headerWrite(StyleSheet &sheet, const LayoutControls &controls)
{
    // setLine indexes the list without a range check, so an empty sheet has to stop here.
    if (sheet.isEmpty())
        return;
    sheet.setLine(0, u"header;Ver1.2;%1;%2;%3;%4;%5;%6;%7;0;;"_s.arg(controls.offsetXMm)
                         .arg(controls.offsetYMm)
                         .arg(controls.paperSize)
                         .arg(controls.landscape)
                         .arg(controls.leftPaneWidth)
                         .arg(controls.zoomPercent)
                         .arg(controls.paperSource));
}

bool headerRead(StyleSheet &sheet, LayoutControls &controls, QString *error)
{
    const QString header = sheet.line(0);
    // The offset boxes rewrite the header whenever their text changes.
    const int x = intOr(header, LayoutField::OffsetX, 0);
    if (x != controls.offsetXMm) {
        controls.offsetXMm = x;
        headerWrite(sheet, controls);
    }
    const int y = intOr(header, LayoutField::OffsetY, 0);
    if (y != controls.offsetYMm) {
        controls.offsetYMm = y;
        headerWrite(sheet, controls);
    }
    bool ok = false;
    const int paperSize = SplitField(header, LayoutField::PaperSize).trimmed().toInt(&ok);
    // Both offsets are already applied at this point; paper size, landscape and paper source keep
    // their former values.
    if (!ok) {
        setError(
            error,
            u"レイアウトファイル「%1」の1行目: 5番目の項目「%2」(用紙サイズ)が数値ではありません。"_s.arg(
                sheet.layoutFileName().isEmpty() ? u"(名前なし)"_s : sheet.layoutFileName(),
                SplitField(header, LayoutField::PaperSize)));
        return false;
    }
    controls.paperSize = paperSize;
    controls.landscape = intOr(header, LayoutField::Landscape, 0);
    controls.paperSource = intOr(header, LayoutField::PaperSource, 0);
    return true;
}

bool paperSelect(StyleSheet &sheet, int kind, QString &layoutFileName, const AppFolders &env,
                 LayoutControls &controls, const Hooks &hooks, QString *error)
{
    // Saving has to come first, because styleNew drops both the lines and the path they would be
    // written to.
    if (!styleSave(sheet, error))
        return false;
    styleNew(sheet);
    const QString file = paperKindFile(kind);
    // Any other kind leaves the name as it was, so the same file is opened again.
    if (!file.isEmpty())
        layoutFileName = file;
    const bool ok =
        styleOpen(sheet, QDir(env.styleFolder()).filePath(layoutFileName), env, controls, hooks, error);
    // Runs after a failed open too: a layout whose header has a bad paper size still has items
    // that can take the texts.
    if (hooks.rewriteSlipTexts)
        hooks.rewriteSlipTexts(sheet);
    return ok;
}

bool restoreStyleData(StyleSheet &sheet, const QString &layoutFileName, const AppFolders &env,
                      LayoutControls &controls, const Hooks &hooks, QString *error)
{
    if (QFileInfo(env.styleFolder()).isDir())
        restoreFactoryFiles(env);
    return styleOpen(sheet, QDir(env.styleFolder()).filePath(layoutFileName), env, controls, hooks, error);
}

} // namespace StyleFiles
