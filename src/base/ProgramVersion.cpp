/*
 * Returns the version text the build defines; without that definition compilation stops.
 */
#include "base/ProgramVersion.h"

#ifndef OMBARO_VERSION
#error "OMBARO_VERSION comes from the project's version (src/base/CMakeLists.txt)"
#endif

QString ProgramVersion()
{
    return QStringLiteral(OMBARO_VERSION);
}
