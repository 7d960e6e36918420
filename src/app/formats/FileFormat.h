#pragma once

#include "base/SystemPath.h"
#include "exchange/ExportResult.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class AppEnvironment;
class QTextStream;

// What a command line gave a file format: the files after its option and the further options
// it declared.
struct FormatArguments
{
    QList<SystemPath> files;
    // Declared options as given: the value, or an empty text for a flag.
    QHash<QString, QString> options;
    // Declared options whose value names a file, with the name's bytes.
    QHash<QString, SystemPath> paths;
    // --ids / --ids-file, for formats that take recipients.
    bool allRecipients = false;
    QStringList recipientIds;

    bool has(const QString &option) const { return options.contains(option); }
    QString value(const QString &option) const { return options.value(option); }
};

// What the window hands an export: the rows the user chose.
struct ExportSelection
{
    QList<qint64> historyIds; // history rows, in the list's order
    QStringList recipientIds; // checked recipients of the address book
};

// A file the program reads or writes. Each format is one class, listed once in FormatRegistry;
// the File menu and the command line take their entries (caption, filter, option) from there.
class FileFormat
{
public:
    enum class Direction { Import, Export };
    struct Option
    {
        QString name; // "--map"
        bool takesValue = false;
        bool namesFile = false; // the value is a file name, kept as the system's bytes
    };

    virtual ~FileFormat() = default;

    virtual Direction direction() const = 0;
    // Stable ASCII name: "address-book", "b2".
    virtual QString id() const = 0;
    // The menu's caption, in Japanese.
    virtual QString caption() const = 0;
    // The file dialog's filter: "CSVファイル(csv) (*.csv)".
    virtual QString fileFilter() const = 0;
    // The command-line option that runs it: "--export-csv".
    virtual QString commandOption() const = 0;
    // Set where several formats share commandOption: the value after the option that picks this
    // one ("--export-carrier b2 FILE").
    virtual QString commandKey() const { return QString(); }
    // How many file names follow the option (and its key).
    virtual int minFiles() const { return 1; }
    virtual int maxFiles() const { return 1; }
    virtual QList<Option> commandOptions() const { return {}; }
    virtual bool takesRecipientIds() const { return false; }
    // The usage line's arguments after the option and its one-line description.
    virtual QString usageArguments() const { return QStringLiteral("FILE"); }
    virtual QString usageText() const = 0;
    // The object name of a designed action that already runs this format in the window; empty:
    // the File menu gets an entry of its own with caption().
    virtual QString actionName() const { return QString(); }
    // Checks the option values before anything starts; false with one Japanese line (exit 2).
    virtual bool checkArguments(const FormatArguments &arguments, QString *error) const;
    // The command-line run: one line on out on success, one Japanese line on err on failure;
    // the exit code.
    virtual int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                           QTextStream &err) const = 0;
};

// A format the window can write without asking more than the file: the address book, the
// senders, the carriers' files.
class FileExporter : public FileFormat
{
public:
    Direction direction() const override { return Direction::Export; }
    // Which rows the window offers: the history's or the checked recipients (false: everything
    // of its kind, nothing to choose).
    virtual bool exportsHistory() const { return false; }
    virtual bool exportsRecipients() const { return false; }
    // Writes the file; what went wrong is in the result.
    virtual ExportResult exportTo(const AppEnvironment &env, const SystemPath &file,
                                  const ExportSelection &selection) const = 0;
    // Suggested file name in the save dialog (empty: none).
    virtual QString suggestedFileName() const { return QString(); }
    // A look before writing: the rows the format will leave out, "who: reason" each (empty when
    // every row goes in); false with the reason in error when the rows cannot be read.
    virtual bool refusals(const AppEnvironment &env, const ExportSelection &selection, QStringList *refused,
                          QString *error) const;
};

// What an import run in the window did: one Japanese text, the summary or why nothing was read.
struct ImportOutcome
{
    bool ok = false;
    QString message;
    QStringList details; // what was left out, one line each
};

class FileImporter : public FileFormat
{
public:
    Direction direction() const override { return Direction::Import; }
    // Whether the window runs it by importFrom once the files are chosen (false: it has a
    // designed action or a dialog of its own).
    virtual bool importsWithoutQuestions() const { return false; }
    virtual ImportOutcome importFrom(const AppEnvironment &env, const QList<SystemPath> &files) const;
};
