#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CsvGrid;

// The files by which the import tool hands its result to the main program, and the tool's
// start argument. Both files are code page 932 text with CR LF line ends in the hand-over
// folder (the edition's "conf" folder):
// - csvImport.tmp: one line per grid data row, 14 fields in item order, each followed by a
//   comma (so exactly 14 commas per line). Commas and line breaks inside values are dropped
//   (a line break becomes a blank) so that no field ever shifts.
// - csvHeader.tmp: the remembered assignment, one line of entries each followed by a comma.
class CsvHandOver
{
public:
    static constexpr int kItemCount = 14; // fields of a hand-over line
    // Item numbers (positions in targetItems) that the import reads.
    enum Item {
        Skip = 0,
        Name1 = 1,
        Name2,
        PostalCode,
        Prefecture,
        City,
        Street,
        Building,
        Telephone,
        Notes,
        Amount,
        Goods1,
        Goods2,
        Goods3,
        Goods4,
    };

    // The fifteen entries of the assignment list, "取り込まない" first; an entry's position is
    // its item number.
    static const QStringList &targetItems();
    // The item number of an entry; 0 ("取り込まない") for any text that is not one of them.
    static int itemNumber(const QString &entry);
    static QString skipEntry() { return targetItems().constFirst(); }

    static QString importFileName() { return QStringLiteral("csvImport.tmp"); }
    static QString assignmentFileName() { return QStringLiteral("csvHeader.tmp"); }

    // The tool's single argument: the folder, a comma, the edition code, a comma.
    static QString toolArgument(const QString &folder, int editionCode);
    struct ToolArgument
    {
        QString folder;      // empty without an argument
        int editionCode = 0; // 0 when missing or not a number
    };
    static ToolArgument parseToolArgument(const QString &argument);
    // Whether files can be handed over through folder: it must be named, exist and be
    // writable, and hold no comma (the argument could not carry it). False with a message in
    // Japanese otherwise.
    static bool checkFolder(const QString &folder, QString *error);

    // The hand-over lines of a grid under its assignment.
    static QStringList lines(const CsvGrid &grid);
    // The fourteen fields of a hand-over line. Missing fields read as empty texts.
    static QStringList fields(const QString &line);

    static bool writeImportFile(const QString &folder, const QStringList &lines, QString *error);
    static bool writeAssignment(const QString &folder, const QStringList &assignment, QString *error);
    // The entries of the remembered assignment; false when there is none.
    static bool readAssignment(const QString &folder, QStringList *entries);
    // Removes a hand-over file left by an earlier run. False when one exists and cannot go.
    static bool removeImportFile(const QString &folder, QString *error);
};
