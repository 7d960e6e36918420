#include "store/HistoryRecord.h"

#include "store/HistoryWriter.h"

using namespace Qt::StringLiterals;

QString HistoryRecord::lengthProblem(const HistoryRecord *unchanged) const
{
    struct Rule
    {
        const QString &(*value)(const HistoryRecord &);
        int limit;
        const char16_t *message;
    };
    static const Rule rules[] = {
        {[](const HistoryRecord &r) -> const QString & { return r.namae; }, 20,
         u"[保存できませんでした]氏名が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.zipcode; }, 7,
         u"[保存できませんでした]郵便番号が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.address[0]; }, 80,
         u"[保存できませんでした]住所1が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.address[1]; }, 80,
         u"[保存できませんでした]住所2が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.address[2]; }, 80,
         u"[保存できませんでした]住所3が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.tel; }, 15,
         u"[保存できませんでした]電話番号が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[0]; }, 80,
         u"[保存できませんでした]商品分類1が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[1]; }, 80,
         u"[保存できませんでした]商品分類2が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[2]; }, 80,
         u"[保存できませんでした]商品分類3が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[3]; }, 80,
         u"[保存できませんでした]商品分類4が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[4]; }, 80,
         u"[保存できませんでした]商品分類5が長すぎます。"},
    };
    for (const Rule &rule : rules) {
        const QString &value = rule.value(*this);
        if (unchanged && value == rule.value(*unchanged))
            continue;
        const QString problem = HistoryWriter::tooLong(value, rule.limit, QString::fromUtf16(rule.message));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
