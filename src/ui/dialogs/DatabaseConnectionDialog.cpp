/*
 * Lets the user choose between local files and a database server, and lets a server be saved only
 * while the fields give exactly what a passing test was run with. load() fills the fields from the
 * stored setting; edits lead to updateState(), which compares them with the remembered passing
 * values and sets the save button. startTest() hands copies of the values to a worker thread, and
 * showTestResult() receives the outcome back in the window's thread. save() stores the password
 * first and the connection setting after it.
 */
#include "ui/dialogs/DatabaseConnectionDialog.h"

#include "settings/DatabaseConnectionSetting.h"
#include "settings/PasswordFile.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The dialog's texts, in one place.
const QString kTitle = u"データベースの接続先"_s;
const QString kLocalCaption = u"このパソコンのファイル"_s;
const QString kServerCaption = u"サーバー"_s;
const QString kHostCaption = u"ホスト:"_s;
const QString kPortCaption = u"ポート:"_s;
const QString kDatabaseCaption = u"データベース:"_s;
const QString kUserCaption = u"ユーザー:"_s;
const QString kPasswordCaption = u"パスワード:"_s;
const QString kTestCaption = u"接続テスト"_s;
const QString kSaveCaption = u"保存"_s;
const QString kCancelCaption = u"キャンセル"_s;
const QString kHostHint = u"例: 192.168.1.10 (空欄: このパソコン)"_s;
const QString kPasswordHint = u"空欄: 保存済みのパスワードを使う"_s;
const QString kTesting = u"接続しています…"_s;
const QString kTestFirst = u"保存する前に「接続テスト」で接続を確かめてください。"_s;
const QString kNextStart = u"保存した接続先は、次にプログラムを起動したときから使われます。"_s;
const QString kEnvironmentWins =
    u"環境変数 OMBARO_DATABASE が設定されているので、このパソコンではその接続先が使われます。"_s;
const QString kMissingField = u"%1を入れてください。"_s;
const QString kOtherForm = u"設定ファイルの接続先 %1 は、保存するとこの画面の内容に置き換わります。"_s;
const QString kPortDefault = u"5432"_s;
constexpr int kTestTimeoutSeconds = 5;

const char kHostKey[] = "host";
const char kPortKey[] = "port";
const char kDatabaseKey[] = "dbname";
const char kUserKey[] = "user";

// The result label interprets rich text, so the message is escaped: a server's error containing <
// or & would otherwise be read as markup. Both arguments are filled in by one arg() call, so a %1
// inside the message is not taken for a placeholder.
QString colored(const QString &text, bool good)
{
    return u"<span style=\"color:%1\">%2</span>"_s.arg(good ? u"#1a7f37"_s : u"#b22222"_s,
                                                       text.toHtmlEscaped());
}

} // namespace

