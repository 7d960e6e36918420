#pragma once

#include <QString>

// Layouts name Windows faces ("ＭＳ 明朝", "メイリオ" ...). Maps them to the installed Japanese
// faces with similar metrics (IPA Mincho / Gothic), so preview and print show real Japanese
// glyphs. Call once after the application object exists.
void installFontSubstitutions();

// The face name a layout should carry for a family chosen in the font dialog: the Windows face
// whose substitute the family is (IPAMincho: "ＭＳ 明朝"), so the layout prints with the same
// face on Windows; currentFace is kept when it maps to that family. Any other family as it is.
QString windowsFaceFor(const QString &family, const QString &currentFace = QString());
