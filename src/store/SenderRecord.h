#pragma once

#include <QString>

// One sender (a row of the company table) as the sender editor shows it; SenderRepository
// reads and writes it. NAMAE2 and tagchr4 are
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

    // The postal code and telephone exactly as read, for the slip and the export (the editor
    // takes them apart above).
    struct Stored
    {
        QString zipcode;
        QString tel;
    } stored;

    enum class Outcome { Saved, Failed, Missing };

    // The first text over its limit as the message shown under "確認" (message, line break,
    // text), or an empty text.
    QString lengthProblem() const;
    // True for the rows the address book is created with ("会社名1" ... "会社名4" as seeded).
    static bool isSeedSender(const QString &name);
};