// Creates the widgets first, then connects the signals and calls load() last: filling the fields
// fires textChanged, and updateState() then touches nearly all of the widgets, so they must exist
// by that time.
DatabaseConnectionDialog::DatabaseConnectionDialog(const AppFolders &folders, QWidget *parent)
    : QDialog(parent), m_folders(folders)
{
    setObjectName(u"DatabaseConnectionDialog"_s);
    setWindowTitle(kTitle);
    auto *layout = new QVBoxLayout(this);

    m_localChoice = new QRadioButton(kLocalCaption, this);
    m_localChoice->setObjectName(u"LocalFilesChoice"_s);
    m_serverChoice = new QRadioButton(kServerCaption, this);
    m_serverChoice->setObjectName(u"ServerChoice"_s);
    auto *choices = new QButtonGroup(this);
    choices->addButton(m_localChoice);
    choices->addButton(m_serverChoice);
    layout->addWidget(m_localChoice);
    layout->addWidget(m_serverChoice);

    auto *server = new QGroupBox(this);
    server->setObjectName(u"ServerBox"_s);
    auto *form = new QFormLayout(server);
    const auto field = [&](const QString &name, const QString &caption) {
        auto *edit = new QLineEdit(server);
        edit->setObjectName(name);
        form->addRow(caption, edit);
        return edit;
    };
    m_host = field(u"ServerHost"_s, kHostCaption);
    m_host->setPlaceholderText(kHostHint);
    m_port = field(u"ServerPort"_s, kPortCaption);
    m_port->setPlaceholderText(kPortDefault);
    // An empty port is still possible and is left out of the connection; the 5432 shown in the
    // empty box is only a hint, not a value that gets stored.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_port->setMaximumWidth(m_port->fontMetrics().horizontalAdvance(u"0000000000"_s));
    m_database = field(u"ServerDatabase"_s, kDatabaseCaption);
    m_user = field(u"ServerUser"_s, kUserCaption);
    m_password = field(u"ServerPassword"_s, kPasswordCaption);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(kPasswordHint);
    auto *testRow = new QHBoxLayout;
    m_testButton = new QPushButton(kTestCaption, server);
    m_testButton->setObjectName(u"ConnectionTestButton"_s);
    // Otherwise Enter pressed in one of the fields could start a test, as a dialog gives that key
    // to its auto-default buttons.
    m_testButton->setAutoDefault(false);
    testRow->addWidget(m_testButton);
    testRow->addStretch();
    form->addRow(testRow);
    m_testResult = new QLabel(server);
    m_testResult->setObjectName(u"ConnectionTestResult"_s);
    m_testResult->setWordWrap(true);
    m_testResult->setTextFormat(Qt::RichText);
    // Room for the longest sentence, so the dialog need not grow while it is shown.
    m_testResult->setMinimumWidth(m_testResult->fontMetrics().horizontalAdvance(u'あ') * 30);
    m_testResult->setMinimumHeight(m_testResult->fontMetrics().lineSpacing() * 3);
    m_testResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->addRow(m_testResult);
    layout->addWidget(server);

    m_notice = new QLabel(this);
    m_notice->setObjectName(u"ConnectionNotice"_s);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);

    m_buttons = new QDialogButtonBox(this);
    m_saveButton = m_buttons->addButton(kSaveCaption, QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(u"SaveButton"_s);
    QPushButton *cancel = m_buttons->addButton(kCancelCaption, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"CancelButton"_s);
    layout->addWidget(m_buttons);

    // Goes to save() rather than straight to accept(), because saving can fail and the dialog must
    // then stay open.
    connect(m_saveButton, &QPushButton::clicked, this, &DatabaseConnectionDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_testButton, &QPushButton::clicked, this, &DatabaseConnectionDialog::startTest);
    // The two choices exclude each other, so one button's signal covers a switch in either
    // direction.
    connect(m_localChoice, &QRadioButton::toggled, this, &DatabaseConnectionDialog::updateState);
    for (QLineEdit *edit : {m_host, m_port, m_database, m_user, m_password})
        connect(edit, &QLineEdit::textChanged, this, &DatabaseConnectionDialog::updateState);
    load();
}

