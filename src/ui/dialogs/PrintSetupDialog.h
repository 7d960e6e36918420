#pragma once

#include "settings/PrinterChoice.h"

#include <QDialog>
#include <QList>
#include <QPageSize>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

// The print set-up dialog: printer (or a PDF file), paper, orientation and paper source. It
// offers the forms' own papers first and never changes a paper the user did not change, unlike
// the platform's dialogs, which fall back to their default paper for a custom size. Used before
// every print (caption "印刷") and by "用紙設定".
class PrintSetupDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Purpose { Print, Setup };

    // formPapers: the papers of the forms, offered first; the printer's current paper is
    // selected (added when it is none of the offered ones).
    PrintSetupDialog(const QPrinter &printer, const QList<QPageSize> &formPapers, Purpose purpose,
                     QWidget *parent = nullptr);

    // The choice as the controls stand.
    PrinterChoice choice() const;

    // What the user should know before printing (a stored paper that is not the form's, values
    // too long for their boxes), one line each above the choices; none: nothing is shown.
    void setNotes(const QStringList &notes);

    // Runs the dialog on printer and applies the choice on OK. True when accepted.
    static bool run(QPrinter *printer, Purpose purpose, QWidget *parent, const QStringList &notes = {});

private:
    void printerChanged();
    void browse();
    bool validate();
    void done(int result) override;

    QList<QPageSize> m_sizes;
    QLabel *m_notes;
    QComboBox *m_printers;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QComboBox *m_papers;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QComboBox *m_sources;
};
