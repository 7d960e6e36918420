#pragma once

#include "app/RecordListModel.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

// The sender search: the user picks the sender that filters the recipient list. Its rows are
// the copy the main window's sender list gives it; sort state and selection persist between
// openings.
class SenderSearchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SenderSearchDialog(QWidget *parent = nullptr);

    void setRows(const QList<RecordListModel::Row> &rows);
    // Opens modally with the window caption, the heading and the sender group's caption.
    int open(const QString &caption, const QString &heading, const QString &groupCaption);
    // The chosen sender's ID and name; an empty ID when no row is selected.
    QString selectedId() const;
    QString selectedName() const;
    RecordListModel *model() const { return m_model; }

private:
    int selectedRow() const;

    RecordListModel *m_model;
    QLabel *m_heading;
    QPushButton *m_clearButton;
    QPushButton *m_runButton;
    QGroupBox *m_senderGroup;
    QTableView *m_senderList;
};
