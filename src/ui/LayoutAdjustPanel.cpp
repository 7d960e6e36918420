#include "ui/LayoutAdjustPanel.h"

#include "layout/StyleSheet.h"
#include "app/EditionProfile.h"
#include "ui/common/Messages.h"
#include "base/TextSplit.h"
#include "base/MillimetreText.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kSelectFirst = u"下から設定したいデータのボタンを押してください。"_s;
const QString kSelectItem = u"編集項目を選択してください"_s;
const QString kDefaultFace = u"ＭＳ 明朝"_s;
const char *const kTag = "Tag";

// Colours are stored as the system's colour numbers: red in the low byte, blue in the third.
QColor colorFromNumber(int number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

int numberFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int toIntOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A typed value never breaks the record it is written into.
QString fieldSafe(const QString &text)
{
    QString value = StripNewlines(text);
    value.replace(u';', QChar(0xFF1B));
    return value;
}

QLineEdit *box(QWidget *parent, const char *name, int width = 64)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(width);
    return edit;
}

QPushButton *itemButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty(kTag, 0);
    button->setMinimumHeight(24);
    button->setMinimumWidth(40);
    button->hide(); // until an edition profile names it
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

LayoutAdjustPanel::LayoutAdjustPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"adjustPanel"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(6);

    CategoryPanel1 = new QGroupBox(u"設定値"_s, this);
    CategoryPanel1->setObjectName(u"CategoryPanel1"_s);
    CategoryPanel1->setProperty(kTag, 0);
    auto *grid = new QGridLayout(CategoryPanel1);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    Label12 = new QLabel(CategoryPanel1);
    Label12->setObjectName(u"Label12"_s);
    QFont bold = Label12->font();
    bold.setBold(true);
    Label12->setFont(bold);
    grid->addWidget(Label12, 0, 0, 1, 4);
    // Until an item is chosen the panel says how to choose one.
    m_selectHint = new QLabel(u"下のボタンで設定したい項目を選んでください。"_s, CategoryPanel1);
    m_selectHint->setStyleSheet(u"color: #666;"_s);
    grid->addWidget(m_selectHint, 0, 0, 1, 4);

    cx = box(CategoryPanel1, "cx");
    cy = box(CategoryPanel1, "cy");
    cm = box(CategoryPanel1, "cm");
    cs = box(CategoryPanel1, "cs");
    cf = box(CategoryPanel1, "cf", 150);
    cb = box(CategoryPanel1, "cb");
    cc = box(CategoryPanel1, "cc");
    for (QLineEdit *clickable : {cs, cf, cb, cc}) {
        clickable->setReadOnly(true);
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }
    grid->addWidget(new QLabel(u"位置(X)"_s, CategoryPanel1), 1, 0);
    grid->addWidget(cx, 1, 1);
    grid->addWidget(new QLabel(u"位置(Y)"_s, CategoryPanel1), 1, 2);
    grid->addWidget(cy, 1, 3);
    grid->addWidget(new QLabel(u"文字間:"_s, CategoryPanel1), 2, 0);
    grid->addWidget(cm, 2, 1);
    grid->addWidget(new QLabel(u"サイズ:"_s, CategoryPanel1), 2, 2);
    grid->addWidget(cs, 2, 3);
    grid->addWidget(new QLabel(u"フォント名:"_s, CategoryPanel1), 3, 0);
    grid->addWidget(cf, 3, 1, 1, 3);
    grid->addWidget(new QLabel(u"修　　飾:"_s, CategoryPanel1), 4, 0);
    grid->addWidget(cb, 4, 1);
    grid->addWidget(new QLabel(u"フォント色:"_s, CategoryPanel1), 4, 2);
    grid->addWidget(cc, 4, 3);
    Button41 = new QPushButton(u"設定"_s, CategoryPanel1);
    Button41->setObjectName(u"Button41"_s);
    grid->addWidget(Button41, 5, 3);

    auto *arrows = new QGridLayout;
    arrows->setSpacing(2);
    UpBtn = new QPushButton(u"↑"_s, CategoryPanel1);
    LeftBtn = new QPushButton(u"←"_s, CategoryPanel1);
    RightBtn = new QPushButton(u"→"_s, CategoryPanel1);
    DownBtn = new QPushButton(u"↓"_s, CategoryPanel1);
    UpBtn->setObjectName(u"Upbtn"_s);
    LeftBtn->setObjectName(u"LeftBtn"_s);
    RightBtn->setObjectName(u"RightBtn"_s);
    DownBtn->setObjectName(u"DownBtn"_s);
    for (QPushButton *arrow : {UpBtn, LeftBtn, RightBtn, DownBtn}) {
        arrow->setFixedSize(40, 28);
        arrow->installEventFilter(this);
    }
    arrows->addWidget(UpBtn, 0, 1);
    arrows->addWidget(LeftBtn, 1, 0);
    arrows->addWidget(RightBtn, 1, 2);
    arrows->addWidget(DownBtn, 2, 1);
    auto *hint = new QLabel(u"Shift: 0.1mm\nCtrl: 10mm"_s, CategoryPanel1);
    hint->setStyleSheet(u"color: #555;"_s);
    arrows->addWidget(hint, 1, 3);
    grid->addLayout(arrows, 5, 0, 3, 3, Qt::AlignLeft);

    // Controls of the item that the panel carries through unchanged; not shown to the user.
    nl = box(this, "nl");
    KX = box(this, "KX");
    KY = box(this, "KY");
    KC = box(this, "KC");
    KC->installEventFilter(this);
    chrdata = box(this, "chrdata");
    auto *direction = new QGroupBox(u"文字種類"_s, this);
    BorRadio1 = new QRadioButton(u"横書き"_s, direction);
    BorRadio2 = new QRadioButton(u"縦書き"_s, direction);
    BorRadio1->setObjectName(u"BorRadio1"_s);
    BorRadio2->setObjectName(u"BorRadio2"_s);
    BorRadio1->setChecked(true);
    StatusBar2 = new QStatusBar(this);
    StatusBar2->setObjectName(u"StatusBar2"_s);
    m_extentRight = new QLabel(StatusBar2);
    m_extentBottom = new QLabel(StatusBar2);
    m_extentText = new QLabel(StatusBar2);
    for (QWidget *hidden : std::initializer_list<QWidget *>{nl, KX, KY, KC, chrdata, direction, StatusBar2})
        hidden->hide();
    nl->setText(u"0"_s);
    KX->setText(u"0"_s);
    KY->setText(u"0"_s);
    KC->setProperty(kTag, 0);
    cc->setProperty(kTag, 0);
    outer->addWidget(CategoryPanel1);

    struct Group
    {
        const char *name;
        QString prefix;
        int count;
        QString caption;
    };
    const QList<Group> groups = {{"CategoryPanel2", u"btn"_s, 10, u"ご依頼人"_s},
                                 {"CategoryPanel3", u"sbtn"_s, 11, u"ご依頼主"_s},
                                 {"CategoryPanel4", u"gbtn"_s, 14, u"通信欄等"_s}};
    for (const Group &g : groups) {
        auto *panel = new QGroupBox(g.caption, this);
        panel->setObjectName(QString::fromLatin1(g.name));
        auto *buttons = new QGridLayout(panel);
        buttons->setSpacing(3);
        buttons->setContentsMargins(6, 4, 6, 6);
        for (int i = 1; i <= g.count; ++i) {
            QPushButton *button = itemButton(panel, g.prefix + QString::number(i));
            buttons->addWidget(button, (i - 1) / 4, (i - 1) % 4);
            connect(button, &QPushButton::clicked, this, [this, button] { btn1Click(button); });
        }
        outer->addWidget(panel);
    }
    outer->addStretch(1);

    connect(LeftBtn, &QPushButton::clicked, this, [this] { move(Direction::Left, m_clickModifiers); });
    connect(RightBtn, &QPushButton::clicked, this, [this] { move(Direction::Right, m_clickModifiers); });
    connect(UpBtn, &QPushButton::clicked, this, [this] { move(Direction::Up, m_clickModifiers); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { move(Direction::Down, m_clickModifiers); });
    connect(Button41, &QPushButton::clicked, this, &LayoutAdjustPanel::cfClick);
    for (QLineEdit *typed : {cx, cy, cm, KX, KY, nl})
        typed->installEventFilter(this);
    chrdata->installEventFilter(this);
    connect(BorRadio1, &QRadioButton::clicked, this, [this] { chchange(); emit redrawRequested(); });
    connect(BorRadio2, &QRadioButton::clicked, this, [this] { chchange(); emit redrawRequested(); });
}

