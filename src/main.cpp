#include "app/AppEnvironment.h"
#include "app/BatchOutput.h"
#include "app/CheckReport.h"
#include "app/CommandLine.h"
#include "app/CsvImportBatch.h"
#include "app/DataCommands.h"
#include "app/SingleSlipOutput.h"
#include "layout/render/FontSubstitutions.h"
#include "ui/MainWindow.h"
#include "ui/common/Application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The window takes no options: any "--" argument is a command-line run (or a mistake, reported
// on one line), which needs no display.
bool runsWithoutWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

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
    // The edition is the name the program was started by: the six names are links to one binary.
    const QString programFileName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const bool headless = runsWithoutWindow(argc, argv);
    if (headless) {
        qInstallMessageHandler(seriousMessagesOnly);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    Application app(argc, argv);
    installFontSubstitutions();
    QTextStream out(stdout);
    QTextStream err(stderr);

    CommandLine line;
    QString error;
    if (!CommandLine::parse(app.arguments().mid(1), &line, &error)) {
        err << error << Qt::endl;
        return 2;
    }

    AppEnvironment env(programFileName, QCoreApplication::applicationDirPath());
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
    case CommandLine::Mode::ExportCsv:
    case CommandLine::Mode::ExportSenders:
    case CommandLine::Mode::ExportHistory:
    case CommandLine::Mode::Backup:
    case CommandLine::Mode::Restore:
        return DataCommands::run(env, line, out, err);
    case CommandLine::Mode::PasteMail:
    case CommandLine::Mode::Reprint:
        return SingleSlipOutput::run(env, line, out, err);
    case CommandLine::Mode::Import:
        return CsvImportBatch::run(env, line, out, err);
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
