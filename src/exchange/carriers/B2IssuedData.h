#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// B2クラウド's export of issued slips, read by position as B2 writes it: column 1 holds the
// management number our B2 file wrote (the order number, or the history number of a row
// without one), column 4 the slip number B2 gave. A first line whose column 4 is no slip
// number is the header. A row without a management number or without a twelve-digit slip
// number is named with its line and never read.
class B2IssuedData
{
public:
    struct Slip
    {
        QString managementNumber;
        QString slipNumber; // twelve digits, hyphens taken out
        qsizetype line = 0; // the file's line of the row (1: the first)
    };
    struct Result
    {
        bool ok = false;
        QString message; // why nothing was read, naming the file
        QList<Slip> slips;
        QStringList problems; // "N 行目: reason", one per row left out
    };

    static Result read(const QByteArray &bytes, const QString &name);
    static Result readFile(const QString &path);
    // The slip number of a cell, or an empty text when it is none.
    static QString slipNumber(const QString &cell);
};
