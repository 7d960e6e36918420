#pragma once

#include "store/HistoryRecord.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The history record editor: corrects or deletes one row of the sending history. Created once
// and reused; the caller hands over the mode word and the record ID through the first two
// status-bar panels (setHandOver) and shows the dialog modally. Each showing lays the dialog out
// for the edition and refills it from the row.
class HistoryRecordDialog : public QDialog
{
    Q_OBJECT

public:
    HistoryRecordDialog(EditionCode editionCode, const QString &membersDbPath, QWidget *parent = nullptr);

    // Status-bar panels 0 and 1: the mode word ("修正") and the record ID.
    void setHandOver(const QString &mode, const QString &recordId);
    QString statusPanel(int index) const;

    // Lays the dialog out for the edition and fills it from the row (run on every showing).
    void start();
    // "保　存": checks the lengths and saves; true when the row was saved and the dialog closed.
    bool saveClicked();
    // "削　除": asks, then deletes; true when the row was deleted and the dialog closed.
    bool deleteClicked();

    // The record as the fields hold it, and the fields set from a record.
    HistoryRecord fields() const;
    void setFields(const HistoryRecord &record);

signals:
    // A row was saved or deleted: the history view reads again.
    void historyChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyEditionLayout();
    QLineEdit *addLine(QLineEdit **field, const QString &name, int maxLength = 0);
    void setText(QLineEdit *field, const QString &text) const;

    EditionCode m_editionCode;
    // The band the record had when it was loaded, kept when the list cannot show it.
    QString m_storedTimeBand;
    HistoryRecord m_shown; // the record as it was shown, before the user's changes
    QString m_dbPath;
    QLabel *m_panels[3] = {};

    QLabel *m_recipientBand = nullptr;
    QLabel *m_senderBand = nullptr;
    QLineEdit *m_slipNumber = nullptr;
    QLineEdit *m_userId = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_zip1 = nullptr;
    QLineEdit *m_zip2 = nullptr;
    QLineEdit *m_address[3] = {};
    QLineEdit *m_tel[3] = {};
    QGroupBox *m_goodsGroup = nullptr;
    QLabel *m_goodsLabel[5] = {};
    QWidget *m_goodsRow[5] = {};
    QLineEdit *m_goods[5] = {};
    QLabel *m_dateLabel = nullptr;
    QLineEdit *m_year = nullptr;
    QLabel *m_yearUnit = nullptr;
    QLineEdit *m_month = nullptr;
    QLineEdit *m_day = nullptr;
    QWidget *m_dateRow = nullptr;
    QLabel *m_timeLabel = nullptr;
    QWidget *m_timeRow = nullptr;
    QWidget *m_countRow = nullptr;
    QWidget *m_amountRow = nullptr;
    QWidget *m_weightRow = nullptr;
    QWidget *m_insuredRow = nullptr;
    QWidget *m_senderAddressRow[2] = {};
    QComboBox *m_timeBand = nullptr;
    QLabel *m_countLabel = nullptr;
    QLineEdit *m_count = nullptr;
    QLabel *m_amountLabel = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_weightLabel = nullptr;
    QLineEdit *m_weight = nullptr;
    QLabel *m_insuredLabel = nullptr;
    QLineEdit *m_insured = nullptr;
    QLineEdit *m_senderName = nullptr;
    QLabel *m_senderZipLabel = nullptr;
    QWidget *m_senderZipRow = nullptr;
    QLineEdit *m_senderZip1 = nullptr;
    QLineEdit *m_senderZip2 = nullptr;
    QLabel *m_senderAddressLabel[2] = {};
    QLineEdit *m_senderAddress[2] = {};
    QLabel *m_accountLabel = nullptr;
    QWidget *m_accountRow = nullptr;
    QLineEdit *m_account[3] = {};
    QLabel *m_senderTelLabel = nullptr;
    QWidget *m_senderTelRow = nullptr;
    QLineEdit *m_senderTel[3] = {};
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
