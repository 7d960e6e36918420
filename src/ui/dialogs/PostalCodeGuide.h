#pragma once

#include "store/PostalDirectory.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The postal-code guide ("郵便番号表"): finds postal codes by any part of the code or of the
// address in the postal-code directory and returns the row the user double-clicks (or picks with
// Enter). Callers may put a search text in first; the search box keeps the last text otherwise.
class PostalCodeGuide : public QDialog
{
    Q_OBJECT

public:
    explicit PostalCodeGuide(const PostalDirectory &directory, QWidget *parent = nullptr);

    void setSearchText(const QString &text);
    // Runs the search of the search box and fills the grid.
    void search();
    // The picked row after OK; empty values when none.
    PostalRow selectedRow() const;
    int shownRows() const;
    QString countText() const;
    // A double click on a grid row: closes with OK when the row holds a postal code.
    void pickRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    PostalDirectory m_directory;
    QList<PostalRow> m_rows;
    QLineEdit *m_searchBox;
    QPushButton *m_searchButton;
    QTableWidget *m_grid;
    QLabel *m_panels[5] = {};
};
