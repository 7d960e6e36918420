#include "store/HistoryColumns.h"

#include "base/EditionTraits.h"

using namespace Qt::StringLiterals;

QString HistoryColumns::editionText(EditionCode editionCode, const QString &arrivedate, const QString &uriage,
                                    const QString &daibiki)
{
    const QString &column = editionTraits(editionCode).historyColumn6;
    QString text;
    if (column == u"uriage"_s) {
        text = uriage;
    } else if (column == u"daibiki"_s) {
        text = daibiki;
    } else if (column == u"arrivedate"_s) {
        // Dates are entered without a year in these editions and stored as "/mm/dd": the
        // leading separator goes. A date that does carry a year keeps it whole.
        text = arrivedate.startsWith(u'/') ? arrivedate.mid(1) : arrivedate;
    }
    text.remove(u"//"_s);
    if (text == u"/"_s || text == u"0"_s)
        text.clear();
    return text;
}
