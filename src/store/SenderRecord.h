#pragma once

#include <QString>

// One sender (a row of the company table) as the sender editor shows it. NAMAE2 and tagchr4 are
// not edited; every other edited column is loaded and saved whether the edition shows its box
// or not, so hidden values survive.
struct SenderRecord
{
    static constexpr int kTextLimit = 60;    // name, city, location, building
    static constexpr int kAccountLimit = 10; // each part of the account number

    QString id; // company.ID; empty for a sender not saved yet
    QString name;
    QString zip1;
    QString zip2;
    QString area;
    QString city;
    QString location;
    QString building;
    QString tel[3];
    QString account[3]; // tagchr1 to tagchr3

    enum class Outcome { Saved, Failed, Missing };

    // False (the record keeps only the ID) when no row has this ID.
    bool load(const QString &addressDbPath, const QString &senderId);
    // The first text over its limit as the message shown under "確認" (message, line break,
    // text), or an empty text.
    QString lengthProblem() const;
    // Updates the row, or inserts it and takes the new ID.
    Outcome save(const QString &addressDbPath);
    static bool remove(const QString &addressDbPath, const QString &senderId);
    static int count(const QString &addressDbPath);
    // How many recipients of the address book have slip details (of any edition) naming this
    // sender.
    static int recipientsUsing(const QString &addressDbPath, const QString &membersDbPath,
                               const QString &senderId);
    // The sender an import gives new slip details: the first that is not a placeholder of a new
    // book, else the first; empty when there is none.
    static QString defaultSenderId(const QString &addressDbPath);
    // True for the rows the address book is created with ("会社名1" ... "会社名4" as seeded).
    static bool isSeedSender(const QString &name);
};
