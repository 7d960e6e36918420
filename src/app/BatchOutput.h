#pragma once

class AppEnvironment;
struct CommandLine;
class QTextStream;

// The command line's outputs without a window: --pdf (a continuous run, or the single slip,
// into one PDF), --png (one slip as the preview draws it) and --test-page (the alignment test
// page into a PDF, as the printer "PDFファイル" with its calibration; no history). Both start up as the
// window does: folders, databases, printer settings, options, the edition's layout, the cleared value items.
// On success one line goes to out; on any error one line in Japanese goes to err and the
// return value is the exit code. Only start-up failures exit with 1.
class BatchOutput
{
public:
    enum ExitCode {
        Success = 0,
        StartupFailed = 1,     // folders, databases, settings or layout unusable
        BadArguments = 2,      // the command line itself (checked before start-up)
        UnknownRecipient = 3,  // an id that is not in the address book, or nothing to print
        OutputFailed = 4,      // the output file cannot be written, or the layout cannot be drawn
        HistoryIncomplete = 5, // the PDF is complete but some history records were refused
        DatabaseFailed = 6,    // a database failed after start-up; nothing was written
    };

    static int runPdf(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err);
    static int runPng(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err);
    static int runTestPage(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err);
};
