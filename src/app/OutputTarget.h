#pragma once

#include "base/SystemPath.h"

#include <QString>

class AppFolders;

// The file a command-line run is told to write (--pdf, --png, the exports), checked before
// anything starts: it must not be one of the program's own files (anything in the shared data
// folder of all editions, the database folder included, or in the installation's folder)
// however it is named, through links included, and
// where something already exists there it must be a regular file that may be replaced. The name
// is checked as the system spells it, byte for byte.
namespace OutputTarget {

// Empty when the path may be written; otherwise one Japanese line saying why not.
QString refusal(const SystemPath &path, const AppFolders &folders);

} // namespace OutputTarget
