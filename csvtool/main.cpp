/*
 * Starts the import tool: the application object comes first because fonts and widgets depend on
 * it, then the window is built from the first argument and the event loop runs.
 */
#include "CsvImportWindow.h"
#include "exchange/CsvHandOver.h"
#include "layout/render/FontSubstitutions.h"
#include "ui/common/Application.h"

#include <QFont>
#include <QScreen>

using namespace Qt::StringLiterals;

// kanpuro "FOLDER,CODE,": the main program starts it with its edition's conf folder and code.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    installFontSubstitutions();
    QApplication::setFont(QFont(u"メイリオ"_s));
    const QStringList arguments = app.arguments();
    // Index 0 is the program's name, so a list of size 1 carries no argument and gives a default
    // ToolArgument.
    const CsvHandOver::ToolArgument argument =
        arguments.size() > 1 ? CsvHandOver::parseToolArgument(arguments.at(1)) : CsvHandOver::ToolArgument();
    CsvImportWindow window(argument, QCoreApplication::applicationDirPath());
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
