#include "store/SenderRecord.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString SenderRecord::lengthProblem() const
{
    const struct
    {
        const QString &text;
        const char16_t *message;
    } checks[] = {{name, u"[保存できませんでした]名前が長すぎます。"},
                  {city, u"[保存できませんでした]市区が長すぎます。"},
                  {location, u"[保存できませんでした]番地が長すぎます。"},
                  {building, u"[保存できませんでした]建物が長すぎます。"}};
    for (const auto &check : checks) {
        if (check.text.size() > kTextLimit)
            return QString::fromUtf16(check.message) + u'\n' + check.text;
    }
    return QString();
}

bool SenderRecord::isSeedSender(const QString &name)
{
    static const QRegularExpression seed(u"^会社名[1-4]$"_s);
    return seed.match(name).hasMatch();
}
