#pragma once

#include "store/SqliteDatabase.h"

#include <QString>
#include <QStringList>

// Checks of the database files the program owns. A file is called damaged only when SQLite
// says so (quick_check, or a malformed or non-database file): never because a journal lies
// beside it, which SQLite itself rolls back on the next read-write open.
namespace DatabaseCheck {

enum class File { Address, Members };

// Opens an existing file read-write (so a journal left by a killed run is rolled back) and
// reads its schema. Empty when usable, otherwise the message (Japanese, naming the file, saying
// whether it is locked, not permitted, full or damaged). The file's bytes change only through
// SQLite's own recovery.
QString probe(const QString &path);
// PRAGMA quick_check: empty when SQLite answers "ok", otherwise the message with its first
// findings.
QString quickCheck(const QString &path);
// The tables and columns of that file which the program reads or writes and which the file
// lacks, as "table" or "table.column"; empty when all are there.
// readOnly: opened read-only (a copy that is only checked, such as a backup).
QStringList missingSchema(const QString &path, File file, bool readOnly = false);
// An error met on a connection to one file with attachedPath attached names the first file
// whichever of the two failed. When the attached file is itself unusable (no database, damaged,
// unreadable), the error that names it; otherwise the error as it was.
DatabaseError attachedFileError(const DatabaseError &error, const QString &attachedPath);

// The message for missingSchema's findings.
QString missingSchemaMessage(const QString &path, const QStringList &missing);

} // namespace DatabaseCheck
