/*
 * Splits the main window's start-up into two steps, each stopping with false and a message:
 * FormCreate has to run first, because it prepares the folders and sets the display name that
 * FormShow then uses for the databases and the title.
 */
#include "shell/Tftegiru.h"

#include "shell/Edition.h"
#include "shell/Messages.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {
const QString kConfirm = u"確認"_s;
const QString kZipDirectoryMissing = u"郵便番号データベースがありません"_s;
} // namespace

Tftegiru::Tftegiru(const AppEnvironment &environment, QWidget *parent)
    : QMainWindow(parent), m_env(environment)
{
}

bool Tftegiru::FormCreate(QString *error)
{
    if (!m_env.prepareFolders(error))
        return false;
    const EditionInfo &edition = Edition::info(m_env.editionCode());
    // Set application-wide, so the error boxes of Application::notify carry the edition's title
    // too.
    QGuiApplication::setApplicationDisplayName(edition.title);
    return true;
}

bool Tftegiru::FormShow(QString *error)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    AppEnvironment::DatabaseState state;
    if (!m_env.prepareDatabases(&state, error))
        return false;
    // Only a notice: a missing or damaged postal-code directory does not stop the start-up, unlike
    // a false return above.
    if (state.zipDirectoryMissing)
        InfoMessage(this, kConfirm, kZipDirectoryMissing);
    resize(1366, 768);
    return true;
}
