#pragma once

#include <QString>
#include <QStringList>

// The outcome of writing data out: how many records went into the file, or why nothing was
// written (one Japanese text naming the file).
struct ExportResult
{
    bool ok = false;
    bool cancelled = false;      // stopped by the user: nothing written, nothing to report
    bool databaseFailed = false; // the database could not be read (damaged, locked, no table)
    qint64 records = 0;
    QString message;
    // Values written with a character replaced because the file's code page cannot hold it:
    // each as "<record>件目 <column>: <characters>".
    QStringList replacedValues;
};
