#include "base/CodePage932File.h"

#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr char kWindows31J[] = "windows-31j";
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The characters Unicode mappings of JIS X 0208 give where code page 932 has a form of its own.
constexpr std::pair<char16_t, char16_t> kOwnForms[] = {
    {u'\u301C', u'\uFF5E'}, // wave dash -> full-width tilde
    {u'\u2212', u'\uFF0D'}, // minus sign -> full-width hyphen-minus
    {u'\u2014', u'\u2015'}, // em dash -> horizontal bar
    {u'\u2016', u'\u2225'}, // double vertical line -> parallel to
    {u'\u00A2', u'\uFFE0'}, // cent sign
    {u'\u00A3', u'\uFFE1'}, // pound sign
    {u'\u00AC', u'\uFFE2'}, // not sign
    {u'\u00A6', u'\uFFE4'}, // broken bar
    {u'\u00A5', u'\uFFE5'}, // yen sign
};

bool encodable(QStringView text)
{
    QStringEncoder encoder(kWindows31J, QStringConverter::Flag::Stateless);
    // The encoder works when its result is taken, not when encode is called.
    const QByteArray bytes = encoder.encode(text);
    Q_UNUSED(bytes);
    return !encoder.hasError();
}

} // namespace

QString CodePage932File::codePage932Forms(QString text)
{
    for (QChar &c : text) {
        for (const auto &[other, own] : kOwnForms) {
            if (c.unicode() == other) {
                c = QChar(own);
                break;
            }
        }
    }
    return text;
}

QString CodePage932File::fitted(const QString &text, QStringList *replaced)
{
    QString mapped = codePage932Forms(text);
    if (encodable(mapped))
        return mapped;
    // Character by character (a pair of surrogates is one character): only what cannot be
    // held is replaced.
    QString out;
    out.reserve(mapped.size());
    for (qsizetype i = 0; i < mapped.size();) {
        const qsizetype length =
            mapped.at(i).isHighSurrogate() && i + 1 < mapped.size() && mapped.at(i + 1).isLowSurrogate() ? 2
                                                                                                         : 1;
        const QStringView character = QStringView(mapped).mid(i, length);
        if (encodable(character)) {
            out += character;
        } else {
            out += u'?';
            if (replaced && !replaced->contains(character.toString()))
                replaced->append(character.toString());
        }
        i += length;
    }
    return out;
}

QString CodePage932File::decode(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom)) {
        // Exactly one mark is ours: a text that itself begins with U+FEFF keeps it.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(bytes).sliced(kUtf8Bom.size()));
    }
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        QString text = decoder.decode(bytes);
        // Damaged UTF-16 leaves halves of surrogate pairs, which no file can hold again: they
        // read as U+FFFD, as every other undecodable byte does.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                text[i] = QChar(QChar::ReplacementCharacter);
        }
        return text;
    }
    QStringDecoder codePage(kWindows31J, QStringConverter::Flag::Stateless);
    const QString text = codePage.decode(bytes);
    if (!codePage.hasError())
        return text;
    // A file saved as UTF-8 without a byte-order mark (as most editors do now) is seldom valid
    // code page 932, while a code page 932 file is almost never valid UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString utf8Text = utf8.decode(bytes);
    return utf8.hasError() ? text : utf8Text;
}

QByteArray CodePage932File::encode(const QString &text)
{
    QStringEncoder encoder(kWindows31J, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    return kUtf8Bom + text.toUtf8();
}

QStringList CodePage932File::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool CodePage932File::readLines(const QString &path, QStringList *lines, QString *error, qint64 maxBytes)
{
    QByteArray bytes;
    QString problem;
    switch (SettingsFileReader::read(path, maxBytes, &bytes, &problem)) {
    case SettingsFileReader::Result::Read:
        *lines = splitLines(decode(bytes));
        return true;
    case SettingsFileReader::Result::Missing:
        problem = u"ファイル %1 がありません。"_s.arg(QDir::toNativeSeparators(path));
        break;
    case SettingsFileReader::Result::Refused:
        break;
    }
    if (error)
        *error = problem;
    return false;
}

bool CodePage932File::writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n"_s;
    }
    return OutputFile::replaceOwnFile(path, encode(text), error);
}
