#pragma once

#include "base/Edition.h"

#include <QObject>
#include <QString>

#include <functional>

class DataStore;
class QAction;
class QProcess;
class QWidget;

// The window's "CSVファイルから取り込む": starts the import tool as a separate process with the
// hand-over folder and the edition, keeps the window responsive while it runs (closing is
// refused meanwhile, the command itself is disabled), and then imports the tool's hand-over
// file into the address book after asking how to treat duplicate names.
class CsvImportCommand : public QObject
{
    Q_OBJECT

public:
    struct Context
    {
        QWidget *window = nullptr;
        QAction *command = nullptr; // disabled while the tool runs
        QString toolPath;           // the tool beside the program
        QString handOverFolder;     // the edition's conf folder
        EditionCode editionCode = EditionCode::Senbaru;
        const DataStore *store = nullptr;
        std::function<QString()> selectedSenderId;
        std::function<void(bool)> setToolRunning;
        // Brings up the recipient page and reads the list again.
        std::function<void()> showRecipients;
    };

    explicit CsvImportCommand(const Context &context, QObject *parent = nullptr);
    ~CsvImportCommand() override;

    // Starts the tool (the command's handler). Returns at once; the import follows when the
    // tool has ended.
    void start();
    bool toolRunning() const { return m_process != nullptr; }
    // The part after the tool: imports the hand-over file, if the tool wrote one. Asks the
    // duplicate question unless an answer is given (tests).
    void importHandOver(int presetAnswer = 0);

signals:
    // The tool ended and what it handed over was dealt with (imported, refused or nothing).
    void finished();

private:
    void toolEnded();

    Context m_context;
    QProcess *m_process = nullptr;
};
