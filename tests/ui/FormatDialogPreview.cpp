// Shows one of the file formats' dialogs, for looking at it without the main window:
// format_dialog_preview <program name> orders FILE [FILE2] | carrier | settings b2|ehiden3|clickpost
#include "app/AppEnvironment.h"
#include "base/Edition.h"
#include "ui/dialogs/CarrierExportDialog.h"
#include "ui/dialogs/CarrierSettingsDialog.h"
#include "ui/dialogs/OrderImportDialog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Never the user's real data: without OMBARO_APPDATA a throw-away folder is used.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("OMBARO_APPDATA"))
        qputenv("OMBARO_APPDATA", QFile::encodeName(scratch.path()));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    AppEnvironment env(args.value(1, u"miroha_xe2"_s), QStringLiteral(OMBARO_PROGRAM_DIR));
    QApplication::setApplicationDisplayName(Edition::info(env.editionCode()).title);
    QString error;
    AppEnvironment::DatabaseState state;
    if (!env.prepareFolders(&error) || !env.prepareDatabases(&state, &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    const QString which = args.value(2, u"orders"_s);
    if (which == u"orders"_s) {
        OrderImportDialog dialog({&env, [](const QStringList &) { return false; }, {}});
        if (!dialog.load(args.mid(3), &error)) {
            QTextStream(stderr) << error << '\n';
            return 1;
        }
        return dialog.exec();
    }
    if (which == u"carrier"_s) {
        CarrierExportDialog::Context context;
        context.env = &env;
        context.selectedHistoryIds = [] { return QList<qint64>{1, 2, 3}; };
        context.checkedRecipientIds = [] { return QStringList{u"1"_s}; };
        CarrierExportDialog dialog(context);
        return dialog.exec();
    }
    CarrierSettingsDialog dialog(args.value(3, u"b2"_s), env.confFolder());
    return dialog.exec();
}
