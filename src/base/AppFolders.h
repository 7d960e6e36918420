#pragma once

#include "base/Edition.h"

#include <QString>

// Where this run lives: the edition decided from the program's file name, the program folder
// with the installation's data, the edition's working folder and the shared database folder.
// Only names: nothing here touches the disk.
class AppFolders
{
public:
    // programFileName: the name the program was started by (no folder); programFolder: the
    // folder holding the installation's images, style, conf and databaseXe2.
    AppFolders(const QString &programFileName, const QString &programFolder);

    EditionCode editionCode() const { return m_editionCode; }
    QString programFileName() const { return m_programFileName; }
    QString programFolder() const { return m_programFolder; }
    QString workFolder() const { return m_workFolder; }
    QString databaseFolder() const { return m_databaseFolder; }
    // The folder every edition of this computer shares (it holds databaseFolder()), e.g. for the
    // database connection every edition uses.
    QString sharedFolder() const { return m_sharedFolder; }
    QString styleFolder() const;
    QString confFolder() const;
    QString iniFolder() const;
    // The installation's factory layouts.
    QString factoryStyleFolder() const;
    // A settings file of this edition: the program file name with its extension replaced,
    // e.g. settingsFileName(u"conf") is "dokari_xe2.conf".
    QString settingsFileName(const QString &extension) const;

protected:
    EditionCode m_editionCode;
    QString m_programFileName;
    QString m_programFolder;
    QString m_workFolder;
    QString m_databaseFolder;
    QString m_sharedFolder;
};
