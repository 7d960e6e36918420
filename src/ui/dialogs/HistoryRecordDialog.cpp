#include "ui/dialogs/HistoryRecordDialog.h"

#include "base/EditionTraits.h"
#include "base/TextSplit.h"
#include "base/WaveDash.h"
#include "store/HistoryRepository.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kBandStyle = u"background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(118,120,146), "
                           u"stop:1 rgb(83,85,108)); color: white; font-weight: bold; padding: 4px 8px;"_s;

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setMinimumWidth(72);
    return label;
}

QWidget *row(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *container = new QWidget;
    auto *box = new QHBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    for (QWidget *w : widgets)
        box->addWidget(w);
    if (stretch)
        box->addStretch(1);
    return container;
}

QLabel *separator(const QString &text)
{
    return new QLabel(text);
}

// One captioned row of a block. Rows live in a vertical box, so a hidden row leaves no gap and
// the rows below it move up.
QWidget *addGridRow(QVBoxLayout *block, QWidget *label, QWidget *field)
{
    auto *container = new QWidget;
    auto *box = new QHBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(label ? label : caption(QString()));
    box->addWidget(field, 1);
    block->addWidget(container);
    return container;
}

// A date part split from a text without any separator would lose the text on saving; SplitDate
// gives empty parts then, so such a text is kept whole in the first part.
QString datePart(const QString &date, int n)
{
    if (!date.contains(u'/') && !date.contains(u'-'))
        return n == 1 ? date : QString();
    return SplitDate(date, n);
}

} // namespace

