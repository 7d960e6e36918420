#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class AppEnvironment;
class FileExporter;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "送り状データの書き出し": a carrier's label file from the history's selected rows, a period of
// the history or the checked recipients. The rows the carrier cannot take are listed with their
// reason first, and the file is written with the others only when the user agrees. Writes
// through the carrier's registered format, the code --export-carrier runs.
class CarrierExportDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Source { SelectedHistory, HistoryPeriod, CheckedRecipients };

    struct Context
    {
        const AppEnvironment *env = nullptr;
        std::function<QList<qint64>()> selectedHistoryIds;
        std::function<QStringList()> checkedRecipientIds;
        // The save dialog (suggested name); empty: Qt's. An empty answer: cancelled.
        std::function<QString(const QString &suggested)> chooseFile;
        // Asked when some rows are refused: write the others? Empty: a question box.
        std::function<bool(const QStringList &refused, qsizetype writable)> confirmRefusals;
    };

    explicit CarrierExportDialog(const Context &context, QWidget *parent = nullptr);

    void setCarrier(const QString &id);
    void setSource(Source source);
    void setFile(const QString &file);
    // "書き出す": the look, the question where rows are refused, the file.
    void exportNow();
    QString resultText() const;
    QString refusedText() const;

private:
    const FileExporter *carrier() const;
    QList<qint64> periodIds() const;
    void openSettings();

    Context m_context;
    QComboBox *m_carrierBox = nullptr;
    QRadioButton *m_selectedSource = nullptr;
    QRadioButton *m_periodSource = nullptr;
    QRadioButton *m_checkedSource = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLineEdit *m_file = nullptr;
    QPlainTextEdit *m_refused = nullptr;
    QLabel *m_result = nullptr;
};
