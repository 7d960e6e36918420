/*
 * Converts between the calibration file's text and a map from printer name to calibration. read()
 * passes the file's bytes to parse(), and write() stores what encode() makes of the map. Callers
 * find a printer's entry under keyFor(), which gives all PDF output one shared key. Reading is
 * lenient: parse() fills the map with what it can use and collects the rest as messages, so a
 * false result may still come with usable calibrations.
 */
#include "settings/PrinterCalibrationFile.h"

#include "base/AppFolders.h"
#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A line needs at least one field more than this; everything from the fifth on belongs to the
// name.
constexpr int kFieldsBeforeName = 4;

// A text as shown in a message: short, on one line.
QString shown(const QString &text)
{
    QString s = text.left(20);
    s.replace(u'\t', u' ');
    return s;
}

} // namespace

QString PrinterCalibrationFile::pdfKey()
{
    return u"PDFファイル"_s;
}

QString PrinterCalibrationFile::keyFor(const PrinterSetup &printer)
{
    // Without any printer installed the print system hands out its PDF printer under an empty
    // name.
    if (printer.toPdfFile || printer.printerName.isEmpty())
        return pdfKey();
    return printer.printerName;
}

QString PrinterCalibrationFile::pathFor(const AppFolders &folders)
{
    return folders.confFolder() + u'/' + folders.settingsFileName(u"cal"_s);
}

bool PrinterCalibrationFile::parse(const QByteArray &bytes, PrinterCalibrations *calibrations,
                                   QString *problems)
{
    calibrations->clear();
    QStringList unused;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines end in LF, CR LF or a lone CR (as an old editor saves them).
    static const QRegularExpression lineEnd(u"\r\n|\r|\n"_s);
    // The pattern tries CR LF first, so the pair counts as one break and the line numbers in the
    // messages match those of an editor.
    const QStringList lines = text.split(lineEnd);
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString line = lines.at(number);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString where = u"%1行目"_s.arg(number + 1);
        QStringList fields = line.split(u';');
        if (fields.size() <= kFieldsBeforeName) {
            unused << where + u"(項目不足)"_s;
            continue;
        }
        // A name may hold semicolons, so its pieces are joined again: "0;0;1000;1000;A;B" names
        // the printer "A;B". It is not trimmed, as it has to equal the key exactly.
        const QString name = fields.mid(kFieldsBeforeName).join(u';');
        if (name.isEmpty()) {
            unused << where + u"(プリンタ名なし)"_s;
            continue;
        }
        PrinterCalibration calibration;
        // A refused field leaves *value alone, so the calibration keeps its default there while
        // the line's other fields still count. The range is checked on the number as typed, before
        // it is cut to the 0.1 mm grid.
        const auto offset = [&](int field, const QString &label, FixedMm *value) {
            const auto parsed = FixedMm::parse(fields.at(field));
            if (parsed && PrinterCalibration::offsetInRange(*parsed))
                *value = TruncTo01(*parsed);
            else
                unused << u"%1 %2「%3」"_s.arg(where, label, shown(fields.at(field)));
        };
        // Parsed as 64 bits and narrowed only after the range check, so a huge number is reported
        // instead of wrapping into a valid scale.
        const auto scale = [&](int field, const QString &label, int *value) {
            bool ok = false;
            const qint64 parsed = fields.at(field).trimmed().toLongLong(&ok);
            if (ok && PrinterCalibration::scaleInRange(parsed))
                *value = int(parsed);
            else
                unused << u"%1 %2「%3」"_s.arg(where, label, shown(fields.at(field)));
        };
        offset(0, u"左右"_s, &calibration.offsetX);
        offset(1, u"上下"_s, &calibration.offsetY);
        scale(2, u"横倍率"_s, &calibration.scaleXPermille);
        scale(3, u"縦倍率"_s, &calibration.scaleYPermille);
        // Inserted even when some of its fields were refused. A name listed twice keeps its last
        // line.
        calibrations->insert(name, calibration);
    }
    if (problems)
        *problems = unused.join(u", "_s);
    return unused.isEmpty();
}

bool PrinterCalibrationFile::read(const QString &path, PrinterCalibrations *calibrations, QString *error)
{
    // Emptied before the file is looked at, so a missing or refused file leaves no calibrations
    // from an earlier read.
    calibrations->clear();
    return SettingsFileReader::readAndParse(
        path, SettingsFileReader::kSettingsCap, error, [&](const QByteArray &bytes) {
            QString problems;
            // On false the map is already filled; the message tells which values fell back to
            // their defaults.
            if (parse(bytes, calibrations, &problems))
                return true;
            if (error)
                *error = u"プリンタ補正ファイル %1 の次の値は使えないため、既定値を使います: %2"_s.arg(
                    QDir::toNativeSeparators(path), problems);
            return false;
        });
}

QByteArray PrinterCalibrationFile::encode(const PrinterCalibrations &calibrations)
{
    QString text = u"# X(mm);Y(mm);横倍率(‰);縦倍率(‰);プリンタ名\n"_s;
    // The map runs in key order, so equal calibrations give equal bytes.
    for (auto it = calibrations.cbegin(); it != calibrations.cend(); ++it) {
        const PrinterCalibration &c = it.value();
        // A name with a line break could not be read back as one line.
        if (c.isNone() || it.key().isEmpty() || it.key().contains(u'\n') || it.key().contains(u'\r'))
            continue;
        // All five values go into a single arg() call, so a printer name that contains "%1" is not
        // taken for a placeholder.
        text += u"%1;%2;%3;%4;%5\n"_s.arg(c.offsetX.toText(), c.offsetY.toText(),
                                          QString::number(c.scaleXPermille),
                                          QString::number(c.scaleYPermille), it.key());
    }
    return text.toUtf8();
}

bool PrinterCalibrationFile::write(const QString &path, const PrinterCalibrations &calibrations,
                                   QString *error)
{
    QString why;
    if (!OutputFile::replaceOwnFile(path, encode(calibrations), &why)) {
        if (error)
            *error =
                u"プリンタ補正ファイル %1 に書き込めません(%2)。"_s.arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}
