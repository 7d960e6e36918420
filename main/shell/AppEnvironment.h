#pragma once

#include <QString>

// Where this run lives: the edition decided from the program's file name, the program folder
// with the installation's data, the edition's working folder and the shared database folder.
// Preparing it is plain file work, so the window, the command line and tests share it.
class AppEnvironment
{
public:
    // programFileName: the name the program was started by (no folder); programFolder: the
    // folder holding the installation's images, style, conf and databaseXe2.
    AppEnvironment(const QString &programFileName, const QString &programFolder);

    int editionCode() const { return m_editionCode; }
    QString programFileName() const { return m_programFileName; }
    QString programFolder() const { return m_programFolder; }
    QString workFolder() const { return m_workFolder; }
    QString databaseFolder() const { return m_databaseFolder; }
    QString styleFolder() const;
    QString confFolder() const;
    QString iniFolder() const;
    QString addressDbPath() const;
    QString membersDbPath() const;
    QString zipDbPath() const;
    // A settings file of this edition: the program file name with its extension replaced,
    // e.g. settingsFileName(u"conf") is "dokari_xe2.conf".
    QString settingsFileName(const QString &extension) const;

    // Creates the working folder with "ini", seeds "style" and "conf" and the database folder
    // from the installation when they are missing (never over an existing folder) and renames
    // an old "addresslist.dat" to "addresslist.lst". False, with a message in Japanese naming
    // the folder, when a folder cannot be created or written.
    bool prepareFolders(QString *error);

    struct DatabaseState
    {
        // No usable postal-code directory: the program runs on, postal-code lookups fail.
        bool zipDirectoryMissing = false;
        // Why a postal-code directory that exists cannot be used (names the file); empty
        // when it is missing or usable.
        QString zipDirectoryProblem;
    };
    // Copies the postal-code directory from the installation when missing, creates missing
    // address and members files, and checks that existing files are databases at all. False,
    // with a message naming the file, when an address or members file is damaged or cannot be
    // created; such a file is left exactly as it was. A damaged postal-code directory only
    // counts as missing (zipDirectoryProblem says why): nothing else depends on it.
    bool prepareDatabases(DatabaseState *state, QString *error);

private:
    int m_editionCode;
    QString m_programFileName;
    QString m_programFolder;
    QString m_workFolder;
    QString m_databaseFolder;
};
