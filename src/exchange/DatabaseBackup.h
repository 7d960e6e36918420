#pragma once

#include <QString>
#include <QStringList>

// Backup and restore of the two database files of the address book and the history
// (addressXe2.db3, membersXe2.db3) between the database folder and a folder the user chooses.
//
// Copies go through SQLite's online backup, so a database that another program (a second
// edition, a print run from the command line) writes meanwhile is copied as it stood after its
// last complete transaction, never torn. Both directions treat the two files as one: a backup
// writes both under temporary names and renames them only when both are complete; a restore
// checks both files before it changes anything and puts the first back when the second fails.
class DatabaseBackup
{
public:
    enum class Outcome {
        Done,
        FolderMissing, // the chosen folder does not exist (or is no folder)
        BackupExists,  // backup: the folder already holds a backup; it is never overwritten
        NotABackup,    // restore: a file is missing, no database, damaged or without its tables
        Busy,          // a database stayed locked by another program
        Failed,        // a file could not be read or written; nothing changed
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message; // Japanese, naming the file; the completion text when done
        bool ok() const { return outcome == Outcome::Done; }
    };

    // "addressXe2.db3" and "membersXe2.db3", in copying order.
    static QStringList fileNames();

    // How long a copy waits for another program's write to finish.
    static constexpr int kBusyTimeoutMs = 10000;

    static Result backup(const QString &databaseFolder, const QString &targetFolder,
                         int busyTimeoutMs = kBusyTimeoutMs);
    // Whether a folder holds a usable backup: both files, each an intact database with its
    // tables. Reads only.
    static Result checkBackup(const QString &backupFolder);
    static Result restore(const QString &backupFolder, const QString &databaseFolder,
                          int busyTimeoutMs = kBusyTimeoutMs);

    // The question the window asks before a restore.
    static QString restoreQuestion();
};
