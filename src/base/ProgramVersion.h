#pragma once

#include <QString>

// The program's version: the project's version in CMake, the same the package carries.
QString ProgramVersion();
