#pragma once

class AppFolders;

#include <QByteArray>
#include <QString>

// The main window's outer size and screen position, as the window file keeps them.
struct WindowPlacement
{
    int width = 1350;
    int height = 755;
    int top = 5;
    int left = 5;
};

// The window file WorkFolder/ini/<program>.xml: UTF-8 XML whose root is named after the program
// file name without extension and holds one element Form with one child Form per value, the
// key in its attribute Name:
//   <miroha_xe2><Form><Form Name="Width">1366</Form>...</Form></miroha_xe2>
class WindowPlacementFile
{
public:
    // WorkFolder/ini/<program>.xml, and the root element name of this program's file.
    static QString pathFor(const AppFolders &environment);
    static QString rootNameFor(const AppFolders &environment);
    // Reads the placement. A missing file gives the defaults; a missing or non-numeric key
    // keeps its default. False (with the defaults) when the file exists but is no readable XML.
    static bool read(const QString &path, WindowPlacement *placement, QString *error = nullptr);
    // The same for the file's bytes.
    static bool parse(const QByteArray &bytes, WindowPlacement *placement, QString *error = nullptr);
    // Writes Width, Height, TOP and LEFT under a root element named rootName, through a temporary
    // file and a rename.
    static bool write(const QString &path, const QString &rootName, const WindowPlacement &placement,
                      QString *error = nullptr);
    // The root element's name for a program file name: without extension, and made a valid XML
    // name should the file name start with a digit or hold other characters.
    static QString rootNameFor(const QString &programFileName);
};
