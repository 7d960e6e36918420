#pragma once

#include "base/Edition.h"
#include "store/RecipientRecord.h"

#include <QString>
#include <QStringList>

#include <functional>

class DataStore;

// Turns the hand-over lines of the import tool into address-book entries (table "address")
// and their slip details for one edition (table "memberitem"). Every line is checked before
// anything is written, and everything is written in one transaction over both database files:
// a file is imported completely or not at all.
class RecipientImport
{
public:
    struct Options
    {
        EditionCode editionCode = EditionCode::Senbaru;
        // The answer to "別データとして取り込みますか？": true adds a line whose two names equal
        // an existing entry as a further entry; false adds no entry for it and only updates
        // the existing entry's slip details.
        bool duplicatesAsNew = false;
        // The sender a new slip-details row points to (and one whose sender is unset). Empty:
        // the first sender that is not a placeholder of a new book ("会社名1"...), else the
        // first sender.
        QString companyId;
        // Called now and then with the lines done so far; returning false cancels the import,
        // which then adds nothing.
        std::function<bool(qsizetype done, qsizetype total)> progress;
    };

    enum class Status { Done, InvalidLine, Cancelled, DatabaseFailed, FileUnreadable };
    struct Result
    {
        Status status = Status::Done;
        // For anything but Done: the message to show (Japanese).
        QString message;
        // For InvalidLine: the 1-based line of the hand-over file.
        qsizetype lineNumber = 0;
        // Lines that reached the book (a name in field 1), and how many new entries they added.
        qsizetype imported = 0;
        qsizetype added = 0;
        // For Done: the telephone numbers that are no plausible Japanese number and went into
        // the book as typed, each as "<line>件目 <name>: <number>".
        QStringList telephonesAsTyped;
    };

    // The values of one hand-over line as they go into the book.
    struct Entry
    {
        QString name1, name2, postalCode, prefecture, city, street, building, telephone, notes;
        QString amount;
        QStringList goods; // four lines
        // The telephone could not be read as a Japanese number and is kept as typed.
        bool telephoneAsTyped = false;
    };
    // Splits a hand-over line into its values: the postal code cleaned, the prefecture split
    // off the address.
    static Entry entryOf(const QString &line);
    // The recipient an entry becomes: its address row, and as slip details its goods lines and
    // its amount in every amount column (the import keeps only the edition's).
    static RecipientRecord recordOf(const Entry &entry);
    // The first failed length check of an entry as its message; empty when all pass.
    static QString lengthProblem(const Entry &entry);
    // "〒", blanks and every dash form removed, full-width digits made ASCII, cut to 7.
    static QString cleanPostalCode(const QString &text);
    // A telephone number as the address book keeps it: full-width digits and dashes made ASCII,
    // brackets and blanks taken out, "+81" made "0", and the number written in its three parts
    // joined by "-" (the parts as the user grouped them, else as most numbers of its kind are
    // grouped). A text that is no plausible Japanese number (ten digits starting with 0, or
    // eleven for mobile, IP and 0800 numbers) is returned as typed, with plausible false; an
    // empty text is empty and plausible.
    static QString cleanTelephone(const QString &text, bool *plausible = nullptr);
    // The lines of a finished import's summary that name the numbers kept as typed (at most
    // shown of them when shown >= 0, then how many more); empty when there are none.
    static QString telephoneSummary(const Result &result, int shown = -1);
    // The refusal of an invalid line: the message, then the line as "(<line> 件目のデータ)".
    static QString invalidLineMessage(const Result &result);
    // Prefecture and city from the two address fields (see the rule in the source).
    static void splitPrefecture(const QString &prefectureField, const QString &cityField, QString *prefecture,
                                QString *city);

    static Result importLines(const QStringList &lines, const DataStore &store, const Options &options);
    // The same for the hand-over file as the tool wrote it.
    static Result importFile(const QString &handOverPath, const DataStore &store, const Options &options);
};