void LayoutAdjustPanel::applyProfile(const EditionProfile &profile)
{
    for (const EditionProfile::ItemButton &b : profile.buttons) {
        auto *button = findChild<QPushButton *>(b.control);
        if (!button)
            continue;
        button->setText(b.caption);
        button->setProperty(kTag, b.dataNumber);
        button->setVisible(b.visible);
    }
    // A group left without a button (edition 60 has no item buttons) is not shown at all.
    for (const char *name : {"CategoryPanel2", "CategoryPanel3", "CategoryPanel4"}) {
        auto *group = findChild<QGroupBox *>(QString::fromLatin1(name));
        bool any = false;
        for (QPushButton *button : group->findChildren<QPushButton *>())
            any = any || !button->isHidden();
        group->setVisible(any);
    }
}

int LayoutAdjustPanel::selectedNumber() const
{
    return CategoryPanel1->property(kTag).toInt();
}

int LayoutAdjustPanel::selectedLine() const
{
    return toIntOrZero(nl->text());
}

QString LayoutAdjustPanel::selectedCaption() const
{
    return Label12->text();
}

void LayoutAdjustPanel::clearSelection()
{
    CategoryPanel1->setProperty(kTag, 0);
    nl->setText(u"0"_s);
    Label12->clear();
    m_selectHint->show();
}

