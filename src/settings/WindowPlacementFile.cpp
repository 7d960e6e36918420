/*
 * Keeps the main window's size and position in a small XML file. The path comes from the program's
 * folders and settings name, the root element from its file name. Reading passes the file's bytes
 * through parse, which fills a local copy and hands it over only when the whole document was well
 * formed, so callers get either the stored values or the defaults. Writing produces the same
 * three-level nesting that parse looks for.
 */
#include "settings/WindowPlacementFile.h"

#include "base/AppFolders.h"
#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

bool WindowPlacementFile::read(const QString &path, WindowPlacement *placement, QString *error)
{
    *placement = WindowPlacement();
    // The lambda gets the file's bytes and adds the path to parse's message. Both texts go into
    // one arg call, so a path that itself holds "%2" is not filled in a second time.
    return SettingsFileReader::readAndParse(
        path, SettingsFileReader::kSettingsCap, error, [&](const QByteArray &bytes) {
            QString damaged;
            if (parse(bytes, placement, &damaged))
                return true;
            if (error)
                *error = u"ファイル %1 を読み込めません(%2)。"_s.arg(QDir::toNativeSeparators(path), damaged);
            return false;
        });
}

bool WindowPlacementFile::parse(const QByteArray &bytes, WindowPlacement *placement, QString *error)
{
    *placement = WindowPlacement();
    // Values gather here and reach the caller only after the last token, so a file cut off after
    // Width does not give a half-read placement.
    WindowPlacement read;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Values sit at depth 3: root, the section Form, the value Form.
            if (depth != 3 || xml.name() != u"Form"_s)
                continue;
            // The key must be taken before readElementText, which moves the reader on to the end
            // element and leaves no attributes to ask for.
            const QString key = xml.attributes().value(u"Name"_s).toString();
            bool ok = false;
            // "1366" gives 1366, while "12px" or an empty text clears ok and the default stays. A
            // child element inside a value is an error to readElementText, which ends the loop and
            // fails the parse. When a key occurs twice the last number counts.
            const int value = xml.readElementText().trimmed().toInt(&ok);
            --depth; // readElementText consumed the end element
            if (!ok)
                continue;
            if (key == u"Width"_s)
                read.width = value;
            else if (key == u"Height"_s)
                read.height = value;
            else if (key == u"TOP"_s)
                read.top = value;
            else if (key == u"LEFT"_s)
                read.left = value;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = u"%1 (%2行目)"_s.arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    *placement = read;
    return true;
}

bool WindowPlacementFile::write(const QString &path, const QString &rootName,
                                const WindowPlacement &placement, QString *error)
{
    OutputFile file(path, OutputFile::Links::Refuse);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(u"1.0"_s);
    xml.writeStartElement(rootName);
    xml.writeStartElement(u"Form"_s);
    const std::pair<QString, int> values[] = {
        {u"Width"_s, placement.width},
        {u"Height"_s, placement.height},
        {u"TOP"_s, placement.top},
        {u"LEFT"_s, placement.left},
    };
    for (const auto &[key, value] : values) {
        xml.writeStartElement(u"Form"_s);
        xml.writeAttribute(u"Name"_s, key);
        xml.writeCharacters(QString::number(value));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The commit is tried only when all the XML was written; otherwise the function returns with
    // the file uncommitted.
    if (xml.hasError() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// "my app(1).exe" becomes "my_app_1_" and "2024.v2.exe" becomes "_2024.v2". A name such as ".exe"
// has an empty base name, so the whole file name is used and gives "_.exe"; an empty name gives
// "_".
QString WindowPlacementFile::rootNameFor(const QString &programFileName)
{
    QString name = QFileInfo(programFileName).completeBaseName();
    if (name.isEmpty())
        name = QFileInfo(programFileName).fileName();
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            c = u'_';
    }
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        name.prepend(u'_');
    return name;
}

QString WindowPlacementFile::pathFor(const AppFolders &environment)
{
    return environment.iniFolder() + u'/' + environment.settingsFileName(u"xml"_s);
}

QString WindowPlacementFile::rootNameFor(const AppFolders &environment)
{
    return rootNameFor(environment.programFileName());
}
