#include "layout/render/FontSubstitutions.h"

#include <QFont>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct Mapping
{
    QStringList windowsFaces; // the first one is what a layout written here names
    QStringList installedFaces;
};

const QList<Mapping> &mappings()
{
    static const QList<Mapping> table = {
        {{u"ＭＳ 明朝"_s, u"MS 明朝"_s, u"MS Mincho"_s, u"游明朝"_s, u"Yu Mincho"_s, u"HG明朝E"_s,
          u"HG明朝B"_s},
         {u"IPAMincho"_s, u"IPA明朝"_s}},
        {{u"ＭＳ Ｐ明朝"_s, u"MS P明朝"_s, u"MS PMincho"_s}, {u"IPAPMincho"_s, u"IPAP明朝"_s}},
        {{u"ＭＳ ゴシック"_s, u"MS ゴシック"_s, u"MS Gothic"_s, u"ＭＳ UI Gothic"_s, u"MS UI Gothic"_s,
          u"HGゴシックE"_s, u"HGゴシックM"_s},
         {u"IPAGothic"_s, u"IPAゴシック"_s}},
        {{u"ＭＳ Ｐゴシック"_s, u"MS Pゴシック"_s, u"MS PGothic"_s, u"メイリオ"_s, u"Meiryo"_s,
          u"Meiryo UI"_s, u"游ゴシック"_s, u"Yu Gothic"_s, u"Yu Gothic UI"_s},
         {u"IPAPGothic"_s, u"IPAPゴシック"_s}},
    };
    return table;
}

} // namespace

void installFontSubstitutions()
{
    for (const Mapping &mapping : mappings()) {
        for (const QString &face : mapping.windowsFaces)
            QFont::insertSubstitutions(face, mapping.installedFaces);
    }
}

QString windowsFaceFor(const QString &family, const QString &currentFace)
{
    for (const Mapping &mapping : mappings()) {
        if (!mapping.installedFaces.contains(family, Qt::CaseInsensitive))
            continue;
        // A face the layout already names that stands for this family stays as it is
        // ("メイリオ" is not turned into "ＭＳ Ｐゴシック" by a change of size).
        if (mapping.windowsFaces.contains(currentFace))
            return currentFace;
        return mapping.windowsFaces.first();
    }
    return family;
}
