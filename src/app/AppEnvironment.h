#pragma once

#include "base/AppFolders.h"
#include "store/DataStore.h"

#include <QString>
#include <QStringList>

#include <functional>

// The folders of this run made ready: created, seeded from the installation, databases
// checked. Plain file work, so the window, the command line and tests share it.
class AppEnvironment : public AppFolders
{
public:
    using AppFolders::AppFolders;

    // The data of the database folder: every reader and writer of a database goes through it.
    const DataStore &store() const { return m_store; }

    // Creates the working folder with "ini", seeds "style" and "conf" and the database folder
    // from the installation when they are missing (never over an existing folder) and renames
    // an old "addresslist.dat" to "addresslist.lst". False, with a message in Japanese naming
    // the folder, when a folder cannot be created or written.
    // A factory file that cannot be read does not stop the seeding: the others are copied and
    // the file is named by unseededFiles() (empty when everything was seeded).
    bool prepareFolders(QString *error);
    const QStringList &unseededFiles() const { return m_unseededFiles; }
    // The one message that names the factory files left out; empty when none was.
    QString unseededMessage() const;

    struct DatabaseState
    {
        // No usable postal-code directory: the program runs on, postal-code lookups fail.
        bool zipDirectoryMissing = false;
        // Why a postal-code directory that exists cannot be used (names the file); empty
        // when it is missing or usable.
        QString zipDirectoryProblem;
        // What the start-up put right before the databases were opened (an interrupted
        // restore finished or undone, ...), one Japanese message each.
        QStringList repairs;
    };
    // Copies the postal-code directory from the installation when missing, creates missing
    // address and members files, and checks that existing files are databases at all. False,
    // with a message naming the file, when an address or members file is damaged or cannot be
    // created; such a file is left exactly as it was. A damaged postal-code directory only
    // counts as missing (zipDirectoryProblem says why): nothing else depends on it.
    // Before that, a restore or a run that a kill interrupted is finished or undone
    // (DatabaseState::repairs says what was done, and the notice output is told).
    bool prepareDatabases(DatabaseState *state, QString *error);
    // Where the command line shows what the start-up put right (the window shows repairs).
    void setNoticeOutput(std::function<void(const QString &)> output) { m_noticeOutput = std::move(output); }

private:
    void repaired(DatabaseState *state, const QString &notice);

    DataStore m_store{m_databaseFolder};
    QStringList m_unseededFiles;
    std::function<void(const QString &)> m_noticeOutput;
};
