/*
 * Keeps the sending history in step with output files when a run dies between committing its rows
 * and putting its file in place. mark notes each row with the process ID, file name and file
 * identity, and clear drops those notes once they are settled. At the next start recover groups
 * what is left by run and file, compares the file now at that name with the noted identity, and
 * deletes the history rows whose file never arrived.
 */
#include "store/PendingOutput.h"

#include "store/SqlDialect.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QVariant>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kCreate = u"CREATE TABLE IF NOT EXISTS pendingoutput (senderid INTEGER PRIMARY KEY, "
                        u"pid INTEGER NOT NULL, output TEXT NOT NULL, identity TEXT NOT NULL)"_s;

QString identityOf(const QByteArray &path)
{
    // Device and inode, for example "2049:131", stay the same when a file is renamed within its
    // file system, so they tell the finished file from an older one of the same name. A path that
    // cannot be examined gives an empty text.
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return {};
    return u"%1:%2"_s.arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
}

bool running(qint64 pid)
{
    // Signal 0 only tests for existence, and EPERM means the process exists under another user.
    // The current process's own ID counts as not running: at start-up such a mark comes from an
    // earlier process whose ID was reused. Zero and negative IDs are excluded because kill would
    // address process groups.
    return pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

namespace PendingOutput {

void mark(Database &db, const QList<qint64> &ids, const QByteArray &output, const QString &identity)
{
    db.exec(kCreate);
    const std::unique_ptr<Statement> insert = db.prepare(db.dialect().insertOrReplace(
        u"pendingoutput"_s, {u"senderid"_s, u"pid"_s, u"output"_s, u"identity"_s}, 1));
    // Hex keeps the exact bytes of a file name that may not be valid text; recover decodes it
    // again.
    const QString hexName = QString::fromLatin1(output.toHex());
    for (const qint64 id : ids) {
        insert->reset();
        insert->bindAll({QVariant(id), QVariant(qint64(::getpid())), hexName, identity});
        insert->step();
    }
}

void clear(Database &db, const QList<qint64> &ids)
{
    if (!db.hasTable(u"pendingoutput"_s))
        return;
    // The marks go together: a failure partway leaves them all for another attempt.
    Transaction transaction(db);
    const std::unique_ptr<Statement> remove = db.prepare(u"DELETE FROM pendingoutput WHERE senderid = ?"_s);
    for (const qint64 id : ids) {
        remove->reset();
        remove->bindAll({QVariant(id)});
        remove->step();
    }
    transaction.commit();
}

QString recover(const QString &membersDbPath)
{
    SqliteDatabase db(membersDbPath, SqliteDatabase::Mode::ReadWrite);
    if (!db.hasTable(u"pendingoutput"_s))
        return {};
    SqliteTransaction transaction(db);
    struct Run
    {
        QString identity;
        QList<qint64> ids;
    };
    QHash<QPair<qint64, QString>, Run> runs;
    for (const QStringList &row : db.rows(u"SELECT senderid, pid, output, identity FROM pendingoutput"_s)) {
        const qint64 pid = row.value(1).toLongLong();
        // Its marks stay in the table, so a later start can still resolve them if that run dies.
        if (running(pid))
            continue; // that run is putting its file in place right now
        Run &run = runs[{pid, row.value(2)}];
        run.identity = row.value(3);
        run.ids.append(row.value(0).toLongLong());
    }
    QStringList removedFrom;
    int removed = 0;
    for (auto it = runs.cbegin(); it != runs.cend(); ++it) {
        const QByteArray output = QByteArray::fromHex(it.key().second.toLatin1());
        // The empty check matters: a missing file also yields an empty identity, which would
        // otherwise equal an empty noted one and keep rows that have no file.
        const bool inPlace = !it->identity.isEmpty() && identityOf(output) == it->identity;
        SqliteStatement removeMark(db, u"DELETE FROM pendingoutput WHERE senderid = ?"_s);
        SqliteStatement removeRow(db, u"DELETE FROM sender WHERE ID = ?"_s);
        for (const qint64 id : it->ids) {
            // The mark goes in either case; only the history row depends on the file being in
            // place.
            removeMark.reset();
            removeMark.bindAll({QVariant(id)});
            removeMark.step();
            if (inPlace)
                continue;
            removeRow.reset();
            removeRow.bindAll({QVariant(id)});
            removeRow.step();
            ++removed;
        }
        if (!inPlace)
            removedFrom.append(QDir::toNativeSeparators(QFile::decodeName(output)));
    }
    transaction.commit();
    // Tested after the commit, so marks cleared for files that did arrive are stored even though
    // there is nothing to report.
    if (removed == 0)
        return {};
    return u"前回の印刷が PDF を保存する前に止まったため、PDF のない送付履歴 %1 件を取り除きました。\n%2"_s
        .arg(QString::number(removed), removedFrom.join(u'\n'));
}

} // namespace PendingOutput
