#pragma once

#include "app/SlipEditLayout.h"
#include "exchange/SlipEditFields.h"
#include "store/PostalDirectory.h"

#include <QDialog>

#include <functional>

class PostalCodeGuide;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SlipValues;
class TextListDialog;

// The direct slip editor ("送り状編集"): the recipient, goods, amount, date and time band of the
// single slip, typed or corrected by hand. Opening reads the single-slip file into the slip
// values and fills the fields (loadFields); saving writes the fields back (storeFields), saves
// the file and lets the window recompose. It never writes to a database. Created once and
// reused: fields that belong to no slot (the weight) keep their text between openings.
class SlipEditDialog : public QDialog
{
    Q_OBJECT

public:
    struct Context
    {
        EditionCode edition = EditionCode::Senbaru;
        PostalDirectory postalDirectory;
        QString bannerPath;
        PostalCodeGuide *guide = nullptr;
        TextListDialog *textList = nullptr;
        // The window's "郵便番号からの変換時": true while it stands on "都道府県名を入れる".
        std::function<bool()> withPrefecture;
        // The window recomposes the single slip from the saved file and redraws the preview.
        std::function<void()> recompose;
        std::function<void()> redrawPreview;
    };

    SlipEditDialog(const Context &context, QWidget *parent = nullptr);

    // edit_set: fills the fields from the slip values.
    void loadFields(const SlipValues &values);
    // setBack: writes the fields into the slip values.
    void storeFields(SlipValues &values) const;
    SlipEditFields fields() const;
    void setFields(const SlipEditFields &fields);
    const SlipEditLayout &editionLayout() const { return m_layout; }

    // Opens modally on the slip values: the single-slip file, when there is one, replaces them
    // first. Returns the dialog's result.
    int openSlip(SlipValues &values, const QString &singleSlipPath);

    // The buttons' and keys' work (also for tests).
    bool saveClicked();
    void clearClicked();
    void openGuide();
    void pickGoods(int line);
    void lookUpZip(bool whateverAddress);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();

    Context m_context;
    SlipEditLayout m_layout;
    SlipValues *m_values = nullptr;
    QString m_singleSlipPath;
    // Fields that belong to no box of the dialog.
    QString m_recipientId;

    QLabel *m_heading = nullptr;
    QLabel *m_blockHeading = nullptr;
    QLabel *m_note = nullptr;
    QLineEdit *m_name = nullptr, *m_zip1 = nullptr, *m_zip2 = nullptr;
    QLineEdit *m_address[3] = {};
    QLineEdit *m_tel[3] = {};
    QLineEdit *m_goods[5] = {};
    QLineEdit *m_amount = nullptr, *m_year = nullptr, *m_month = nullptr, *m_day = nullptr;
    QLineEdit *m_pieces = nullptr, *m_weight = nullptr, *m_insured = nullptr;
    QComboBox *m_timeBand = nullptr;
    QPushButton *m_saveButton = nullptr, *m_cancelButton = nullptr, *m_clearButton = nullptr;
    QPushButton *m_guideButton = nullptr;
};
