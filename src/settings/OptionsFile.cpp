#include "settings/OptionsFile.h"

#include "base/AppFolders.h"
#include "base/CodePage932File.h"
#include "base/SettingsFileReader.h"
#include "base/TextSplit.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString flag(const QString &key, bool value)
{
    return key + (value ? u"=True"_s : u"=False"_s);
}

// A value holding a line break would split its line and lose everything after the break at the
// next start, so breaks are dropped on writing.
QString text(const QString &key, const QString &value)
{
    return key + u'=' + StripNewlines(value);
}

} // namespace

void OptionsFile::apply(const QStringList &lines, MainOptions *options)
{
    struct Flag
    {
        const char16_t *key;
        bool MainOptions::*member;
    };
    static const Flag flags[] = {
        {u"[Preview_Locate]", &MainOptions::previewLocate},
        {u"[DatePrint]", &MainOptions::datePrintOff},
        {u"[ItemFix]", &MainOptions::itemFix},
        {u"[YenMark]", &MainOptions::yenMark},
        {u"[RirekiWrite]", &MainOptions::historyOff},
        {u"[SeqWrite]", &MainOptions::seqWrite},
    };

    for (const QString &line : lines) {
        // The boxes take only these exact lines: "[ItemFix]=true" or "[ItemFix]=1" change nothing.
        for (const Flag &f : flags) {
            const QString key = QString::fromUtf16(f.key);
            if (line == key + u"=True"_s)
                options->*f.member = true;
            else if (line == key + u"=False"_s)
                options->*f.member = false;
        }

        // Only the first "=" separates, so a value may itself contain "=".
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (key == u"[ZIP_CHANGE]"_s) {
            options->zipChange = value == u"1"_s ? 1 : 0;
        } else if (key == u"[ITEM1]"_s) {
            options->fixItem[0] = value;
        } else if (key == u"[ITEM2]"_s) {
            options->fixItem[1] = value;
        } else if (key == u"[ITEM3]"_s) {
            options->fixItem[2] = value;
        } else if (key == u"[ITEM4]"_s) {
            options->fixItem[3] = value;
        } else if (key == u"[FixKingaku]"_s) {
            options->fixKingaku = value;
        } else if (key == u"[SEQHEADER]"_s) {
            options->seqHeader = value;
        } else if (key == u"[SEQNUMBER]"_s) {
            // Only a positive number counts on; anything else is the new installation's start.
            const std::optional<qint64> start = sequenceNumberOf(value);
            options->seqNumber = start && *start > 0 ? value.trimmed() : MainOptions().seqNumber;
        } else if (key == u"[COPYS]"_s) {
            bool ok = false;
            const int copies = value.trimmed().toInt(&ok);
            // No copies or a negative count would print nothing at all.
            options->copies = ok && copies >= 1 ? copies : 1;
        }
    }
}

QStringList OptionsFile::lines(const MainOptions &options)
{
    return {
        u"[Version]=1.00"_s,
        u"[ZIP_CHANGE]="_s + QString::number(options.zipChange == 1 ? 1 : 0),
        text(u"[ITEM1]"_s, options.fixItem[0]),
        text(u"[ITEM2]"_s, options.fixItem[1]),
        text(u"[ITEM3]"_s, options.fixItem[2]),
        text(u"[ITEM4]"_s, options.fixItem[3]),
        text(u"[FixKingaku]"_s, options.fixKingaku),
        u"[COPYS]="_s + QString::number(options.copies),
        flag(u"[Preview_Locate]"_s, options.previewLocate),
        flag(u"[DatePrint]"_s, options.datePrintOff),
        flag(u"[ItemFix]"_s, options.itemFix),
        flag(u"[YenMark]"_s, options.yenMark),
        flag(u"[RirekiWrite]"_s, options.historyOff),
        flag(u"[SeqWrite]"_s, options.seqWrite),
        text(u"[SEQHEADER]"_s, options.seqHeader),
        text(u"[SEQNUMBER]"_s, options.seqNumber),
    };
}

bool OptionsFile::read(const QString &path, MainOptions *options, QString *error)
{
    const bool read = SettingsFileReader::readAndParse(
        path, SettingsFileReader::kSettingsCap, error, [&](const QByteArray &bytes) {
            apply(CodePage932File::splitLines(CodePage932File::decode(bytes)), options);
            return true;
        });
    // Only a refused file fails: the options stay at their defaults.
    if (!read && error)
        *error += u"既定の設定を使います。"_s;
    return read;
}

bool OptionsFile::write(const QString &path, const MainOptions &options, QString *error)
{
    return CodePage932File::writeLines(path, lines(options), error);
}

QString OptionsFile::pathFor(const AppFolders &environment)
{
    return environment.confFolder() + u'/' + environment.settingsFileName(u"conf"_s);
}
