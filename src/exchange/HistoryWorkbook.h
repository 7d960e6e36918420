#pragma once

#include "base/Edition.h"
#include "base/SystemPath.h"
#include "exchange/ExportResult.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DataStore;

// The sending history as a spreadsheet workbook (.xlsx), written without any spreadsheet
// program: "送付履歴" in A1, the ten headings of the edition in row 2, then one row per record in
// the order given (the history list's own order). Every cell is text, so postal codes and
// telephone numbers keep their leading zeros. Column widths are measured before the rows are
// written (a full-width character counts two), so the rows stream to disk and a long history
// needs little memory. The file is written through a temporary file and a rename.
class HistoryWorkbook
{
public:
    static constexpr int kColumns = 10;

    static QString title();
    // "No", "送付日", "お名前", "市区町村", "番地", "マンション・ビル等", "電話番号", the edition's
    // column, "伝票番号", "品名" (edition 10: "通信欄"; edition 60: the eighth and ninth empty).
    static QStringList headers(EditionCode editionCode);
    // "送付履歴_yyyyMMdd.xlsx", the name the save dialog proposes.
    static QString defaultFileName(const QDate &date);
    // The width of a text in spreadsheet columns: a full-width character counts two, a
    // half-width one; the longest line of a text with line breaks.
    static int displayWidth(const QString &text);
    static int displayWidth(QByteArrayView utf8);

    // Called now and then with the work done and the whole; returning false stops the export
    // and nothing is written.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Writes the records of these IDs in this order. IDs without a record (deleted since they
    // were listed) are left out. Records go in as the list shows column 6 of this edition.
    static ExportResult write(const DataStore &store, EditionCode editionCode,
                              const QVector<qint64> &recordIds, const SystemPath &file,
                              const Progress &progress = {});
};
