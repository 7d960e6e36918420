#pragma once

#include "base/Edition.h"

#include <QString>

// Texts of the history as lists and exports show them, shared by the history grid and the
// history workbook.
class HistoryColumns
{
public:
    // The edition column (the grid's column 6, the workbook's column 8) from a record's
    // arrivedate, uriage and daibiki: the column the edition's traits name, cleaned.
    static QString editionText(EditionCode editionCode, const QString &arrivedate, const QString &uriage,
                               const QString &daibiki);
};
