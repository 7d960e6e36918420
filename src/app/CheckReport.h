#pragma once

class AppEnvironment;
class QTextStream;

// The --check run: start-up without a window (folders, seeding, databases), the tables and
// columns the program uses and SQLite's quick_check of the address and members files, then one
// line each for the edition, the folders, the record counts and the postal-code directory.
// Returns the process exit code: 0, or 1 with a one-line reason on err.
int runCheck(AppEnvironment &env, QTextStream &out, QTextStream &err);
