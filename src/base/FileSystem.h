#pragma once

#include <QString>
#include <QStringList>

// Shell special folders by their Windows numbers, for the few the system asks for.
enum class SpecialFolder : int {
    Personal = 0x05,     // the user's documents
    CommonAppData = 0x23 // the shared application-data folder
};

// The path of a special folder. The shared application-data folder is %ProgramData% on Windows
// and $XDG_DATA_HOME (default ~/.local/share) elsewhere; the environment variable OMBARO_APPDATA
// replaces it when set. Returns an empty text when the folder cannot be resolved.
QString SpecialFolderPath(SpecialFolder folder);

// Copies the files (not sub-folders) that match a wildcard pattern such as "dir/*" into a
// folder, replacing files of the same name. The target folder is created when missing (only its
// last level). Returns false when the target could not be created or a file could not be copied;
// the other files are still copied, and the source paths of those that failed are added to
// failed when it is given.
bool CopyFolderContents(const QString &sourcePattern, const QString &targetFolder,
                        QStringList *failed = nullptr);

// Deletes every file in folder whose name matches the wildcard mask. Folders and files that
// cannot be deleted are skipped.
void DeleteByMask(const QString &folder, const QString &mask);
