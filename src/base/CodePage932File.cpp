#include "base/CodePage932File.h"

#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QFile>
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
