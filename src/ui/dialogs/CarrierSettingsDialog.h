#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The shop's values for one carrier's label file (B2クラウド: customer, class and freight codes,
// the kind of a prepaid slip, cool; e飛伝Ⅲ: customer code, header row; both: the tax inside a
// cash-on-delivery amount), read from and saved to conf/carriers.conf through
// CarrierSettingsFile. Values of the other carriers are kept as they are.
class CarrierSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // carrierId: "b2", "ehiden3" or "clickpost".
    CarrierSettingsDialog(const QString &carrierId, const QString &confFolder, QWidget *parent = nullptr);

    // "保存": writes the file; false with the reason shown in the dialog.
    bool save();
    QString message() const;

private:
    QString m_carrier;
    QString m_confFolder;
    bool m_readable = true;
    QLineEdit *m_customerCode = nullptr;
    QLineEdit *m_classCode = nullptr;
    QLineEdit *m_freightNumber = nullptr;
    QComboBox *m_prepaidKind = nullptr;
    QComboBox *m_coolKind = nullptr;
    QLineEdit *m_sagawaCode = nullptr;
    QCheckBox *m_headerRow = nullptr;
    QSpinBox *m_taxPercent = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_saveButton = nullptr;
};
