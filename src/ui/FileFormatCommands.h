#pragma once

#include "ui/dialogs/CarrierExportDialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class AppEnvironment;
class OrderImportDialog;
class QMimeData;
class QWidget;

// The File menu's entries of the file formats (FormatRegistry) without a designed action: the
// order files open OrderImportDialog, the carriers' files CarrierExportDialog, any other export
// asks for its file and writes it, any other import asks for its files and reads them. A new
// format needs nothing here unless it brings a dialog of its own.
class FileFormatCommands
{
public:
    struct Context
    {
        QWidget *owner = nullptr;
        const AppEnvironment *env = nullptr;
        std::function<QList<qint64>()> selectedHistoryIds;
        std::function<QStringList()> checkedRecipientIds;
        // The window's continuous run over these recipients; true when it printed.
        std::function<bool(const QStringList &recipientIds)> printRecipients;
        std::function<void()> recipientsChanged;
        std::function<void()> historyChanged;
        // File dialogs; empty: Qt's. Empty answers: cancelled.
        std::function<QStringList(const QString &caption, const QString &filter)> chooseOpenFiles;
        std::function<QString(const QString &caption, const QString &filter)> chooseSaveFile;
    };

    explicit FileFormatCommands(const Context &context);

    // The entry of a format (its id).
    void run(const QString &formatId);
    // "注文ファイルの取り込み" over these files (one, or Yahoo!'s two).
    void importOrders(const QStringList &paths);
    // "送り状データの書き出し", the carrier chosen (empty: the first) and the rows' source.
    void exportCarrier(CarrierExportDialog::Source source, const QString &carrierId = QString());

    // The local files of a drop when it can be an order download (one or two files), else empty.
    static QStringList orderFiles(const QMimeData *data);

private:
    void showMessage(const QString &text, const QStringList &details = {});

    Context m_context;
};
