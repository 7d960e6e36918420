/*
 * Derives the folders and settings file names of a run from the program's file name and folder, by
 * joining strings under the common application data folder.
 */
#include "base/AppFolders.h"

#include "base/Edition.h"
#include "base/FileSystem.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// For "dokari_xe2" the work folder ends in ombaro/dokari_xe2 and the database folder in
// ombaro/database.
AppFolders::AppFolders(const QString &programFileName, const QString &programFolder)
    : m_editionCode(Edition::codeFromProgramFileName(programFileName)), m_programFileName(programFileName),
      m_programFolder(QDir::cleanPath(programFolder))
{
    const QString appData = SpecialFolderPath(SpecialFolder::CommonAppData);
    m_sharedFolder = appData + u"/ombaro"_s;
    m_workFolder = m_sharedFolder + u'/' + Edition::info(m_editionCode).programName;
    m_databaseFolder = m_sharedFolder + u"/database"_s;
}

QString AppFolders::styleFolder() const
{
    return m_workFolder + u"/style"_s;
}
QString AppFolders::confFolder() const
{
    return m_workFolder + u"/conf"_s;
}
QString AppFolders::iniFolder() const
{
    return m_workFolder + u"/ini"_s;
}
QString AppFolders::factoryStyleFolder() const
{
    return m_programFolder + u"/style"_s;
}

// Uses the actual file name, not the edition's: a renamed program falls back to edition 10's
// folders but keeps settings under its new name.
QString AppFolders::settingsFileName(const QString &extension) const
{
    return QFileInfo(m_programFileName).completeBaseName() + u'.' + extension;
}
