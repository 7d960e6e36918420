#pragma once

#include <QString>
#include <QStringList>

// The factory files a data folder (a user's style/ or conf/) was seeded with, and their refresh
// when a newer program brings new ones.
//
// Each data folder keeps the checksum (SHA-256) of every factory file as it was when it came
// from the program folder, in ".factory" (UTF-8, one "checksum name" a line). A file whose
// checksum still equals the recorded one is the factory's, untouched by the user, and may be
// replaced by a changed factory file; a file the user changed (or removed) is never touched. A
// factory file the folder never had is added. The program folder is only read.
namespace FactoryFiles {

// Brings targetFolder up to date with factoryFolder as described above and rewrites the record.
// Returns the names of the files replaced or added. A file that cannot be read or written is
// left as it is (and stays unrecorded, so it is looked at again next time).
QStringList refresh(const QString &factoryFolder, const QString &targetFolder);

// The record's file name inside a data folder.
QString recordName();

} // namespace FactoryFiles
