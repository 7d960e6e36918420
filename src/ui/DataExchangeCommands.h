#pragma once

#include <QString>
#include <QUrl>
#include <QVector>

#include <functional>

class AppEnvironment;
class QWidget;
struct ExportResult;

// The window's data commands: "CSVファイル出力" (address book), "CSV出力" (senders), "履歴をエクセル
// 出力" (history workbook), "データのバックアップ" and "データのリストア". They ask for the file or
// folder, run the exchange code the command line runs too, and say what happened.
class DataExchangeCommands
{
public:
    struct Context
    {
        QWidget *owner = nullptr;
        const AppEnvironment *env = nullptr;
        // The history list's record IDs in its order (read first when it was never shown).
        std::function<QVector<qint64>()> historyIds;
        // After a restore: clear the print selection, read the lists and the history again and
        // compose the slip shown.
        std::function<void()> afterRestore;

        // The dialogs; empty: the Qt file dialogs. They return the chosen path, or an empty text
        // when the user cancelled.
        std::function<QString(const QString &folder, const QString &suggestedName)> chooseCsvFile;
        std::function<QString(const QString &folder, const QString &suggestedName)> chooseWorkbookFile;
        std::function<QString(const QString &caption, const QString &startFolder)> chooseFolder;
        // Opens a finished workbook with the desktop's program; empty: QDesktopServices.
        std::function<bool(const QUrl &)> openFile;
    };

    explicit DataExchangeCommands(const Context &context);

    // Takes over the dialogs and the opener that dialogs sets (tests answer them themselves).
    void replaceDialogs(const Context &dialogs);

    void exportAddressBook();
    void exportSenders();
    void exportHistory();
    void backup();
    void restore();

    // The folder the folder dialog starts in: the last one chosen, else the documents folder.
    QString lastFolder() const;

private:
    QString askCsvFile();
    QString askFolder(const QString &caption);
    void showNotice(const QString &text);
    void showFailure(const QString &text);
    void showExportDone(const ExportResult &result, const QString &file);
    // True (and the reason shown) when file is one of the program's own files or not a regular
    // file: an export never overwrites the address book or a layout, however it was chosen.
    bool refusedTarget(const QString &file);

    Context m_context;
    QString m_lastFolder;
};
