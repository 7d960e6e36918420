#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class AppEnvironment;
class OrderShipmentModel;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// "注文ファイルの取り込み": the shipments of one or two order files in a table before anything is
// written, each problem in its row; the user unticks what should stay out, chooses to add them
// to the address book and/or print them now (and "print again" for orders printed before), and
// gets a summary of what was added, printed and left out. Writes through the same code as
// --import-orders.
class OrderImportDialog : public QDialog
{
    Q_OBJECT

public:
    struct Context
    {
        const AppEnvironment *env = nullptr;
        // A continuous run over these recipients in their order, as the window prints; true when
        // it printed (the user may cancel at the printer dialog).
        std::function<bool(const QStringList &recipientIds)> print;
        // The address book changed: the window reads its lists again.
        std::function<void()> recipientsChanged;
    };

    explicit OrderImportDialog(const Context &context, QWidget *parent = nullptr);

    // Reads the files and lists their shipments; false with the reason (nothing listed).
    bool load(const QStringList &paths, QString *error);
    // "取り込む": adds and/or prints the chosen shipments and shows the summary. Database errors
    // throw DatabaseError (the command's guard shows them).
    void importChosen();

    OrderShipmentModel *model() const { return m_model; }
    QString summary() const;

private:
    void updateButtons();

    Context m_context;
    OrderShipmentModel *m_model = nullptr;
    QString m_format;
    // The loaded file was imported: its rows are done until a file is loaded again.
    bool m_imported = false;
    QLabel *m_formatLabel = nullptr;
    QTableView *m_grid = nullptr;
    QCheckBox *m_addCheck = nullptr;
    QCheckBox *m_printCheck = nullptr;
    QCheckBox *m_againCheck = nullptr;
    QPushButton *m_importButton = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QPlainTextEdit *m_leftOutText = nullptr;
};