// Known keys go to their fields and all other pairs to m_otherParameters, from where
// serverConnection() adds them again. With host=db port=5433 sslmode=require, the first two fill
// fields and sslmode is carried along unseen.
void DatabaseConnectionDialog::load()
{
    QString error;
    const DatabaseConnectionSetting setting = readDatabaseConnectionSettingFile(m_folders, &error);
    QStringList notices;
    if (!error.isEmpty())
        notices.append(error);
    QList<std::pair<QString, QString>> pairs;
    // A connection that cannot be split leaves the fields empty; the notice shows it in masked
    // form, so a password in it is not displayed.
    if (splitConnection(setting.connection, &pairs)) {
        for (const auto &[key, value] : std::as_const(pairs)) {
            if (key == QLatin1String(kHostKey))
                m_host->setText(value);
            else if (key == QLatin1String(kPortKey))
                m_port->setText(value);
            else if (key == QLatin1String(kDatabaseKey))
                m_database->setText(value);
            else if (key == QLatin1String(kUserKey))
                m_user->setText(value);
            else
                m_otherParameters.append({key, value});
        }
    } else if (!setting.connection.isEmpty()) {
        // A URI or service: shown, and replaced by the fields when saved.
        notices.append(kOtherForm.arg(maskedConnection(setting.connection)));
    }
    (setting.server ? m_serverChoice : m_localChoice)->setChecked(true);
    // The environment setting does not lock the dialog: the stored setting can still be edited,
    // and the notice tells that it is not the one in use here.
    if (databaseConnectionFromEnvironment())
        notices.append(kEnvironmentWins);
    notices.append(kNextStart);
    m_notice->setText(notices.join(u'\n'));
    // Needed even though the signals are connected: when the server is chosen first, m_localChoice
    // was unchecked before and stays so, which emits no toggled signal.
    updateState();
}

// The string also serves as the identity of a test, so equal field values must give equal text:
// the order of keys is fixed, values are trimmed and empty ones left out. With only database shop
// and user app filled in, the pairs are dbname=shop and user=app, followed by the kept parameters.
QString DatabaseConnectionDialog::serverConnection() const
{
    QList<std::pair<QString, QString>> pairs;
    const auto add = [&](const char *key, const QLineEdit *edit) {
        const QString value = edit->text().trimmed();
        if (!value.isEmpty())
            pairs.append({QLatin1String(key), value});
    };
    add(kHostKey, m_host);
    add(kPortKey, m_port);
    add(kDatabaseKey, m_database);
    add(kUserKey, m_user);
    pairs.append(m_otherParameters);
    return joinConnection(pairs);
}

// Names the first required field that is blank, or returns an empty string. Host and port may stay
// blank. The caption's last character, its colon, is cut off for the sentence.
QString DatabaseConnectionDialog::missingField() const
{
    if (m_database->text().trimmed().isEmpty())
        return kMissingField.arg(kDatabaseCaption.chopped(1));
    if (m_user->text().trimmed().isEmpty())
        return kMissingField.arg(kUserCaption.chopped(1));
    return QString();
}

// Derives the controls' state from the fields and the last passing test, so it is called again
// after each change to either of them.
void DatabaseConnectionDialog::updateState()
{
    const bool server = m_serverChoice->isChecked();
    // Nothing is disabled while a test runs (the keyboard focus would jump away, e.g. onto
    // キャンセル); a second press waits, and a result counts only for the values it was run with.
    const QList<QWidget *> serverControls = {m_host, m_port, m_database, m_user, m_password, m_testButton};
    for (QWidget *control : serverControls)
        control->setEnabled(server);
    // A null m_passedConnection means that no test has passed since the last one was started. The
    // password is compared separately because it is not part of the connection string, and
    // untrimmed, since spaces can belong to it.
    const bool passed = !m_passedConnection.isNull() && m_passedConnection == serverConnection() &&
                        m_passedPassword == m_password->text();
    // Local files need no test, but a running test blocks saving for them too.
    m_saveButton->setEnabled(!m_testRunning && (!server || passed));
    // A passing result no longer holds once a field changed.
    if (server && !passed && !m_testRunning && (m_testResult->text().isEmpty() || m_resultShowsPass)) {
        // Reached only with an empty label or an outdated success. A failure message therefore
        // stays readable while the user corrects the fields.
        m_testResult->setText(colored(kTestFirst, false));
        m_resultShowsPass = false;
    }
}

