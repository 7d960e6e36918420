#pragma once

class AppFolders;

#include "settings/MainOptions.h"

#include <QStringList>

// The options file WorkFolder/conf/<program>.conf: code page 932 text, one "[KEY]=value" line
// per option, always written as the same sixteen lines.
class OptionsFile
{
public:
    // WorkFolder/conf/<program>.conf
    static QString pathFor(const AppFolders &environment);
    // Applies the file's lines to options. A missing file changes nothing and is no error;
    // false, with a message naming the file, when it cannot be read, is not a regular file or
    // is too large: options then keep their defaults.
    static bool read(const QString &path, MainOptions *options, QString *error = nullptr);
    // Writes the sixteen lines through a temporary file and a rename.
    static bool write(const QString &path, const MainOptions &options, QString *error = nullptr);

    // The two halves, for callers that hold the lines themselves.
    static void apply(const QStringList &lines, MainOptions *options);
    static QStringList lines(const MainOptions &options);
};
