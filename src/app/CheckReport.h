#pragma once

class AppEnvironment;
class QTextStream;

// The --check run: start-up without a window (folders, seeding, databases), then one line
// each for the edition, the folders, the record counts and the postal-code directory. Returns
// the process exit code: 0, or 1 with a one-line reason on err.
int runCheck(AppEnvironment &env, QTextStream &out, QTextStream &err);
