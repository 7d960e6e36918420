#include "store/RecipientRecord.h"

#include "base/JoinedFields.h"

using namespace Qt::StringLiterals;

QString RecipientRecord::amountColumn(EditionCode edition)
{
    switch (edition) {
    case EditionCode::Senbaru:
        return u"uriage"_s;
    case EditionCode::Dokari:
    case EditionCode::Izumaro:
        return u"daibiki"_s;
    default:
        return QString();
    }
}

QString RecipientRecord::outcomeMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved:
        return QString();
    case Outcome::AddressFailed:
        return u"[保存できませんでした]住所録に書き込めませんでした。"_s;
    case Outcome::AddressMissing:
        return u"[保存できませんでした]このデータは削除されています。"_s;
    case Outcome::DetailsFailed:
        return u"住所は保存しましたが、送り状の内容(品名・お届け日など)を保存できませんでした。"_s;
    }
    return QString();
}

void RecipientRecord::takeApartAddress()
{
    zip1 = JoinedFields::zipFirst(stored.zipcode);
    zip2 = JoinedFields::zipSecond(stored.zipcode);
    for (int i = 0; i < 3; ++i)
        tel[i] = JoinedFields::telPart(stored.tel, i + 1);
}

void RecipientRecord::takeApartDetails(EditionCode edition)
{
    year = JoinedFields::datePart(stored.arrivedate, 1);
    month = JoinedFields::datePart(stored.arrivedate, 2);
    day = JoinedFields::datePart(stored.arrivedate, 3);
    if (edition == EditionCode::Senbaru) {
        amount = stored.uriage;
    } else {
        // Outside edition 10 an amount of "0" means none.
        amount = stored.daibiki == u"0"_s ? QString() : stored.daibiki;
    }
}
