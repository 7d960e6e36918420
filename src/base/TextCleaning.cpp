#include "base/TextCleaning.h"

namespace {

bool isNonCharacter(char16_t c)
{
    return c == 0xFFFE || c == 0xFFFF;
}

// The text with surrogate pairs kept whole (unless they encode a non-character), lone halves
// and U+FFFE/U+FFFF dropped, and every other code unit left to keep(c, out, next, &i), which may
// step over the next one.
template <typename Keep> QString filtered(const QString &text, Keep keep)
{
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
                // U+nFFFE and U+nFFFF of every plane are no characters either.
                if ((code & 0xFFFE) != 0xFFFE) {
                    result.append(text.at(i));
                    result.append(text.at(i + 1));
                }
                ++i;
            }
            continue;
        }
        if (QChar::isLowSurrogate(c) || isNonCharacter(c))
            continue;
        keep(c, &result, i + 1 < size ? text.at(i + 1).unicode() : char16_t(0), &i);
    }
    return result;
}

} // namespace

QString WithoutControlCharacters(const QString &text)
{
    bool clean = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || c.isSurrogate() || isNonCharacter(u)) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    return filtered(text, [](char16_t c, QString *out, char16_t next, qsizetype *i) {
        if (c == u'\r' && next == u'\n') {
            out->append(u' ');
            ++*i;
        } else if (c == u'\t' || c == u'\r' || c == u'\n') {
            out->append(u' ');
        } else if (!(c < 0x20 || (c >= 0x7F && c <= 0x9F))) {
            out->append(QChar(c));
        }
    });
}

QString XmlCharactersOnly(const QString &text)
{
    return filtered(text, [](char16_t c, QString *out, char16_t, qsizetype *) {
        if (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            out->append(QChar(c));
    });
}

bool IsXmlSafeUtf8(QByteArrayView utf8)
{
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar b = uchar(utf8[i]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return false;
        // U+FFFE and U+FFFF: EF BF BE and EF BF BF. Invalid sequences are left to the caller's
        // decoding (which turns them into U+FFFD).
        if (b == 0xEF && i + 2 < utf8.size() && uchar(utf8[i + 1]) == 0xBF &&
            (uchar(utf8[i + 2]) & 0xFE) == 0xBE)
            return false;
        if (b >= 0x80 && (b & 0xC0) != 0x80 && (b < 0xC2 || b > 0xF4))
            return false;
        if (b == 0xED && i + 1 < utf8.size() && uchar(utf8[i + 1]) >= 0xA0)
            return false; // an encoded surrogate
    }
    return true;
}

QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text.trimmed();
}
