#pragma once

#include "app/AppEnvironment.h"

#include <QString>

class SlipComposer;
struct PrinterSetup;
class StyleSheet;
struct LayoutControls;
struct MainOptions;

// The start-up steps the window and the command line share, in this order: the printer
// settings, the options, the databases, the edition's layout (with its date items), the cleared
// value items, and the layout's paper when no printer settings are stored. The folders are made
// ready before, by AppEnvironment::prepareFolders. The caller owns what the steps fill (Parts)
// and adds its own work between the steps (Steps): the window shows a problem and goes on, the
// command line stops at it.
class StartupSession
{
public:
    // The settings or layout steps that can go wrong without ending a window's start-up.
    enum class Step { PrinterSettings, Options, Layout, NoLayoutFile };

    class Steps
    {
    public:
        virtual ~Steps() = default;
        // A step went wrong with problem (in Japanese, naming the file): true goes on without
        // what it would have read, false ends the start-up with problem as the error.
        virtual bool carryOn(Step step, QString &problem) = 0;
        virtual void printerSettingsRead() {}
        virtual void optionsRead() {}
        virtual void databasesReady(const AppEnvironment::DatabaseState &) {}
        // Before the layout is opened: the date items follow the composer's controls.
        virtual void beforeLayout() {}
    };

    struct Parts
    {
        PrinterSetup &printer; // the printer's settings; the caller makes them current
        MainOptions &options;
        StyleSheet &sheet;
        LayoutControls &layout;
        SlipComposer &composer;
    };

    StartupSession(AppEnvironment &env, const Parts &parts);

    // Runs the steps. False with the reason when a database cannot be made ready, a database
    // error ends a step, or steps.carryOn says so.
    bool run(Steps &steps, QString *error);

    // conf/<program>.prt and conf/<program>.conf.
    QString printerSettingsPath() const;
    QString optionsPath() const;
    // The layout file name the session opens: the one given to useLayout, else the edition's
    // (empty for edition 60).
    QString layoutFileName() const;
    // Opens this layout file of the style folder instead of the edition's (empty: the
    // edition's). It must exist: a missing one is a layout problem, never a reason to restore
    // the factory files over the user's adjusted layouts.
    void useLayout(const QString &fileName) { m_layoutOverride = fileName; }

private:
    bool runSteps(Steps &steps, QString *error);

    AppEnvironment &m_env;
    Parts m_parts;
    QString m_layoutOverride;
};
