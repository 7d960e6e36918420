#pragma once

#include "app/EditorLayout.h"
#include "app/RecordListModel.h"
#include "store/DataStore.h"
#include "store/RecipientRecord.h"

#include <QDialog>

class AppFolders;
class PostalCodeBoxes;
class PostalCodeGuide;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class StoredChoiceBox;
class TextListDialog;

// The recipient editor: adds, changes or deletes one recipient with its slip details for the
// running edition. Created once and reused. The caller hands over the mode word ("追加" or
// "修正"), the recipient ID (empty for a new one) and the marker "rireki" (the caller filled the
// boxes itself) through the three status-bar panels, then shows the dialog modally. Closing by
// any way empties every box. A failed save keeps the dialog open with what was typed.
class RecipientDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Deleted = 2; // the result when the recipient was deleted

    RecipientDialog(const AppFolders &folders, PostalCodeGuide *guide, TextListDialog *textList,
                    QWidget *parent = nullptr);

    void setHandOver(const QString &mode, const QString &recipientId, const QString &marker = QString());
    QString statusPanel(int index) const;
    // The copy of the main window's sender rows, and the sender a new recipient starts with.
    void setSenderRows(const QList<RecordListModel::Row> &rows);
    void setDefaultSenderId(const QString &senderId);

    RecipientRecord fields() const;
    void setFields(const RecipientRecord &record);

    // The buttons' work (also for tests).
    bool saveClicked();
    bool deleteClicked();
    void openGuide();
    void pickGoods(int row);

signals:
    void recipientSaved(const QString &recipientId);
    void recipientDeleted(const QString &recipientId);

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void load();
    void clearBoxes();
    QString chosenSenderId() const;
    // Opened from a history record on a stored entry that saving would change: asks whether to
    // update it (listing the changes), add a new entry instead (the record loses its ID), or
    // go back to the editor (false).
    bool confirmHistoryUpdate(RecipientRecord *record);
    void chooseSender(const QString &senderId);

    DataStore m_store;
    EditionCode m_edition;
    EditorLayout m_layout;
    QString m_bannerPath;
    QString m_defaultSenderId;
    PostalCodeGuide *m_guide;
    TextListDialog *m_textList;
    PostalCodeBoxes *m_postal = nullptr;
    RecordListModel *m_senders = nullptr;
    QLabel *m_panels[3] = {};

    QLabel *m_heading = nullptr;
    QLineEdit *m_name1 = nullptr, *m_name2 = nullptr, *m_zip1 = nullptr, *m_zip2 = nullptr;
    StoredChoiceBox *m_area = nullptr;
    QLineEdit *m_city = nullptr, *m_location = nullptr, *m_building = nullptr;
    QLineEdit *m_tel[3] = {};
    QPlainTextEdit *m_notes = nullptr;
    QGroupBox *m_senderGroup = nullptr;
    QTableView *m_senderList = nullptr;
    QGroupBox *m_goodsGroup = nullptr;
    QLabel *m_goodsLabels[5] = {};
    QLineEdit *m_goods[5] = {};
    QPushButton *m_goodsButtons[5] = {};
    QLabel *m_dateLabel = nullptr;
    QLineEdit *m_year = nullptr, *m_month = nullptr, *m_day = nullptr;
    QLabel *m_yearUnit = nullptr;
    StoredChoiceBox *m_timeBand = nullptr;
    QLineEdit *m_amount = nullptr, *m_pieces = nullptr, *m_weight = nullptr, *m_insured = nullptr;
    QLabel *m_amountLabel = nullptr;
    QPushButton *m_saveButton = nullptr, *m_deleteButton = nullptr, *m_cancelButton = nullptr;
    QPushButton *m_guideButton = nullptr;
    QList<QWidget *> m_rows; // per row: the widgets a hidden row hides
};
