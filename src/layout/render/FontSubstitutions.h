#pragma once

// Layouts name Windows faces ("ＭＳ 明朝", "メイリオ" ...). Maps them to the installed Japanese
// faces with similar metrics (IPA Mincho / Gothic), so preview and print show real Japanese
// glyphs. Call once after the application object exists.
void installFontSubstitutions();
