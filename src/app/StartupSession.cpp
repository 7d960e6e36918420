/*
 * Runs the start-up steps on objects the caller owns and reports to its Steps in between. run
 * wraps runSteps so that a DatabaseError from a step becomes a false result with a message. The
 * printer settings have to be read before the layout is opened, because the paper decision at the
 * end looks at the page layout they filled.
 */
#include "app/StartupSession.h"

#include "base/Edition.h"
#include "layout/FormPaper.h"
#include "layout/StyleFiles.h"
#include "settings/OptionsFile.h"
#include "settings/PrinterSettingsFile.h"
#include "settings/PrinterSetup.h"
#include "slip/SlipComposer.h"
#include "store/DatabaseError.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

StartupSession::StartupSession(AppEnvironment &env, const Parts &parts) : m_env(env), m_parts(parts) {}

QString StartupSession::printerSettingsPath() const
{
    return QDir(m_env.confFolder()).filePath(m_env.settingsFileName(u"prt"_s));
}

QString StartupSession::optionsPath() const
{
    return QDir(m_env.confFolder()).filePath(m_env.settingsFileName(u"conf"_s));
}

QString StartupSession::layoutFileName() const
{
    return m_layoutOverride.isEmpty() ? Edition::info(m_env.editionCode()).layoutFileName : m_layoutOverride;
}

bool StartupSession::run(Steps &steps, QString *error)
{
    // Start-up runs before the event loop: a database file without its tables ends it with the
    // message instead of the process.
    try {
        return runSteps(steps, error);
    } catch (const DatabaseError &e) {
        *error = e.message();
        return false;
    }
}

bool StartupSession::runSteps(Steps &steps, QString *error)
{
    // Returns true when the caller wants to go on. The text is taken by value and handed to
    // carryOn by reference, so carryOn may reword it and the reworded text is what ends up in
    // error.
    const auto problem = [&](Step step, QString text) {
        if (steps.carryOn(step, text))
            return true;
        *error = text;
        return false;
    };

    QString text;
    // The second operand is evaluated just when the read failed, so carryOn is not asked about a
    // file that was read.
    if (!PrinterSettingsFile::read(printerSettingsPath(), &m_parts.printer, &text) &&
        !problem(Step::PrinterSettings, text))
        return false;
    steps.printerSettingsRead();
    if (!OptionsFile::read(optionsPath(), &m_parts.options, &text) && !problem(Step::Options, text))
        return false;
    steps.optionsRead();

    AppEnvironment::DatabaseState state;
    // A failure here is not offered to carryOn: prepareDatabases gets error directly and the
    // start-up ends.
    if (!m_env.prepareDatabases(&state, error))
        return false;
    steps.databasesReady(state);

    StyleFiles::styleNew(m_parts.sheet);
    const QString layoutName = layoutFileName();
    if (layoutName.isEmpty()) {
        if (!problem(Step::NoLayoutFile, u"この版にはレイアウトファイルがありません。"_s))
            return false;
    } else if (!m_layoutOverride.isEmpty() &&
               !QFileInfo(QDir(m_env.styleFolder()).filePath(layoutName)).isFile()) {
        if (!problem(Step::Layout, u"レイアウトファイル %1 がありません。"_s.arg(QDir::toNativeSeparators(
                                       QDir(m_env.styleFolder()).filePath(layoutName)))))
            return false;
    } else {
        steps.beforeLayout();
        StyleFiles::Hooks hooks;
        SlipComposer &composer = m_parts.composer;
        hooks.afterLoad = [&composer](StyleSheet &) { composer.applyDateItems(); };
        if (!StyleFiles::styleOpen(m_parts.sheet, QDir(m_env.styleFolder()).filePath(layoutName), m_env,
                                   m_parts.layout, hooks, &text) &&
            !problem(Step::Layout, text))
            return false;
        // The stored paper belongs to the edition's own form; another form brings its paper
        // (the stored printer and source stay).
        const bool otherForm = !m_layoutOverride.isEmpty() &&
                               m_layoutOverride != Edition::info(m_env.editionCode()).layoutFileName;
        // Reached also when styleOpen failed and carryOn chose to go on. An override that names
        // the edition's own file does not count as another form, so stored settings then keep
        // their paper unless isFormPaperTurned says otherwise.
        if (otherForm || !QFileInfo::exists(printerSettingsPath()) ||
            isFormPaperTurned(m_parts.printer.pageLayout, layoutName))
            preparePageForLayout(m_parts.printer.pageLayout, layoutName, m_parts.layout.landscape);
    }
    // Runs on each path that goes on, with or without an opened layout.
    m_parts.composer.clearValueItems();
    return true;
}