HistoryRecordDialog::HistoryRecordDialog(EditionCode editionCode, const DataStore &store, QWidget *parent)
    : QDialog(parent), m_editionCode(editionCode), m_store(store)
{
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *band = new QLabel(u"送付履歴編集"_s);
    band->setStyleSheet(kBandStyle + u" font-size: 14pt;"_s);
    outer->addWidget(band);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(12);
    outer->addLayout(body, 1);

    // Recipient block.
    auto *recipient = new QVBoxLayout;
    Label8 = new QLabel;
    Label8->setObjectName(u"Label8"_s);
    Label8->setStyleSheet(kBandStyle);
    recipient->addWidget(Label8);
    auto *rgrid = new QVBoxLayout;
    recipient->addLayout(rgrid);
    recipient->addStretch(1);
    body->addLayout(recipient, 3);

    addLine(&number, u"number"_s);
    addLine(&userid, u"userid"_s);
    userid->setReadOnly(true);
    userid->setMaximumWidth(90);
    userid->setStyleSheet(u"background: palette(window);"_s);
    addGridRow(rgrid, caption(u"伝票番号"_s), row({number, userid}, false));
    addGridRow(rgrid, caption(u"お名前"_s), addLine(&x_namae, u"x_namae"_s));
    addLine(&x_YUBIN1, u"x_YUBIN1"_s, 3);
    addLine(&x_YUBIN2, u"x_YUBIN2"_s, 4);
    x_YUBIN1->setMaximumWidth(50);
    x_YUBIN2->setMaximumWidth(60);
    addGridRow(rgrid, caption(u"郵便番号"_s), row({x_YUBIN1, separator(u"-"_s), x_YUBIN2}));
    addGridRow(rgrid, caption(u"住　所1"_s), addLine(&x_address[0], u"x_address1"_s));
    addGridRow(rgrid, caption(u"住　所2"_s), addLine(&x_address[1], u"x_address2"_s));
    addGridRow(rgrid, nullptr, addLine(&x_address[2], u"x_address3"_s));
    for (int i = 0; i < 3; ++i) {
        addLine(&x_tel[i], u"x_tel%1"_s.arg(i + 1), 5);
        x_tel[i]->setMaximumWidth(70);
    }
    addGridRow(rgrid, caption(u"電話番号"_s),
               row({x_tel[0], separator(u"-"_s), x_tel[1], separator(u"-"_s), x_tel[2]}));

    goodsGroup = new QGroupBox;
    auto *ggrid = new QVBoxLayout(goodsGroup);
    for (int i = 0; i < 5; ++i) {
        goodsLabel[i] = caption(QString());
        goodsRow[i] = addGridRow(ggrid, goodsLabel[i], addLine(&z_goods[i], u"z_goods%1"_s.arg(i + 1)));
    }
    rgrid->addWidget(goodsGroup);

    dateLabel = caption(QString());
    addLine(&s_year, u"s_year"_s);
    addLine(&s_Month, u"s_Month"_s);
    addLine(&s_day, u"s_day"_s);
    s_year->setMaximumWidth(60);
    s_Month->setMaximumWidth(40);
    s_day->setMaximumWidth(40);
    yearUnit = separator(u"年"_s);
    dateRow = addGridRow(rgrid, dateLabel,
                         row({s_year, yearUnit, s_Month, separator(u"月"_s), s_day, separator(u"日"_s)}));

    timeLabel = caption(u"希望時間帯"_s);
    timeSelect = new QComboBox;
    timeSelect->setObjectName(u"timeSelect"_s);
    timeSelect->setMinimumWidth(140);
    timeRow = addGridRow(rgrid, timeLabel, row({timeSelect}));
    numLabel = caption(u"個　数"_s);
    numRow = addGridRow(rgrid, numLabel, row({addLine(&z_num1, u"z_num1"_s)}));
    amountLabel = caption(u"金 額"_s);
    amountRow = addGridRow(rgrid, amountLabel, row({addLine(&z_kingaku, u"z_kingaku"_s)}));
    kgLabel = caption(u"重　量"_s);
    kgRow = addGridRow(rgrid, kgLabel, row({addLine(&z_kg, u"z_kg"_s)}));
    valueLabel = caption(u"保険金額"_s);
    valueRow = addGridRow(rgrid, valueLabel, row({addLine(&z_value, u"z_value"_s)}));
    for (QLineEdit *amountField : {z_num1, z_kingaku, z_kg, z_value}) {
        amountField->setMaximumWidth(120);
        amountField->setAlignment(Qt::AlignRight);
    }

    // Sender block.
    auto *sender = new QVBoxLayout;
    Label9 = new QLabel;
    Label9->setObjectName(u"Label9"_s);
    Label9->setStyleSheet(kBandStyle);
    sender->addWidget(Label9);
    auto *sgrid = new QVBoxLayout;
    sender->addLayout(sgrid);
    sender->addStretch(1);
    body->addLayout(sender, 2);

    addGridRow(sgrid, caption(u"お名前"_s), addLine(&y_namae, u"y_namae"_s));
    addLine(&y_yubin1, u"y_yubin1"_s, 3);
    addLine(&y_yubin2, u"y_yubin2"_s, 4);
    y_yubin1->setMaximumWidth(50);
    y_yubin2->setMaximumWidth(60);
    yZipLabel = caption(u"郵便番号"_s);
    yZipRow = addGridRow(sgrid, yZipLabel, row({y_yubin1, separator(u"-"_s), y_yubin2}));
    for (int i = 0; i < 2; ++i) {
        yAddressLabel[i] = caption(i == 0 ? u"住　所1"_s : u"住　所2"_s);
        yAddressRow[i] =
            addGridRow(sgrid, yAddressLabel[i], addLine(&y_address[i], u"y_address%1"_s.arg(i + 1)));
    }
    for (int i = 0; i < 3; ++i) {
        addLine(&tagkey[i], u"tagkey%1"_s.arg(i + 1));
        tagkey[i]->setMaximumWidth(80);
    }
    tagLabel = caption(u"口座番号"_s);
    tagRow = addGridRow(sgrid, tagLabel,
                        row({tagkey[0], separator(u"-"_s), tagkey[1], separator(u"-"_s), tagkey[2]}));
    for (int i = 0; i < 3; ++i) {
        addLine(&y_tel[i], u"y_tel%1"_s.arg(i + 1));
        y_tel[i]->setMaximumWidth(70);
    }
    yTelLabel = caption(u"電話番号"_s);
    yTelRow = addGridRow(sgrid, yTelLabel,
                         row({y_tel[0], separator(u"-"_s), y_tel[1], separator(u"-"_s), y_tel[2]}));

    // Buttons and the status bar that carries the hand-over.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 8);
    deleteBtn = new QPushButton(u"削　除"_s);
    deleteBtn->setObjectName(u"deleteBtn"_s);
    operate_btn = new QPushButton(u"保　存"_s);
    operate_btn->setObjectName(u"operate_btn"_s);
    operate_btn->setDefault(true);
    IconButton1 = new QPushButton(u"キャンセル"_s);
    IconButton1->setObjectName(u"IconButton1"_s);
    for (QPushButton *button : {deleteBtn, operate_btn, IconButton1})
        button->setMinimumWidth(110);
    buttons->addWidget(deleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(operate_btn);
    buttons->addWidget(IconButton1);
    outer->addLayout(buttons);
    // The buttons as in every editor: save and cancel first, the delete button last.
    setTabOrder(operate_btn, IconButton1);
    setTabOrder(IconButton1, deleteBtn);

    auto *status = new QStatusBar;
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel;
        m_panels[i]->setMinimumWidth(60);
        status->addWidget(m_panels[i]);
    }
    outer->addWidget(status);

    connect(operate_btn, &QPushButton::clicked, this, [this] { saveClicked(); });
    connect(deleteBtn, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(IconButton1, &QPushButton::clicked, this, &QDialog::reject);

    resize(860, 540);
}

QLineEdit *HistoryRecordDialog::addLine(QLineEdit **field, const QString &name, int maxLength)
{
    *field = new QLineEdit;
    (*field)->setObjectName(name);
    if (maxLength > 0)
        (*field)->setProperty("typedLimit", maxLength);
    return *field;
}

void HistoryRecordDialog::setText(QLineEdit *field, const QString &text) const
{
    // The typing limit never cuts a stored value short: a longer one would be lost on saving.
    const int limit = field->property("typedLimit").toInt();
    field->setMaxLength(limit > 0 ? std::max<int>(limit, int(text.size())) : 32767);
    field->setText(text);
}

void HistoryRecordDialog::setHandOver(const QString &mode, const QString &recordId)
{
    m_panels[0]->setText(mode);
    m_panels[1]->setText(recordId);
}

QString HistoryRecordDialog::statusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index]->text() : QString();
}

