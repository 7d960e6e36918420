#pragma once

#include "store/DataStore.h"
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
    HistoryRecordDialog(EditionCode editionCode, const DataStore &store, QWidget *parent = nullptr);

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
    DataStore m_store;
    QLabel *m_panels[3] = {};

    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *number = nullptr;
    QLineEdit *userid = nullptr;
    QLineEdit *x_namae = nullptr;
    QLineEdit *x_YUBIN1 = nullptr;
    QLineEdit *x_YUBIN2 = nullptr;
    QLineEdit *x_address[3] = {};
    QLineEdit *x_tel[3] = {};
    QGroupBox *goodsGroup = nullptr;
    QLabel *goodsLabel[5] = {};
    QWidget *goodsRow[5] = {};
    QLineEdit *z_goods[5] = {};
    QLabel *dateLabel = nullptr;
    QLineEdit *s_year = nullptr;
    QLabel *yearUnit = nullptr;
    QLineEdit *s_Month = nullptr;
    QLineEdit *s_day = nullptr;
    QWidget *dateRow = nullptr;
    QLabel *timeLabel = nullptr;
    QWidget *timeRow = nullptr;
    QWidget *numRow = nullptr;
    QWidget *amountRow = nullptr;
    QWidget *kgRow = nullptr;
    QWidget *valueRow = nullptr;
    QWidget *yAddressRow[2] = {};
    QComboBox *timeSelect = nullptr;
    QLabel *numLabel = nullptr;
    QLineEdit *z_num1 = nullptr;
    QLabel *amountLabel = nullptr;
    QLineEdit *z_kingaku = nullptr;
    QLabel *kgLabel = nullptr;
    QLineEdit *z_kg = nullptr;
    QLabel *valueLabel = nullptr;
    QLineEdit *z_value = nullptr;
    QLineEdit *y_namae = nullptr;
    QLabel *yZipLabel = nullptr;
    QWidget *yZipRow = nullptr;
    QLineEdit *y_yubin1 = nullptr;
    QLineEdit *y_yubin2 = nullptr;
    QLabel *yAddressLabel[2] = {};
    QLineEdit *y_address[2] = {};
    QLabel *tagLabel = nullptr;
    QWidget *tagRow = nullptr;
    QLineEdit *tagkey[3] = {};
    QLabel *yTelLabel = nullptr;
    QWidget *yTelRow = nullptr;
    QLineEdit *y_tel[3] = {};
    QPushButton *operate_btn = nullptr;
    QPushButton *deleteBtn = nullptr;
    QPushButton *IconButton1 = nullptr;
};
