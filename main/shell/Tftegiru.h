#pragma once

#include "shell/AppEnvironment.h"

#include <QMainWindow>

// The main window: every command of the program runs inside its lifetime.
class Tftegiru : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tftegiru(const AppEnvironment &environment, QWidget *parent = nullptr);

    // Creation: folders and seeding. False with a message in Japanese when the program cannot
    // run (a data folder that cannot be created or written).
    bool FormCreate(QString *error);
    // First showing: database files and the first page. False when the databases are unusable.
    bool FormShow(QString *error);

    const AppEnvironment &environment() const { return m_env; }

private:
    AppEnvironment m_env;
};