// The button stays enabled during a test, so a repeated press is ignored here; two workers never
// run for one dialog at the same time.
void DatabaseConnectionDialog::startTest()
{
    if (m_testRunning)
        return;
    const QString missing = missingField();
    if (!missing.isEmpty()) {
        m_testResult->setText(colored(missing, false));
        return;
    }
    // Copies are taken now because the fields remain editable while the worker runs. The same
    // copies come back with the result and say what it applies to.
    const QString connection = serverConnection();
    const QString password = m_password->text();
    m_testRunning = true;
    // An earlier pass is dropped before updateState() runs. If the new test fails, returning to
    // the old values does not enable saving; they must be tested again.
    m_passedConnection.clear();
    m_resultShowsPass = false;
    m_testResult->setText(kTesting);
    updateState();

    // libpq blocks for up to a few connect timeouts; the window stays responsive meanwhile.
    auto found = std::make_shared<ServerConnectionResult>();
    // The worker gets copies and the shared result, and touches no widget. The shared pointer
    // keeps the result alive for whichever side finishes last, even when the dialog is closed
    // during the test.
    QThread *worker = QThread::create([connection, password, found] {
        *found = testServerConnection(connection, password, kTestTimeoutSeconds);
    });
    // The thread has no parent and deletes itself after finishing, so closing the dialog neither
    // waits for it nor destroys it while it runs.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With this as the context object the call is queued to the window's thread and is dropped
    // when the dialog no longer exists. The worker has finished by then, so reading the result
    // needs no lock.
    connect(worker, &QThread::finished, this,
            [this, connection, password, found] { showTestResult(connection, password, *found); });
    worker->start();
}

// Remembers the values the test was run with, not what the fields hold now. If the user changed
// the host meanwhile, updateState() finds a difference, keeps saving disabled and replaces the
// success message by the request to test.
void DatabaseConnectionDialog::showTestResult(const QString &connection, const QString &password,
                                              const ServerConnectionResult &result)
{
    // Must be cleared before updateState(), which keeps the save button disabled for as long as it
    // is set.
    m_testRunning = false;
    m_testResult->setText(colored(result.message, result.usable()));
    m_resultShowsPass = result.usable();
    if (result.usable()) {
        m_passedConnection = connection;
        m_passedPassword = password;
    }
    updateState();
    // The focus moves on only if the user is still on the test button, so someone typing in a
    // field is not interrupted.
    if (m_saveButton->isEnabled() && m_testButton->hasFocus())
        m_saveButton->setFocus();
    emit connectionTested(result);
}

void DatabaseConnectionDialog::save()
{
    // An enabled button guarantees that no test is running and, for a server, that the fields
    // still match the passed values. The code below relies on both.
    if (!m_saveButton->isEnabled())
        return;
    QString error;
    DatabaseConnectionSetting setting;
    setting.server = m_serverChoice->isChecked();
    if (setting.server) {
        setting.connection = m_passedConnection;
        // An empty password means that the test passed without one typed here, so the password
        // file is left alone.
        if (!m_passedPassword.isEmpty()) {
            // Trimmed in the same way as in serverConnection(), so the entry is filed under the
            // values the connection is stored with.
            const PasswordFileEntry entry =
                PasswordFileEntry::forConnection(m_host->text().trimmed(), m_port->text().trimmed(),
                                                 m_database->text().trimmed(), m_user->text().trimmed());
            // Done before the setting is written: if the password cannot be stored, the setting
            // still names the previous connection.
            if (!PasswordFile::store(PasswordFile::path(), entry, m_passedPassword, &error)) {
                m_testResult->setText(colored(error, false));
                return;
            }
        }
    } else {
        // The server stays in the file for a later switch back (unless someone wrote a password
        // into it by hand, which is not kept).
        setting.connection = readDatabaseConnectionSettingFile(m_folders).connection;
        // What is kept comes from the file, not from the server fields: edits made there before
        // choosing the local files are not saved.
        if (connectionHasPassword(setting.connection))
            setting.connection.clear();
    }
    if (!writeDatabaseConnectionSetting(m_folders, setting, &error)) {
        m_testResult->setText(colored(error, false));
        return;
    }
    accept();
}
