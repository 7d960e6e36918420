#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Backup and restore of the two database files of the address book and the history
// (addressXe2.db3, membersXe2.db3) between the database folder and a folder the user chooses.
//
// Copies go through SQLite's online backup, so a database that another program (a second
// edition, a print run from the command line) writes meanwhile is copied as it stood after its
// last complete transaction, never torn. Both directions treat the two files as one: a backup
// writes both under temporary names and renames them only when both are complete; a restore
// checks both files as --check checks the live ones before it changes anything, and keeps a
// journal in the database folder while it changes the live files, so a restore that fails puts
// both back and one that is killed is finished or undone by the next start (recover).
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
    // Whether a folder holds a usable backup: both files, each an intact database (quick_check)
    // with the tables and columns the program uses. Reads only.
    static Result checkBackup(const QString &backupFolder);
    // progress is told 0 and 1 as each file is copied and checked beside the live ones, 2 when
    // the journal is written and 3 when the live files are replaced.
    static Result restore(const QString &backupFolder, const QString &databaseFolder,
                          int busyTimeoutMs = kBusyTimeoutMs, const std::function<void(int)> &progress = {});
    // Run at start-up before anything opens the databases: finishes a restore that was
    // interrupted after its copies were ready (or undoes it where it cannot be finished), and
    // removes the temporary copies that killed backups and restores left. Says what it did (one
    // Japanese message), empty when there was nothing to do.
    static QString recover(const QString &databaseFolder);

    // The question the window asks before a restore.
    static QString restoreQuestion();
    // Why a backup or restore is refused where the data lives on a database server: the two
    // files here are not that data.
    static QString serverDataMessage();
};
