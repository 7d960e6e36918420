/*
 * Finds prefecture names in Japanese address text. The name searches all run over the one list
 * that all() builds, and its order decides the number indexOf() gives. firstIn() looks anywhere in
 * a text, while splitOff() accepts a name only at the start, after blanks.
 */
#include "base/PrefectureNames.h"

using namespace Qt::StringLiterals;

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\u3000' || c == u'\t';
}

qsizetype skipBlanks(const QString &text, qsizetype from)
{
    while (from < text.size() && isBlank(text.at(from)))
        ++from;
    return from;
}

} // namespace

const QStringList &PrefectureNames::all()
{
    // Built on the first call and shared from then on, so the returned reference stays valid.
    // Reordering the names changes what indexOf() returns: "北海道" is 0, "沖縄県" is 46.
    static const QStringList names = {
        u"北海道"_s, u"青森県"_s,   u"岩手県"_s, u"宮城県"_s,   u"秋田県"_s, u"山形県"_s, u"福島県"_s,
        u"茨城県"_s, u"栃木県"_s,   u"群馬県"_s, u"埼玉県"_s,   u"千葉県"_s, u"東京都"_s, u"神奈川県"_s,
        u"新潟県"_s, u"富山県"_s,   u"石川県"_s, u"福井県"_s,   u"山梨県"_s, u"長野県"_s, u"岐阜県"_s,
        u"静岡県"_s, u"愛知県"_s,   u"三重県"_s, u"滋賀県"_s,   u"京都府"_s, u"大阪府"_s, u"兵庫県"_s,
        u"奈良県"_s, u"和歌山県"_s, u"鳥取県"_s, u"島根県"_s,   u"岡山県"_s, u"広島県"_s, u"山口県"_s,
        u"徳島県"_s, u"香川県"_s,   u"愛媛県"_s, u"高知県"_s,   u"福岡県"_s, u"佐賀県"_s, u"長崎県"_s,
        u"熊本県"_s, u"大分県"_s,   u"宮崎県"_s, u"鹿児島県"_s, u"沖縄県"_s};
    return names;
}

int PrefectureNames::indexOf(const QString &name)
{
    return int(all().indexOf(name));
}

QString PrefectureNames::firstIn(const QString &text)
{
    QString found;
    qsizetype foundAt = -1;
    for (const QString &name : all()) {
        const qsizetype at = text.indexOf(name);
        // Names can overlap: "東京都府中市" holds "東京都" at 0 and "京都府" at 1, and the lower start wins.
        if (at >= 0 && (foundAt < 0 || at < foundAt)) {
            found = name;
            foundAt = at;
        }
    }
    return found;
}

PrefectureNames::Split PrefectureNames::splitOff(const QString &address)
{
    const qsizetype start = skipBlanks(address, 0);
    // No name is the beginning of another, so the first match is the right one whatever the order.
    // For " 東京都 港区" start is 1, the name ends at 4 and the rest begins at 5.
    for (const QString &name : all()) {
        if (QStringView(address).mid(start).startsWith(name))
            return {name, address.mid(skipBlanks(address, start + name.size()))};
    }
    return {QString(), address};
}
