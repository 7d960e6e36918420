#pragma once

#include "store/DataStore.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

// The text list: the user's reusable goods and communication texts (ITEMS of the members file).
// Opened to manage them, or to pick one: a double click (or Enter) on an entry closes it with
// OK and the caller takes selectedText(). Created once and reused; read again at every showing.
class TextListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextListDialog(const DataStore &store, QWidget *parent = nullptr);

    // The heading: the caption of the main window's text-list button, asked for at every opening
    // (whoever opens the list, the window or an editor's "選択" button).
    void setHeadingSource(std::function<QString()> source) { m_headingSource = std::move(source); }
    // Opens modally (the list is read again).
    int openList();
    // The text of the selected entry (empty when no entry is selected).
    QString selectedText() const;
    QString selectedId() const;
    int entryCount() const;

    // The buttons' work, also for tests: each reports a failure with a message.
    void addEntry();
    void changeEntry(int row);
    void deleteSelected();
    // A double click on a row: closes with OK when the row holds an entry.
    void pickRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void read();
    int selectedRow() const;
    void selectId(const QString &id);

    DataStore m_store;
    std::function<QString()> m_headingSource;
    QLabel *m_heading;
    QTableWidget *m_grid;
    QPushButton *m_deleteButton;
    QPushButton *m_addButton;
    QPushButton *m_changeButton;
    QPushButton *m_cancelButton;
};
