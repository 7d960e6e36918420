#pragma once

class AppEnvironment;
struct CommandLine;
class QTextStream;

// The command line's commands for a database server: --create-schema makes the program's tables
// on the configured server's empty database; --migrate-to CONNECTION copies the local address
// and members files to an empty server database. One line on out on success; on failure one
// Japanese line on err (the server named without its password) and the exit code.
class ServerCommands
{
public:
    enum ExitCode {
        Success = 0,
        StartupFailed = 1,  // folders or the local files unusable
        BadArguments = 2,   // no server configured (--create-schema), or the connection unreadable
        DatabaseFailed = 6, // the server could not be reached or failed; nothing changed
        Refused = 9,        // the database already holds tables (--create-schema) or rows (--migrate-to)
    };

    static int run(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err);
};