void HistoryRecordDialog::applyEditionLayout()
{
    const EditionCode e = m_editionCode;
    const bool slip10 = e == EditionCode::Senbaru;
    Label8->setText(slip10 ? u"ご依頼人"_s : u"お届け先"_s);
    QString senderHeading = u"ご依頼主"_s;
    if (e == EditionCode::Senbaru)
        senderHeading = u"加入者"_s;
    else if (e == EditionCode::Miroha || e == EditionCode::Tegiru)
        senderHeading = u"ご依頼主編集"_s;
    else if (e == EditionCode::Wanoke)
        senderHeading = u"荷送人編集"_s;
    Label9->setText(senderHeading);

    const QString goods = slip10 ? u"通信欄"_s : u"品名"_s;
    goodsGroup->setTitle(goods);
    for (int i = 0; i < 5; ++i)
        goodsLabel[i]->setText(goods + QString::number(i + 1));

    // The form as designed (edition 60 keeps it): everything shown but the fifth line, the time
    // band and the account number.
    QList<QWidget *> shown = {goodsRow[0], goodsRow[1], goodsRow[2],    goodsRow[3],    dateRow,
                              s_year,      yearUnit,    numRow,         amountRow,      kgRow,
                              valueRow,    yZipRow,     yAddressRow[0], yAddressRow[1], yTelRow};
    QList<QWidget *> hidden = {goodsRow[4], timeRow, tagRow};
    dateLabel->setText(u"お届け日"_s);
    amountLabel->setText(u"金 額"_s);

    const auto hide = [&](std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets) {
            shown.removeAll(w);
            hidden.append(w);
        }
    };
    const auto show = [&](std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets) {
            hidden.removeAll(w);
            shown.append(w);
        }
    };
    switch (e) {
    case EditionCode::Senbaru:
        show({goodsRow[4], tagRow});
        hide({numRow, kgRow, valueRow, dateRow, yTelRow, yZipRow, yAddressRow[0], yAddressRow[1]});
        break;
    case EditionCode::Miroha:
        dateLabel->setText(u"配達希望日"_s);
        show({timeRow});
        hide({s_year, yearUnit, amountRow, numRow, kgRow, valueRow});
        break;
    case EditionCode::Dokari:
        dateLabel->setText(u"希望お届け日"_s);
        amountLabel->setText(u"代金引換額"_s);
        hide({s_year, yearUnit, numRow, kgRow, valueRow});
        break;
    case EditionCode::Tegiru:
        dateLabel->setText(u"お届け予定日"_s);
        hide({s_year, yearUnit, amountRow, numRow, kgRow});
        break;
    case EditionCode::Wanoke:
        dateLabel->setText(u"希望お届け日"_s);
        show({timeRow});
        hide({s_year, yearUnit, amountRow, kgRow, valueRow});
        break;
    default:
        break;
    }
    for (QWidget *w : hidden)
        w->setVisible(false);
    for (QWidget *w : shown)
        w->setVisible(true);

    timeSelect->clear();
    timeSelect->addItems(editionTraits(e).timeBands);
}

void HistoryRecordDialog::start()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    applyEditionLayout();
    HistoryRecord record;
    m_store.history().load(record, m_panels[1]->text(), m_editionCode);
    setFields(record);
    m_shown = fields();
}

