/*
 * Writes the single slip file from one of two sources, an order mail or a sending-history record.
 * run() prepares folders and databases first, then calls pasteMail or reprint, which report to out
 * or err and return the exit code. Both write to the path from singleSlipPath, so the later
 * command replaces the slip of the earlier one.
 */
#include "app/SingleSlipOutput.h"

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "base/CodePage932File.h"
#include "base/HeldPath.h"
#include "base/SettingsFileReader.h"
#include "exchange/HistoryReuse.h"
#include "exchange/MarketplaceMail.h"
#include "exchange/SlipEditFields.h"
#include "settings/MainOptions.h"
#include "settings/OptionsFile.h"
#include "store/DatabaseError.h"
#include "store/HistoryRepository.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

QString singleSlipPath(const AppEnvironment &env)
{
    return QDir(env.confFolder()).filePath(u"singledata.txt"_s);
}

int pasteMail(const AppEnvironment &env, const SystemPath &mailPath, QTextStream &out, QTextStream &err)
{
    const HeldPath held(mailPath);
    QByteArray bytes;
    QString refused;
    // The read is capped at kMailCap. A missing file gets a message of its own, while a refusal
    // brings its reason in refused, which held.named() puts into the message.
    switch (SettingsFileReader::read(held.path(), SettingsFileReader::kMailCap, &bytes, &refused)) {
    case SettingsFileReader::Result::Read:
        break;
    case SettingsFileReader::Result::Missing:
        err << u"メールのファイルを読めません: "_s << mailPath.shown() << Qt::endl;
        return 4;
    case SettingsFileReader::Result::Refused:
        err << held.named(refused) << Qt::endl;
        return 4;
    }
    MainOptions options;
    OptionsFile::read(OptionsFile::pathFor(env), &options);
    // The options are read beforehand because the zipChange setting affects how the mail is
    // interpreted; the flag passed is true only for 0.
    const MarketplaceMail mail =
        MarketplaceMail::read(CodePage932File::decode(bytes), options.zipChange == 0);
    if (mail.status != MarketplaceMail::Status::Read) {
        // The refusal may span several lines for a window; on the command line it is joined into
        // one.
        err << mail.refusalMessage().replace(u'\n', u' ') << Qt::endl;
        return 3;
    }
    // As in the window: a clean slip, every slot the mail does not give emptied (the sender's
    // are filled again when the slip is composed).
    const QString path = singleSlipPath(env);
    SlipValues slip;
    // Starts from reset values, not from the slip already on disk, so nothing of an earlier
    // recipient is carried into the new one.
    slip.reset();
    QString problem;
    SlipEditFields fields;
    fields.takeMail(mail);
    // The mail has to be taken into the fields before they are stored, and storing comes before
    // writing, as slip is what goes to disk.
    fields.storeInto(slip, env.editionCode());
    if (!slip.writeFile(path, &problem)) {
        err << problem << Qt::endl;
        return 4;
    }
    out << u"%1 様の送り状を %2 に書きました。"_s.arg(mail.name, QDir::toNativeSeparators(path)) << Qt::endl;
    return 0;
}

int reprint(const AppEnvironment &env, const QString &recordId, QTextStream &out, QTextStream &err)
{
    HistoryRecord record;
    // The record is looked up by ID together with the edition, and a failed lookup leaves the
    // existing slip file as it was.
    if (!env.store().history().load(record, recordId, env.editionCode())) {
        err << u"送付履歴に ID %1 の記録がありません。"_s.arg(recordId) << Qt::endl;
        return 3;
    }
    const QString path = singleSlipPath(env);
    QString problem;
    // The slip is built from the stored record and written in one step; problem is filled for the
    // message if writing fails.
    if (!HistoryReuse::reprintSlip(record, env.editionCode()).writeFile(path, &problem)) {
        err << problem << Qt::endl;
        return 4;
    }
    out << u"送付履歴 %1 (%2 様) の送り状を %3 に書きました。"_s.arg(recordId, record.namae,
                                                                     QDir::toNativeSeparators(path))
        << Qt::endl;
    return 0;
}

} // namespace

int SingleSlipOutput::run(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err)
{
    QString error;
    AppEnvironment::DatabaseState databases;
    // The databases are prepared only once the folders are ready, and whichever step fails first
    // leaves its text in error.
    if (!env.prepareFolders(&error) || !env.prepareDatabases(&databases, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    try {
        // Any mode other than PasteMail is taken as a reprint, so the caller must send only these
        // two here.
        if (line.mode == CommandLine::Mode::PasteMail)
            return pasteMail(env, line.inputFile, out, err);
        return reprint(env, line.recordId, out, err);
    } catch (const DatabaseError &failure) {
        // A database failure in either command ends here, which is why pasteMail and reprint have
        // no handling of their own for it.
        err << failure.message() << Qt::endl;
        return 6;
    }
}
