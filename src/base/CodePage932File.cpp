#include "base/CodePage932File.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

constexpr char kWindows31J[] = "windows-31j";
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

} // namespace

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

bool CodePage932File::readLines(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *lines = splitLines(decode(file.readAll()));
    return true;
}

bool CodePage932File::writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n"_s;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encode(text)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
