/*
 * Holds the fixed table of editions and looks entries up by code, by number or by program file
 * name. Each lookup is a linear search through all().
 */
#include "base/Edition.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

const QString kExecutableSuffix =
#ifdef Q_OS_WIN
    QStringLiteral(".exe");
#else
    QString();
#endif

} // namespace

// The list is built once and never changes, so references into it stay valid. Senbaru must stay
// first, because info() falls back to the first entry.
const QList<EditionInfo> &Edition::all()
{
    static const QList<EditionInfo> editions = {
        {EditionCode::Senbaru, u"senbaru_xe2"_s, u"せんばる XE2 払込取扱票印刷"_s, u"senbaru.ico"_s,
         u"senbaru.png"_s, u"bar2.bmp"_s, u"払込取扱票.sle"_s, u"せんばる XE2 払込取扱票印刷"_s},
        {EditionCode::Miroha, u"miroha_xe2"_s, u"みろは XE2 送り状印刷"_s, u"miroha.ico"_s, u"miroha.png"_s,
         u"bar3.bmp"_s, u"miroha.sle"_s, u"みろは XE2 送り状印刷"_s},
        {EditionCode::Dokari, u"dokari_xe2"_s, u"どかり XE2 送り状印刷"_s, u"dokari.ico"_s, u"dokari.png"_s,
         u"bar4.bmp"_s, u"dokari.sle"_s, u"どかり XE2 送り状印刷"_s},
        {EditionCode::Tegiru, u"tegiru_xe2"_s, u"てぎる XE2 送り状印刷"_s, u"tegiru.ico"_s, u"tegiru.png"_s,
         u"bar1.bmp"_s, u"tegiru.sle"_s, u"てぎる XE2 送り状印刷"_s},
        {EditionCode::Wanoke, u"wanoke_xe2"_s, u"わのけ XE2 送り状印刷"_s, u"wanoke.ico"_s, u"wanoke.png"_s,
         u"bar5.bmp"_s, u"wanoke.sle"_s, u"わのけ XE2 送り状印刷"_s},
        {EditionCode::Izumaro, u"izumaro_xe2"_s, u"いずまろ XE2"_s, QString(), QString(), QString(),
         QString(), u"CSVインポートプログラム"_s},
    };
    return editions;
}

// Use this instead of a cast for stored numbers: 30 gives Dokari, 35 gives nothing.
std::optional<EditionCode> Edition::fromInt(int code)
{
    for (const EditionInfo &edition : all()) {
        if (toInt(edition.code) == code)
            return edition.code;
    }
    return std::nullopt;
}

// On Windows "dokari_xe2.exe" matches Dokari, while "Dokari_xe2.exe" differs in case and ends as
// Senbaru.
EditionCode Edition::codeFromProgramFileName(const QString &fileName)
{
    for (const EditionInfo &edition : all()) {
        if (fileName == edition.programName + kExecutableSuffix)
            return edition.code;
    }
    return EditionCode::Senbaru;
}

const EditionInfo &Edition::info(EditionCode code)
{
    for (const EditionInfo &edition : all()) {
        if (edition.code == code)
            return edition;
    }
    // Reached only by a code outside the table, such as one cast from an unchecked number.
    return all().constFirst();
}

QString Edition::programFileName(EditionCode code)
{
    return info(code).programName + kExecutableSuffix;
}
