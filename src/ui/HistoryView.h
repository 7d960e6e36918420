#pragma once

#include <QWidget>

class AppEnvironment;
class HistoryModel;
class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class HistoryRecordDialog;

// The page "印刷履歴": the sending history of this edition in the grid rirekiGrid, with the
// search box, header sorting and the history record editor on double click. The main window
// embeds it in its right-hand page control and calls readHistory when the page is shown.
class HistoryView : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryView(const AppEnvironment &environment, QWidget *parent = nullptr);

    // Reads the grid again with the current search text and sort state. Database errors throw
    // DatabaseError (shown by the application) and leave the grid as it was.
    void readHistory();

    // The ID of the selected record, or an empty text (no selection, or the empty row).
    QString selectedRecordId() const;
    // The IDs of every selected record, in the list's order.
    QList<qint64> selectedRecordIds() const;
    // The grid's context menu offers this action ("送り状データの書き出し" of the selected rows).
    void setCarrierExportAction(QAction *carrierExport);
    // Opens the history record editor for the selected record; nothing when there is none.
    void editSelectedRecord();

    // The buttons "履歴から印刷" and "履歴からご依頼人登録" run these commands of the main
    // window; without them the buttons stay disabled.
    void setReuseActions(QAction *printFromHistory, QAction *recipientFromHistory);

    HistoryModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_search; }
    HistoryRecordDialog *editor() const { return m_editor; }

private:
    void headerClicked(int column);

    HistoryModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_recipientButton = nullptr;
    HistoryRecordDialog *m_editor = nullptr;
};
