/*
 * Reads and writes the carrier settings as "key=value" lines, with one table that ties each text
 * key to its member and its permitted form. read works on a copy and hands it over only after the
 * last line has passed, so a bad value leaves the caller's settings untouched. The header switch
 * and the tax rate are no texts and are handled beside the table in both directions. The ship date
 * is not stored.
 */
#include "exchange/carriers/CarrierSettingsFile.h"

#include "base/CodePage932File.h"
#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"
#include "exchange/carriers/CarrierFormat.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A pointer to member lets one loop read or write whichever text the row names; a new text setting
// needs only a new row in kKeys.
struct Key
{
    const char16_t *name;
    QString CarrierSettings::*text;
    const char16_t *pattern; // what a value must look like
};

const Key kKeys[] = {
    {u"b2.customerCode", &CarrierSettings::customerCode, u"^[0-9]{0,12}$"},
    {u"b2.classCode", &CarrierSettings::classCode, u"^([0-9]{3})?$"},
    {u"b2.freightNumber", &CarrierSettings::freightNumber, u"^[0-9]{0,2}$"},
    {u"b2.prepaidKind", &CarrierSettings::prepaidKind, u"^[0-9A]$"},
    {u"b2.coolKind", &CarrierSettings::coolKind, u"^[0-2]$"},
    {u"ehiden3.customerCode", &CarrierSettings::sagawaCustomerCode, u"^[0-9]{0,12}$"},
};

} // namespace

QString CarrierSettingsFile::fileName()
{
    return u"carriers.conf"_s;
}

bool CarrierSettingsFile::read(const QString &confFolder, CarrierSettings *settings, QString *error)
{
    const QString path = QDir(confFolder).filePath(fileName());
    QByteArray bytes;
    QString problem;
    const SettingsFileReader::Result read =
        SettingsFileReader::read(path, SettingsFileReader::kSettingsCap, &bytes, &problem);
    // No file is no error: settings keeps what the caller put in, normally the defaults.
    if (read == SettingsFileReader::Result::Missing)
        return true;
    if (read == SettingsFileReader::Result::Refused) {
        *error = problem;
        return false;
    }
    // Starting from the given settings keeps the values of keys the file does not mention.
    CarrierSettings loaded = *settings;
    const QStringList lines = CodePage932File::splitLines(CodePage932File::decode(bytes));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString key = line.section(u'=', 0, 0).trimmed();
        // Everything after the first "=" belongs to the value; a line without "=" gives an empty
        // one, which some patterns accept. Where a key occurs twice, the later line wins.
        const QString value = line.section(u'=', 1).trimmed();
        for (const Key &k : kKeys) {
            if (key != QStringView(k.name))
                continue;
            // The message counts from 1 and includes blank and comment lines, so its number
            // matches the line in an editor.
            if (!QRegularExpression(QString::fromUtf16(k.pattern)).match(value).hasMatch()) {
                *error = u"%1 の %2 行目の値が正しくありません: %3"_s.arg(QDir::toNativeSeparators(path))
                             .arg(n + 1)
                             .arg(line);
                return false;
            }
            loaded.*k.text = value;
        }
        if (key == u"ehiden3.headerRow"_s || key == u"tax.percent"_s) {
            bool ok = false;
            const int number = value.toInt(&ok);
            // The header switch takes 0 or 1, the tax rate 0 to 30; text that is no whole number
            // fails through ok.
            if (!ok || number < 0 || (key == u"ehiden3.headerRow"_s ? number > 1 : number > 30)) {
                *error = u"%1 の %2 行目の値が正しくありません: %3"_s.arg(QDir::toNativeSeparators(path))
                             .arg(n + 1)
                             .arg(line);
                return false;
            }
            if (key == u"tax.percent"_s)
                loaded.taxPercent = number;
            else
                loaded.headerRow = number == 1;
        }
    }
    *settings = loaded;
    return true;
}

bool CarrierSettingsFile::write(const QString &confFolder, const CarrierSettings &settings, QString *error)
{
    QStringList lines;
    // Writing from the table that read uses keeps the key names of both in step.
    for (const Key &k : kKeys)
        lines.append(QString::fromUtf16(k.name) + u'=' + settings.*k.text);
    lines.append(u"ehiden3.headerRow="_s + (settings.headerRow ? u"1"_s : u"0"_s));
    lines.append(u"tax.percent="_s + QString::number(settings.taxPercent));
    return OutputFile::replaceOwnFile(QDir(confFolder).filePath(fileName()),
                                      CodePage932File::encode(lines.join(u"\r\n"_s) + u"\r\n"_s), error);
}
