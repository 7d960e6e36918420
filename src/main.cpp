#include "app/AppEnvironment.h"
#include "app/BatchOutput.h"
#include "app/CheckReport.h"
#include "app/CommandLine.h"
#include "app/DataCommands.h"
#include "app/ServerCommands.h"
#include "app/SingleSlipOutput.h"
#include "base/AllocatorTuning.h"
#include "layout/render/FontSubstitutions.h"
#include "ui/MainWindow.h"
#include "ui/common/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Scripts read command-line errors from stderr as one line: Qt's own notices (a missing runtime
// folder, painter warnings) would get in between, so only serious ones pass.
void seriousMessagesOnly(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // Before Qt allocates anything.
    AllocatorTuning::keepLargeBlocksInHeap();
    // The edition is the name the program was started by: the six names are links to one binary.
    const QString programFileName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    // Every argument is ours, checked before the application object exists: the window takes
    // none, and a mistake (whatever it looks like) is one line and exit 2, with or without a
    // display. File names are taken as the system passes them, byte for byte.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    CommandLine line;
    QString error;
    if (!CommandLine::parse(arguments, &line, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    if (line.mode != CommandLine::Mode::Window) {
        qInstallMessageHandler(seriousMessagesOnly);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // Qt sees no arguments: they were all ours.
    int qtArgc = 1;
    Application app(qtArgc, argv);
    installFontSubstitutions();
    QTextStream out(stdout);
    QTextStream err(stderr);

    AppEnvironment env(programFileName, QCoreApplication::applicationDirPath());
    if (line.mode != CommandLine::Mode::Window)
        env.setNoticeOutput(
            [&err](const QString &notice) { err << QString(notice).replace(u'\n', u' ') << Qt::endl; });
    switch (line.mode) {
    case CommandLine::Mode::Help:
        out << CommandLine::usage();
        return 0;
    case CommandLine::Mode::Check:
        return runCheck(env, out, err);
    case CommandLine::Mode::Pdf:
        return BatchOutput::runPdf(env, line, out, err);
    case CommandLine::Mode::Png:
        return BatchOutput::runPng(env, line, out, err);
    case CommandLine::Mode::TestPage:
        return BatchOutput::runTestPage(env, line, out, err);
    case CommandLine::Mode::Export:
    case CommandLine::Mode::Import:
        return line.format->runCommand(env, line.formatArguments, out, err);
    case CommandLine::Mode::Backup:
    case CommandLine::Mode::Restore:
        return DataCommands::run(env, line, out, err);
    case CommandLine::Mode::PasteMail:
    case CommandLine::Mode::Reprint:
        return SingleSlipOutput::run(env, line, out, err);
    case CommandLine::Mode::CreateSchema:
    case CommandLine::Mode::MigrateTo:
        return ServerCommands::run(env, line, out, err);
    case CommandLine::Mode::Window:
        break;
    }

    MainWindow window(env);
    if (!window.prepare(&error) || !window.start(&error)) {
        QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), error);
        return 1;
    }
    window.show();
    return app.exec();
}
