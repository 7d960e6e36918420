#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Database;

// History rows whose run's output file is not in place yet. A command-line run commits its
// history before it puts its PDF in place (a rename); the rows are marked in the same
// transaction, with the file's name and the identity of the finished but unnamed file, and the
// mark is cleared once the file is in place. A run killed between the two leaves marked rows:
// the next start (recover) keeps them when the very file is in place and removes them when it
// is not. The marks live in a table of their own in the members file (pendingoutput), made when
// first needed, which programs that do not know it never read.
namespace PendingOutput {

// Marks the rows (inside the caller's open transaction). output: the file's name as the system
// spells it, absolute; identity: see OutputFile::identity().
void mark(Database &db, const QList<qint64> &ids, const QByteArray &output, const QString &identity);
// Clears the marks of the rows (the output is in place, or the rows are removed).
void clear(Database &db, const QList<qint64> &ids);
// Start-up, before anything else uses the members file: resolves the marks of runs that no
// longer run. Says what it removed (one Japanese message), empty when nothing was removed.
// Throws DatabaseError.
QString recover(const QString &membersDbPath);

} // namespace PendingOutput