void HistoryRecordDialog::setFields(const HistoryRecord &r)
{
    setText(number, r.number);
    setText(userid, r.userid);
    setText(x_namae, r.namae);
    setText(x_YUBIN1, r.zipcode.left(3));
    setText(x_YUBIN2, r.zipcode.mid(3));
    for (int i = 0; i < 3; ++i)
        setText(x_address[i], r.address[i]);
    for (int i = 0; i < 3; ++i)
        setText(x_tel[i], SplitDash(r.tel, i + 1));
    for (int i = 0; i < 5; ++i)
        setText(z_goods[i], r.goods[i]);
    setText(s_year, datePart(r.arrivedate, 1));
    setText(s_Month, datePart(r.arrivedate, 2));
    setText(s_day, datePart(r.arrivedate, 3));
    setText(z_num1, r.num);
    setText(z_kingaku, r.amount);
    setText(z_kg, r.kg);
    setText(z_value, r.hoken);
    setText(y_namae, r.snamae);
    setText(y_yubin1, r.szipcode.left(3));
    setText(y_yubin2, r.szipcode.mid(3));
    for (int i = 0; i < 2; ++i)
        setText(y_address[i], r.saddress[i]);
    for (int i = 0; i < 3; ++i)
        setText(y_tel[i], SplitDash(r.stel, i + 1));
    for (int i = 0; i < 3; ++i)
        setText(tagkey[i], r.snumber[i]);

    // Only the first entries of the list may be selected by a stored band; any other text, "印刷しない"
    // among them, selects nothing, stays shown in the box and is saved back as it is unless the
    // user chooses another band.
    const EditionTraits &traits = editionTraits(m_editionCode);
    const int selectable = traits.selectableTimeBands;
    const int found = int(WaveDash::indexIn(traits.timeBands, r.timeselect));
    m_storedTimeBand = r.timeselect;
    timeSelect->setPlaceholderText(r.timeselect);
    timeSelect->setCurrentIndex(found >= 0 && found < selectable ? found : -1);
}

HistoryRecord HistoryRecordDialog::fields() const
{
    HistoryRecord r;
    r.number = number->text();
    r.userid = userid->text();
    r.namae = x_namae->text();
    r.zipcode = x_YUBIN1->text() + x_YUBIN2->text();
    for (int i = 0; i < 3; ++i)
        r.address[i] = x_address[i]->text();
    r.tel = x_tel[0]->text() + u'-' + x_tel[1]->text() + u'-' + x_tel[2]->text();
    for (int i = 0; i < 5; ++i)
        r.goods[i] = z_goods[i]->text();
    r.arrivedate = s_year->text() + u'/' + s_Month->text() + u'/' + s_day->text();
    r.timeselect = timeSelect->currentIndex() >= 0 ? timeSelect->currentText() : m_storedTimeBand;
    r.num = z_num1->text();
    r.amount = z_kingaku->text();
    r.kg = z_kg->text();
    r.hoken = z_value->text();
    r.snamae = y_namae->text();
    r.szipcode = y_yubin1->text() + y_yubin2->text();
    for (int i = 0; i < 2; ++i)
        r.saddress[i] = y_address[i]->text();
    r.stel = y_tel[0]->text() + u'-' + y_tel[1]->text() + u'-' + y_tel[2]->text();
    for (int i = 0; i < 3; ++i)
        r.snumber[i] = tagkey[i]->text();
    return r;
}

bool HistoryRecordDialog::saveClicked()
{
    const HistoryRecord record = fields();
    // A printed slip is recorded whole: only what the user typed here must keep to the limits.
    const QString problem = record.lengthProblem(&m_shown);
    if (!problem.isEmpty()) {
        InfoMessage(this, u"確認"_s, problem);
        return false;
    }
    // A save that changed nothing is said so: the user must not believe a correction was kept.
    if (!m_store.history().save(record, m_panels[1]->text(), m_editionCode)) {
        InfoMessage(this, u"確認"_s, u"[保存できませんでした]送付履歴を更新できませんでした。"_s);
        return false;
    }
    emit historyChanged();
    accept();
    return true;
}

bool HistoryRecordDialog::deleteClicked()
{
    if (TaskMessage(this, QGuiApplication::applicationDisplayName(), u"削除してもよろしいですか？"_s,
                    QuestionIcon, OkButton | CancelButton, QString()) != ResultOk)
        return false;
    if (!m_store.history().remove(m_panels[1]->text())) {
        InfoMessage(this, u"確認"_s, u"削除に失敗しました"_s);
        return false;
    }
    emit historyChanged();
    accept();
    return true;
}

void HistoryRecordDialog::showEvent(QShowEvent *event)
{
    // Reading the row is the first step of the command that opened the dialog.
    CommandGuard::run(this, [this] { start(); });
    QDialog::showEvent(event);
}
