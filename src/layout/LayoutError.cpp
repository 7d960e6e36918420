#include "layout/LayoutError.h"

using namespace Qt::StringLiterals;

namespace {

// A value as it can be shown: a NUL or another control character of the file (which a message
// box or a terminal would swallow or act on) is written as \xNN.
QString shown(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            result += u"\\x"_s + QString::number(uint(u), 16).toUpper().rightJustified(2, u'0');
        else
            result += c;
    }
    return result;
}

} // namespace

QString LayoutError::message() const
{
    const QString file = fileName.isEmpty() ? u"(名前なし)"_s : shown(fileName);
    const QString shownValue = shown(value);
    if (kind == Kind::UnreadableImage) {
        return u"レイアウトファイル「%1」の%2行目: 画像ファイル「%3」を読み込めません。"
               "この行から後の項目は表示・印刷されません。"_s.arg(file)
                   .arg(lineNumber)
                   .arg(shownValue);
    }
    if (kind == Kind::OutOfRange) {
        return u"レイアウトファイル「%1」の%2行目: %3番目の項目「%4」が範囲外です。"
               "この行から後の項目は表示・印刷されません。"_s.arg(file)
                   .arg(lineNumber)
                   .arg(field)
                   .arg(shownValue);
    }
    return u"レイアウトファイル「%1」の%2行目: %3番目の項目「%4」が数値ではありません。"
           "この行から後の項目は表示・印刷されません。"_s.arg(file)
               .arg(lineNumber)
               .arg(field)
               .arg(shownValue);
}