void LayoutAdjustPanel::btn1Click(QPushButton *button)
{
    const QString caption = button->text();
    Label12->setText(caption);
    m_selectHint->hide();
    LeftBtn->setToolTip(caption + u"を左に移動"_s);
    RightBtn->setToolTip(caption + u"を右に移動"_s);
    UpBtn->setToolTip(caption + u"を上に移動"_s);
    DownBtn->setToolTip(caption + u"を下に移動"_s);
    dataselect(button->property(kTag).toInt());
}

void LayoutAdjustPanel::setColorBox(QLineEdit *colorBox, int color)
{
    colorBox->setProperty(kTag, color);
    const QColor c = colorFromNumber(color);
    colorBox->setStyleSheet(u"QLineEdit { background: %1; }"_s.arg(c.name()));
    colorBox->setText(QString());
}

void LayoutAdjustPanel::dataselect(int number)
{
    CategoryPanel1->setProperty(kTag, number);
    if (!m_sheet)
        return;
    const QString wanted = QString::number(number);
    qsizetype found = -1;
    for (qsizetype i = 1; i < m_sheet->size(); ++i) {
        const QString line = m_sheet->line(i);
        if (line.isEmpty())
            break;
        if (SplitField(line, 2) == wanted) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        const QString line = m_sheet->line(found);
        nl->setText(QString::number(found));
        cx->setText(SplitField(line, 6));
        cy->setText(SplitField(line, 7));
        KX->setText(SplitField(line, 10));
        KY->setText(SplitField(line, 11));
        setColorBox(KC, toIntOrZero(SplitField(line, 13)));
        cf->setText(SplitField(line, 14));
        cs->setText(SplitField(line, 15));
        cb->setText(SplitField(line, 16));
        const bool horizontal = toIntOrZero(SplitField(line, 17)) == 0;
        BorRadio1->setChecked(horizontal);
        BorRadio2->setChecked(!horizontal);
        cm->setText(SplitField(line, 18));
        setColorBox(cc, toIntOrZero(SplitField(line, 19)));
        chrdata->setText(SplitField(line, 20));
        m_extentText->setText(chrdata->text());
        m_extentRight->setText(SplitField(line, 8));
        m_extentBottom->setText(SplitField(line, 9));
        if (m_extentCalc) {
            const auto extent = m_extentCalc(line);
            m_extentRight->setText(extent.first);
            m_extentBottom->setText(extent.second);
        }
        return;
    }
    // No item carries the number: a new one starts where the previously selected item is,
    // with its format and its text.
    const int oldLine = selectedLine();
    if (oldLine > 0 && oldLine < m_sheet->size())
        chrdata->setText(SplitField(m_sheet->line(oldLine), 20));
    QStringList lines = m_sheet->lines();
    lines.append(buildLine());
    m_sheet->setLines(lines);
    nl->setText(QString::number(m_sheet->size() - 1));
}

QString LayoutAdjustPanel::buildLine() const
{
    auto tenth = [](const QString &text) {
        qint64 v = 0;
        if (!MillimetreText::parse(text, &v))
            return fieldSafe(text);
        return MillimetreText::format(MillimetreText::truncateToTenth(v));
    };
    auto fourDecimals = [](const QString &text) {
        qint64 v = 0;
        return MillimetreText::parse(text, &v) ? MillimetreText::format(v) : u"0"_s;
    };
    const QStringList fields = {
        u"0"_s,
        QString::number(selectedNumber()),
        u"0"_s,
        u"0"_s,
        u"char"_s,
        tenth(cx->text()),
        tenth(cy->text()),
        fieldSafe(m_extentRight->text()),
        fieldSafe(m_extentBottom->text()),
        fourDecimals(KX->text()),
        fourDecimals(KY->text()),
        u"0"_s,
        QString::number(KC->property(kTag).toInt()),
        fieldSafe(cf->text()),
        fieldSafe(cs->text()),
        fieldSafe(cb->text()),
        BorRadio1->isChecked() ? u"0"_s : u"1"_s,
        fieldSafe(cm->text()),
        QString::number(cc->property(kTag).toInt()),
        fieldSafe(chrdata->text()),
        u"0"_s,
        u"0"_s,
    };
    return fields.join(u';') + u';';
}

