#pragma once

#include "app/formats/FileFormat.h"
#include "base/SystemPath.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// What the program was asked to do. Without options it opens its window; the options run the
// same start-up without a window, for support, shop scripts and tests.
struct CommandLine
{
    enum class Mode {
        Window,
        Check,
        Pdf,
        Png,
        Export, // a file format of FormatRegistry: format and formatArguments
        Import,
        Backup,
        Restore,
        Help,
        PasteMail,
        Reprint,
        TestPage,
        CreateSchema, // --create-schema: the program's tables on the configured server
        MigrateTo     // --migrate-to CONNECTION: the local files copied to a server
    };

    Mode mode = Mode::Window;
    SystemPath outputFile;      // --pdf, --png, --test-page FILE
    SystemPath folder;          // --backup FOLDER or --restore FOLDER
    bool allRecipients = false; // --ids all
    QStringList recipientIds;   // --ids ID,ID,... or --ids-file FILE|- (order kept, any length)
    bool noHistory = false;     // --no-history
    QString recipientId;        // --png --id ID
    int dpi = 96;               // --png --dpi N
    SystemPath inputFile;       // --paste-mail FILE
    QString recordId;           // --reprint ID
    // Export and Import: the format its option named, with the files and options it declared.
    const FileFormat *format = nullptr;
    FormatArguments formatArguments;
    QString connection; // --migrate-to CONNECTION
    QString layoutFile; // --layout NAME: a layout file of the style folder (--pdf, --png, --test-page)

    // Parses the arguments after the program name as the system passed them (output names keep
    // their exact bytes). Returns false with a one-line reason in Japanese for anything it does
    // not understand.
    static bool parse(const QByteArrayList &arguments, CommandLine *result, QString *error);
    // The same for arguments given as text, encoded as the system encodes names.
    static bool parse(const QStringList &arguments, CommandLine *result, QString *error);
    static QString usage();
};
