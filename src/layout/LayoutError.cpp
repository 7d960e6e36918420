#include "layout/LayoutError.h"

using namespace Qt::StringLiterals;

QString LayoutError::message() const
{
    const QString file = fileName.isEmpty() ? u"(名前なし)"_s : fileName;
    if (kind == Kind::UnreadableImage) {
        return u"レイアウトファイル「%1」の%2行目: 画像ファイル「%3」を読み込めません。"
               "この行から後の項目は表示・印刷されません。"_s.arg(file)
                   .arg(lineNumber)
                   .arg(value);
    }
    if (kind == Kind::OutOfRange) {
        return u"レイアウトファイル「%1」の%2行目: %3番目の項目「%4」が範囲外です。"
               "この行から後の項目は表示・印刷されません。"_s.arg(file)
                   .arg(lineNumber)
                   .arg(field)
                   .arg(value);
    }
    return u"レイアウトファイル「%1」の%2行目: %3番目の項目「%4」が数値ではありません。"
           "この行から後の項目は表示・印刷されません。"_s.arg(file)
               .arg(lineNumber)
               .arg(field)
               .arg(value);
}