void LayoutAdjustPanel::chchange(int)
{
    const int line = selectedLine();
    if (line <= 0 || !m_sheet || line >= m_sheet->size())
        return;
    if (cs->text().isEmpty() || cs->text() == u"0"_s)
        cs->setText(u"12"_s);
    if (cm->text().isEmpty())
        cm->setText(u"0"_s);
    if (cf->text().isEmpty())
        cf->setText(kDefaultFace);
    if (m_extentCalc) {
        const auto extent = m_extentCalc(buildLine());
        m_extentRight->setText(extent.first);
        m_extentBottom->setText(extent.second);
    }
    m_sheet->setLine(line, buildLine());
}

bool LayoutAdjustPanel::requireSelection()
{
    if (selectedLine() != 0)
        return true;
    InfoMessage(this, kConfirm, kSelectFirst);
    return false;
}

void LayoutAdjustPanel::move(Direction direction, Qt::KeyboardModifiers modifiers)
{
    if (!requireSelection())
        return;
    qint64 step = MillimetreText::kOneMm;
    if (modifiers & Qt::ShiftModifier)
        step = MillimetreText::kOneMm / 10;
    else if (modifiers & Qt::ControlModifier)
        step = MillimetreText::kOneMm * 10;
    QLineEdit *target = (direction == Direction::Left || direction == Direction::Right) ? cx : cy;
    const bool forward = direction == Direction::Right || direction == Direction::Down;
    qint64 value = 0;
    if (!MillimetreText::parse(target->text(), &value)) {
        InfoMessage(this, kConfirm, u"位置に数値を入力してください。\n"_s + target->text());
        return;
    }
    value += forward ? step : -step;
    if (value != 0)
        value = MillimetreText::truncateToTenth(value);
    target->setText(MillimetreText::format(value));
    chchange();
    emit redrawRequested();
}

void LayoutAdjustPanel::cxKeyPress()
{
    chchange();
    emit redrawRequested();
}

void LayoutAdjustPanel::cfClick()
{
    if (!requireSelection())
        return;
    QFont initial(cf->text());
    bool ok = false;
    const int size = toIntOrZero(cs->text());
    if (size > 0)
        initial.setPointSize(size);
    initial.setBold(cb->text().contains(u"太字"_s));
    initial.setItalic(cb->text().contains(u"斜体"_s));
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (!ok)
        return;
    cf->setText(chosen.family());
    cs->setText(QString::number(chosen.pointSize()));
    const bool b = chosen.bold();
    const bool i = chosen.italic();
    cb->setText(b && i ? u"太字斜体"_s : (b ? u"太字"_s : (i ? u"斜体"_s : QString())));
    if (chrdata->text().isEmpty())
        return;
    chchange();
    emit redrawRequested();
}

void LayoutAdjustPanel::ccClick()
{
    // The font dialog of this platform has no colour choice: the colour box has its own.
    if (!requireSelection())
        return;
    const QColor chosen = QColorDialog::getColor(colorFromNumber(cc->property(kTag).toInt()), this);
    if (!chosen.isValid())
        return;
    setColorBox(cc, numberFromColor(chosen));
    if (chrdata->text().isEmpty())
        return;
    chchange();
    emit redrawRequested();
}

void LayoutAdjustPanel::KCClick()
{
    const QColor chosen = QColorDialog::getColor(colorFromNumber(KC->property(kTag).toInt()), this);
    if (!chosen.isValid())
        return;
    setColorBox(KC, numberFromColor(chosen));
    chchange();
    emit redrawRequested();
}

void LayoutAdjustPanel::chrdataKeyPress()
{
    if (selectedNumber() == 0) {
        InfoMessage(this, kConfirm, kSelectItem);
        return;
    }
    chchange();
    const QString text = chrdata->text();
    dataselect(selectedNumber());
    chrdata->setText(text);
    chchange();
    dataselect(selectedNumber());
    emit redrawRequested();
}

bool LayoutAdjustPanel::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
        && (watched == LeftBtn || watched == RightBtn || watched == UpBtn || watched == DownBtn)) {
        m_clickModifiers = static_cast<QMouseEvent *>(event)->modifiers();
        return false;
    }
    if (type == QEvent::KeyPress
        && (watched == LeftBtn || watched == RightBtn || watched == UpBtn || watched == DownBtn)) {
        m_clickModifiers = static_cast<QKeyEvent *>(event)->modifiers();
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (watched == cs || watched == cf || watched == cb) {
            cfClick();
            return true;
        }
        if (watched == cc) {
            ccClick();
            return true;
        }
        if (watched == KC) {
            KCClick();
            return true;
        }
    }
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == chrdata) {
            if (enter) {
                chrdataKeyPress();
                return true;
            }
            return false;
        }
        if (watched == cx || watched == cy || watched == cm || watched == KX || watched == KY || watched == nl) {
            if (selectedLine() == 0 && !key->text().isEmpty()) {
                InfoMessage(this, kConfirm, kSelectFirst);
                return false;
            }
            if (enter) {
                cxKeyPress();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
