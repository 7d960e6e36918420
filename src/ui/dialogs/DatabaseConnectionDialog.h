#pragma once

#include "base/AppFolders.h"
#include "store/ServerConnectionTest.h"

#include <QDialog>
#include <QList>

#include <utility>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "データベースの接続先": the local files of this computer or a PostgreSQL server (host, port,
// database, user, password). A server is saved only after "接続テスト" passed for exactly the
// values shown; the test runs off the window's thread. The password goes to the user's libpq
// password file, database.conf gets the connection without it. Choosing the local files keeps
// the server's connection in the file for a later switch back. The saved connection is used
// from the program's next start.
class DatabaseConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DatabaseConnectionDialog(const AppFolders &folders, QWidget *parent = nullptr);

    // The connection the server fields give (without the password).
    QString serverConnection() const;
    bool testRunning() const { return m_testRunning; }

signals:
    // A connection test ended (for the window's status and for tests).
    void connectionTested(const ServerConnectionResult &result);

private:
    void load();
    void updateState();
    void startTest();
    void showTestResult(const QString &connection, const QString &password,
                        const ServerConnectionResult &result);
    void save();
    QString missingField() const;

    AppFolders m_folders;
    QRadioButton *m_localChoice = nullptr;
    QRadioButton *m_serverChoice = nullptr;
    QLineEdit *m_host = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_testButton = nullptr;
    QLabel *m_testResult = nullptr;
    QLabel *m_notice = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_saveButton = nullptr;

    // Pairs of the stored connection other than the fields' (sslmode ...), kept when saving.
    QList<std::pair<QString, QString>> m_otherParameters;
    // What the last passing test was run with; the server may be saved only while the fields
    // still give exactly this.
    QString m_passedConnection;
    QString m_passedPassword;
    bool m_testRunning = false;
    bool m_resultShowsPass = false;
};
