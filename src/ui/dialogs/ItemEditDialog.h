#pragma once

#include "app/EditorLayout.h"
#include "store/ItemExchange.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StoredChoiceBox;
class TextListDialog;

// The item editor: collects what the bulk item exchange writes (goods lines, amount, delivery
// date, time band), each group with a box that says whether it is applied. Created once; it
// keeps its contents and check marks between uses, and each showing puts the focus on the goods
// group's box.
class ItemEditDialog : public QDialog
{
    Q_OBJECT

public:
    ItemEditDialog(EditionCode edition, TextListDialog *textList, QWidget *parent = nullptr);

    // The values as the boxes stand.
    ItemExchange exchange() const;
    void pickGoods(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    EditorLayout m_layout;
    TextListDialog *m_textList;
    QCheckBox *m_goodsCheck = nullptr, *m_dateCheck = nullptr, *m_timeCheck = nullptr,
              *m_amountCheck = nullptr;
    QLineEdit *m_goods[5] = {};
    QLineEdit *m_year = nullptr, *m_month = nullptr, *m_day = nullptr;
    StoredChoiceBox *m_timeBand = nullptr;
    QLineEdit *m_amount = nullptr;
    QPushButton *m_runButton = nullptr, *m_cancelButton = nullptr;
};
