/*
 * Edits one text item of a layout sheet through a set of boxes. An item button hands its data
 * number to selectItem, which finds the sheet line with that number, or appends one, and fills the
 * boxes. Changes go the other way: applyItemPanel builds the whole line from the visible and
 * hidden boxes, writes it back and records an undo step, which a drag puts off until it ends. The
 * hidden lineBox holds the index of the selected line; 0 means none, and applyItemPanel then
 * writes nothing. Drawing is left to whoever listens to redrawRequested.
 */
#include "ui/LayoutAdjustPanel.h"

#include "app/EditionProfile.h"
#include "base/MillimetreText.h"
#include "base/TextSplit.h"
#include "layout/LayoutFields.h"
#include "layout/StyleSheet.h"
#include "layout/render/FontSubstitutions.h"
#include "layout/render/TextItemDrawer.h"
#include "ui/PrinterCalibrationGroup.h"
#include "ui/common/Messages.h"

#include <QButtonGroup>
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
// The dynamic property behind the panel's state: the data number on an item button, the selected
// number on itemGroup, and the colour number on a colour box.
const char *const kTag = "Tag";

// Colours are stored as the system's colour numbers: red in the low byte, blue in the third.
QColor colorFromNumber(int number)
{
    // 255 gives pure red and 16711680 (0xFF0000) pure blue, the reverse of the usual RGB notation.
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

int numberFromColor(const QColor &color)
{
    // The inverse of colorFromNumber: red 255 with green 128 gives 255 + 32768 = 33023.
    // Transparency is not kept.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int toIntOrZero(const QString &text)
{
    // Text that is no whole number counts as 0, so "12.5" gives 0 and not 12.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A typed value never breaks the record it is written into.
QString fieldSafe(const QString &text)
{
    // A line of the sheet is one record with ";" between its fields. A typed ";" becomes its
    // full-width form, so "a;b" stays one field and the fields behind it keep their places.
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
    // 0 stands for no item; buttonFor never returns a button for it.
    button->setProperty(kTag, 0);
    button->setMinimumHeight(24);
    button->setMinimumWidth(40);
    // The button of the selected item stays pressed.
    button->setCheckable(true);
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

    itemGroup = new QGroupBox(u"設定値"_s, this);
    itemGroup->setObjectName(u"CategoryPanel1"_s);
    // No item is selected at the start.
    itemGroup->setProperty(kTag, 0);
    auto *grid = new QGridLayout(itemGroup);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    itemCaption = new QLabel(itemGroup);
    itemCaption->setObjectName(u"Label12"_s);
    QFont bold = itemCaption->font();
    bold.setBold(true);
    itemCaption->setFont(bold);
    grid->addWidget(itemCaption, 0, 0, 1, 4);
    // Until an item is chosen the panel says how to choose one.
    m_selectHint = new QLabel(u"下のボタンで設定したい項目を選んでください。"_s, itemGroup);
    m_selectHint->setStyleSheet(u"color: #666;"_s);
    // Shares its cells with the caption: itemButtonClicked hides the hint when it sets the
    // caption, and clearSelection clears the caption and shows the hint again.
    grid->addWidget(m_selectHint, 0, 0, 1, 4);

    xBox = box(itemGroup, "cx");
    yBox = box(itemGroup, "cy");
    pitchBox = box(itemGroup, "cm");
    sizeBox = box(itemGroup, "cs");
    fontBox = box(itemGroup, "cf", 150);
    styleBox = box(itemGroup, "cb");
    colourBox = box(itemGroup, "cc");
    // These boxes work as buttons: they take no typing, and eventFilter opens the font or colour
    // dialog when the mouse is released on them.
    for (QLineEdit *clickable : {sizeBox, fontBox, styleBox, colourBox}) {
        clickable->setReadOnly(true);
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }
    grid->addWidget(new QLabel(u"位置(X)"_s, itemGroup), 1, 0);
    grid->addWidget(xBox, 1, 1);
    grid->addWidget(new QLabel(u"位置(Y)"_s, itemGroup), 1, 2);
    grid->addWidget(yBox, 1, 3);
    grid->addWidget(new QLabel(u"文字間:"_s, itemGroup), 2, 0);
    grid->addWidget(pitchBox, 2, 1);
    grid->addWidget(new QLabel(u"サイズ:"_s, itemGroup), 2, 2);
    grid->addWidget(sizeBox, 2, 3);
    grid->addWidget(new QLabel(u"フォント名:"_s, itemGroup), 3, 0);
    grid->addWidget(fontBox, 3, 1, 1, 3);
    grid->addWidget(new QLabel(u"修　　飾:"_s, itemGroup), 4, 0);
    grid->addWidget(styleBox, 4, 1);
    grid->addWidget(new QLabel(u"フォント色:"_s, itemGroup), 4, 2);
    grid->addWidget(colourBox, 4, 3);
    fontButton = new QPushButton(u"設定"_s, itemGroup);
    fontButton->setObjectName(u"Button41"_s);
    grid->addWidget(fontButton, 5, 3);
    // The width a longer value is condensed and set smaller to; empty: the value is not fitted.
    fitBox = box(itemGroup, "fitWidthBox");
    fitBox->setToolTip(
        u"値がこの幅(mm)より長いときは、文字を細く、さらに小さくして収めます。空欄なら調整しません。"_s);

    auto *arrows = new QGridLayout;
    arrows->setSpacing(2);
    upButton = new QPushButton(u"↑"_s, itemGroup);
    leftButton = new QPushButton(u"←"_s, itemGroup);
    rightButton = new QPushButton(u"→"_s, itemGroup);
    downButton = new QPushButton(u"↓"_s, itemGroup);
    upButton->setObjectName(u"Upbtn"_s);
    leftButton->setObjectName(u"LeftBtn"_s);
    rightButton->setObjectName(u"RightBtn"_s);
    downButton->setObjectName(u"DownBtn"_s);
    // The clicked signal does not tell which modifier keys were held, so eventFilter notes them
    // for move.
    for (QPushButton *arrow : {upButton, leftButton, rightButton, downButton}) {
        arrow->setFixedSize(40, 28);
        arrow->installEventFilter(this);
    }
    arrows->addWidget(upButton, 0, 1);
    arrows->addWidget(leftButton, 1, 0);
    arrows->addWidget(rightButton, 1, 2);
    arrows->addWidget(downButton, 2, 1);
    auto *hint = new QLabel(u"Shift: 0.1mm\nCtrl: 10mm"_s, itemGroup);
    hint->setStyleSheet(u"color: #555;"_s);
    arrows->addWidget(hint, 1, 3);
    grid->addLayout(arrows, 5, 0, 3, 3, Qt::AlignLeft);
    // Below the arrows, in a row of its own.
    grid->addWidget(new QLabel(u"収める幅:"_s, itemGroup), 8, 0);
    grid->addWidget(fitBox, 8, 1);

    // Controls of the item that the panel carries through unchanged; not shown to the user.
    lineBox = box(this, "nl");
    shadowXBox = box(this, "KX");
    shadowYBox = box(this, "KY");
    shadowColourBox = box(this, "KC");
    shadowColourBox->installEventFilter(this);
    itemTextBox = box(this, "chrdata");
    auto *direction = new QGroupBox(u"文字種類"_s, this);
    horizontalRadio = new QRadioButton(u"横書き"_s, direction);
    verticalRadio = new QRadioButton(u"縦書き"_s, direction);
    horizontalRadio->setObjectName(u"BorRadio1"_s);
    verticalRadio->setObjectName(u"BorRadio2"_s);
    horizontalRadio->setChecked(true);
    extentStatus = new QStatusBar(this);
    extentStatus->setObjectName(u"StatusBar2"_s);
    m_extentRight = new QLabel(extentStatus);
    m_extentBottom = new QLabel(extentStatus);
    m_extentText = new QLabel(extentStatus);
    for (QWidget *hidden : std::initializer_list<QWidget *>{lineBox, shadowXBox, shadowYBox, shadowColourBox,
                                                            itemTextBox, direction, extentStatus})
        hidden->hide();
    // buildLine reads the hidden boxes as well, so they start with usable values. A lineBox of 0
    // means that no line is selected.
    lineBox->setText(u"0"_s);
    shadowXBox->setText(u"0"_s);
    shadowYBox->setText(u"0"_s);
    shadowColourBox->setProperty(kTag, 0);
    colourBox->setProperty(kTag, 0);
    outer->addWidget(itemGroup);
    m_calibration = new PrinterCalibrationGroup(this);
    outer->addWidget(m_calibration);

    struct Group
    {
        const char *name;
        QString prefix;
        int count;
        QString caption;
    };
    // One group over all three panels: a button pressed in one panel releases the button pressed
    // in another, which separate parents would not do.
    m_itemButtons = new QButtonGroup(this);
    m_itemButtons->setExclusive(true);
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
            // Names run from "btn1" to "btn10" and likewise for the other prefixes. applyProfile
            // looks the buttons up by these names, so they must match the control names in the
            // edition profiles.
            QPushButton *button = itemButton(panel, g.prefix + QString::number(i));
            m_itemButtons->addButton(button);
            // Four buttons to a row: button 6 lands in row 1, column 1, both counted from 0.
            buttons->addWidget(button, (i - 1) / 4, (i - 1) % 4);
            connect(button, &QPushButton::clicked, this, [this, button] { itemButtonClicked(button); });
        }
        outer->addWidget(panel);
    }
    outer->addStretch(1);

    // m_clickModifiers was set by eventFilter at the mouse or key event that led to this click.
    connect(leftButton, &QPushButton::clicked, this, [this] { move(Direction::Left, m_clickModifiers); });
    connect(rightButton, &QPushButton::clicked, this, [this] { move(Direction::Right, m_clickModifiers); });
    connect(upButton, &QPushButton::clicked, this, [this] { move(Direction::Up, m_clickModifiers); });
    connect(downButton, &QPushButton::clicked, this, [this] { move(Direction::Down, m_clickModifiers); });
    connect(fontButton, &QPushButton::clicked, this, &LayoutAdjustPanel::chooseFont);
    // With the filter, Enter in one of these boxes writes the item; other keys just edit the text.
    for (QLineEdit *typed : {xBox, yBox, pitchBox, shadowXBox, shadowYBox, lineBox, fitBox})
        typed->installEventFilter(this);
    itemTextBox->installEventFilter(this);
    // clicked comes from the user alone, not from setChecked, so selectItem can set the radios
    // without writing the item back.
    connect(horizontalRadio, &QRadioButton::clicked, this, [this] {
        applyItemPanel();
        emit redrawRequested();
    });
    connect(verticalRadio, &QRadioButton::clicked, this, [this] {
        applyItemPanel();
        emit redrawRequested();
    });
}

void LayoutAdjustPanel::applyProfile(const EditionProfile &profile)
{
    for (const EditionProfile::ItemButton &b : profile.buttons) {
        auto *button = findChild<QPushButton *>(b.control);
        // A control that the profile names but this panel does not have is passed over.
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
        // isHidden tells whether the button itself was hidden. isVisible would also be false while
        // the panel or its window is not shown yet, and then each group would vanish.
        for (QPushButton *button : group->findChildren<QPushButton *>())
            any = any || !button->isHidden();
        group->setVisible(any);
    }
}

int LayoutAdjustPanel::selectedNumber() const
{
    return itemGroup->property(kTag).toInt();
}

int LayoutAdjustPanel::selectedLine() const
{
    return toIntOrZero(lineBox->text());
}

QString LayoutAdjustPanel::selectedCaption() const
{
    return itemCaption->text();
}

void LayoutAdjustPanel::clearSelection()
{
    // The value boxes keep their contents; with lineBox at 0, applyItemPanel no longer writes them
    // anywhere.
    itemGroup->setProperty(kTag, 0);
    lineBox->setText(u"0"_s);
    itemCaption->clear();
    m_selectHint->show();
    // An exclusive group never lets its last checked button go by itself.
    m_itemButtons->setExclusive(false);
    // Works because the group is not exclusive at this moment; it is made exclusive again right
    // after.
    if (QAbstractButton *checked = m_itemButtons->checkedButton())
        checked->setChecked(false);
    m_itemButtons->setExclusive(true);
    emit selectionChanged();
}

QPushButton *LayoutAdjustPanel::buttonFor(int dataNumber) const
{
    if (dataNumber <= 0)
        return nullptr;
    for (QAbstractButton *button : m_itemButtons->buttons()) {
        // A button hidden by the edition profile does not count, even when its number matches.
        if (!button->isHidden() && button->property(kTag).toInt() == dataNumber)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

bool LayoutAdjustPanel::selectByButton(int dataNumber)
{
    QPushButton *button = buttonFor(dataNumber);
    if (!button)
        return false;
    // A real click, so caption, hint, tooltips and selection are updated just as when the user
    // presses the button.
    button->click();
    return true;
}

void LayoutAdjustPanel::itemButtonClicked(QPushButton *button)
{
    const QString caption = button->text();
    itemCaption->setText(caption);
    m_selectHint->hide();
    leftButton->setToolTip(caption + u"を左に移動"_s);
    rightButton->setToolTip(caption + u"を右に移動"_s);
    upButton->setToolTip(caption + u"を上に移動"_s);
    downButton->setToolTip(caption + u"を下に移動"_s);
    button->setChecked(true);
    // Comes last: selectItem emits selectionChanged, and a listener that asks for selectedCaption
    // then already gets the new one.
    selectItem(button->property(kTag).toInt());
}

void LayoutAdjustPanel::setColorBox(QLineEdit *colorBox, int color)
{
    // The Tag holds the number that buildLine writes; the background is just its picture, and the
    // box carries no text.
    colorBox->setProperty(kTag, color);
    const QColor c = colorFromNumber(color);
    colorBox->setStyleSheet(u"QLineEdit { background: %1; }"_s.arg(c.name()));
    colorBox->setText(QString());
}

void LayoutAdjustPanel::selectItem(int number)
{
    // Stored even without a sheet, so the number is known although no line is.
    itemGroup->setProperty(kTag, number);
    if (!m_sheet)
        return;
    const QString wanted = QString::number(number);
    qsizetype found = -1;
    for (qsizetype i = 1; i < m_sheet->size(); ++i) {
        const QString line = m_sheet->line(i);
        if (line.isEmpty())
            break;
        if (SplitField(line, LayoutField::DataNumber) == wanted) {
            found = i;
            break;
        }
    }
    // An item that exists is just loaded into the boxes; the sheet is not changed by selecting it.
    if (found >= 0) {
        const QString line = m_sheet->line(found);
        lineBox->setText(QString::number(found));
        xBox->setText(SplitField(line, LayoutField::TextX));
        yBox->setText(SplitField(line, LayoutField::TextY));
        shadowXBox->setText(SplitField(line, LayoutField::ShadowX));
        shadowYBox->setText(SplitField(line, LayoutField::ShadowY));
        setColorBox(shadowColourBox, toIntOrZero(SplitField(line, LayoutField::ShadowColour)));
        fontBox->setText(SplitField(line, LayoutField::Face));
        sizeBox->setText(SplitField(line, LayoutField::Size));
        styleBox->setText(SplitField(line, LayoutField::StyleName));
        // A mode that is empty or no number reads as 0 and so as horizontal.
        const bool horizontal = toIntOrZero(SplitField(line, LayoutField::Mode)) == 0;
        horizontalRadio->setChecked(horizontal);
        verticalRadio->setChecked(!horizontal);
        pitchBox->setText(SplitField(line, LayoutField::Pitch));
        fitBox->setText(SplitField(line, TextItemDrawer::kFitWidthField));
        setColorBox(colourBox, toIntOrZero(SplitField(line, LayoutField::TextColour)));
        itemTextBox->setText(SplitField(line, LayoutField::TextValue));
        m_extentText->setText(itemTextBox->text());
        m_extentRight->setText(SplitField(line, LayoutField::TextRight));
        m_extentBottom->setText(SplitField(line, LayoutField::TextBottom));
        // The extent stored in the line serves when no calculator is set; otherwise the measured
        // one replaces it in the labels, and it reaches the sheet at the next write.
        if (m_extentCalc) {
            const auto extent = m_extentCalc(line);
            m_extentRight->setText(extent.first);
            m_extentBottom->setText(extent.second);
        }
        emit selectionChanged();
        return;
    }
    // No item carries the number: a new one starts where the boxes say (0 when they are empty),
    // with the text of the previously selected item and the defaults of a new item, so the
    // line it appends can always be drawn.
    const int oldLine = selectedLine();
    // lineBox still holds the previous selection here, as it is set to the new line at the end.
    // The index is checked because the sheet may have become shorter.
    if (oldLine > 0 && oldLine < m_sheet->size())
        itemTextBox->setText(SplitField(m_sheet->line(oldLine), LayoutField::TextValue));
    for (QLineEdit *box : {xBox, yBox, shadowXBox, shadowYBox}) {
        qint64 value = 0;
        if (!MillimetreText::parse(box->text(), &value))
            box->setText(u"0"_s);
    }
    fillDefaults(true);
    // The line is built twice: this one is measured, and the one appended below carries the
    // measured extent.
    if (m_extentCalc) {
        const auto extent = m_extentCalc(buildLine());
        m_extentRight->setText(extent.first);
        m_extentBottom->setText(extent.second);
    }
    // buildLine copies both extents as they stand, so a result that is no number is replaced by 0
    // before the line is stored.
    for (QLabel *extent : {m_extentRight, m_extentBottom}) {
        qint64 value = 0;
        if (!MillimetreText::parse(extent->text(), &value))
            extent->setText(u"0"_s);
    }
    // The append is not pushed to m_undo, so undo takes back later changes of the item but not the
    // item itself.
    m_sheet->appendLine(buildLine());
    lineBox->setText(QString::number(m_sheet->size() - 1));
    emit selectionChanged();
    // Sent after selectionChanged, when lineBox already names the new line.
    emit itemAppended(int(m_sheet->size() - 1));
}

void LayoutAdjustPanel::fillDefaults(bool newItem)
{
    // An edited item keeps what the user typed (a size that is no number is written as it
    // stands); a new item starts drawable.
    bool sizeOk = false;
    const int size = sizeBox->text().trimmed().toInt(&sizeOk);
    // An empty size or "0" becomes 12 for any item. A text such as "abc" is replaced for a new
    // item and left alone for an edited one.
    if (sizeBox->text().isEmpty() || sizeBox->text() == u"0"_s || (newItem && (!sizeOk || size <= 0)))
        sizeBox->setText(u"12"_s);
    qint64 pitch = 0;
    if (pitchBox->text().isEmpty() || (newItem && !MillimetreText::parse(pitchBox->text(), &pitch)))
        pitchBox->setText(u"0"_s);
    if (fontBox->text().isEmpty())
        fontBox->setText(kDefaultFace);
}

// Makes the complete line from the boxes without changing anything. A value is known by its place
// alone, and selectItem reads it back by the LayoutField positions, so a field added or removed
// here shifts what follows it.
QString LayoutAdjustPanel::buildLine() const
{
    // Positions are cut, not rounded, to a tenth: 12.37 becomes 12.3. Text that is no number is
    // passed on as typed, apart from characters that would break the record.
    auto tenth = [](const QString &text) {
        qint64 v = 0;
        if (!MillimetreText::parse(text, &v))
            return fieldSafe(text);
        return MillimetreText::format(MillimetreText::truncateToTenth(v));
    };
    // Shadow offsets are not cut to a tenth, and text that is no number becomes 0.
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
        tenth(xBox->text()),
        tenth(yBox->text()),
        fieldSafe(m_extentRight->text()),
        fieldSafe(m_extentBottom->text()),
        fourDecimals(shadowXBox->text()),
        fourDecimals(shadowYBox->text()),
        u"0"_s,
        QString::number(shadowColourBox->property(kTag).toInt()),
        fieldSafe(fontBox->text()),
        fieldSafe(sizeBox->text()),
        fieldSafe(styleBox->text()),
        horizontalRadio->isChecked() ? u"0"_s : u"1"_s,
        fieldSafe(pitchBox->text()),
        QString::number(colourBox->property(kTag).toInt()),
        fieldSafe(itemTextBox->text()),
        u"0"_s,
        u"0"_s,
    };
    // The fit width follows an unused field 23 (0: no limit of a shadow's main text).
    qint64 fit = 0;
    // The list above has 22 values; the "0" appended here is the 23rd and the width the 24th. An
    // empty box, 0 or a negative width ends the line after 22, which means no fitting.
    if (MillimetreText::parse(fitBox->text(), &fit) && fit > 0)
        return fields.join(u';') + u";0;"_s + MillimetreText::format(fit) + u';';
    return fields.join(u';') + u';';
}

// Writes the boxes into the selected line. Without a sheet, without a selection or with an index
// past the end it does nothing, so callers need no check of their own for this.
void LayoutAdjustPanel::applyItemPanel(int)
{
    const int line = selectedLine();
    if (line <= 0 || !m_sheet || line >= m_sheet->size())
        return;
    // Before measuring, so the calculator gets a line with a size, a pitch and a font.
    fillDefaults(false);
    if (m_extentCalc) {
        const auto extent = m_extentCalc(buildLine());
        m_extentRight->setText(extent.first);
        m_extentBottom->setText(extent.second);
    }
    // Read before setLine overwrites it; the undo step needs both texts.
    const QString before = m_sheet->line(line);
    const QString after = buildLine();
    m_sheet->setLine(line, after);
    // A drag is one step to undo, however many rewrites it made on the way.
    if (!dragging())
        m_undo.push(line, before, after);
}

// Remembers the start position and the whole line, so that dragBy can count from the start and
// cancelDrag can put the line back.
void LayoutAdjustPanel::beginDrag()
{
    const int line = selectedLine();
    if (line <= 0 || !m_sheet || line >= m_sheet->size())
        return;
    // Without a number in both boxes there is nothing to count from, and the drag does not begin.
    // m_dragLine is set after this test.
    if (!MillimetreText::parse(xBox->text(), &m_dragX) || !MillimetreText::parse(yBox->text(), &m_dragY))
        return;
    m_dragLine = line;
    m_dragBefore = m_sheet->line(line);
}

// dx and dy are the distance from the start of the drag, not from the last call. From 20 mm, calls
// with 1.25 and then 2.5 give 21.2 and 22.5, so the cut to a tenth does not add up over many mouse
// moves.
void LayoutAdjustPanel::dragBy(FixedMm dx, FixedMm dy)
{
    if (!dragging())
        return;
    // The same grid as the arrows: the moved value, when not 0, truncated to 0.1 mm.
    auto moved = [](qint64 from, FixedMm by) {
        const qint64 value = from + by.raw();
        return value != 0 ? MillimetreText::truncateToTenth(value) : value;
    };
    xBox->setText(MillimetreText::format(moved(m_dragX, dx)));
    yBox->setText(MillimetreText::format(moved(m_dragY, dy)));
    applyItemPanel();
    emit redrawRequested();
}

void LayoutAdjustPanel::finishDrag()
{
    if (!dragging())
        return;
    const int line = m_dragLine;
    // Ends the drag first; the line index was copied for the undo step below.
    m_dragLine = 0;
    // The line as it was before the drag and the line as it is now make one step, which stands in
    // for those applyItemPanel left out.
    if (m_sheet && line < m_sheet->size())
        m_undo.push(line, m_dragBefore, m_sheet->line(line));
}

void LayoutAdjustPanel::cancelDrag()
{
    if (!dragging())
        return;
    const int line = m_dragLine;
    // Ended without an undo step, since the line returns to its old text.
    m_dragLine = 0;
    if (!m_sheet || line >= m_sheet->size())
        return;
    m_sheet->setLine(line, m_dragBefore);
    // Loads the restored line into the boxes, which still show the dragged position.
    selectItem(selectedNumber());
    emit redrawRequested();
}

bool LayoutAdjustPanel::undo()
{
    // During a drag the line is still being rewritten and its step is not pushed yet, so undo is
    // refused.
    if (!m_sheet || dragging())
        return false;
    // Gives the index of the line it put back; 0 or less means there was nothing to undo.
    const qsizetype line = m_undo.undo(*m_sheet);
    if (line <= 0)
        return false;
    const int number = toIntOrZero(SplitField(m_sheet->line(line), LayoutField::DataNumber));
    // The item that changed becomes the selected one, even if another was selected before. An item
    // without a visible button is loaded directly.
    if (!selectByButton(number))
        selectItem(number);
    emit redrawRequested();
    return true;
}

bool LayoutAdjustPanel::requireSelection()
{
    // Asks for a line, not for a data number: a number chosen while there was no sheet is not
    // enough.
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
    // Shift is tested first, so it wins when both keys are held.
    if (modifiers & Qt::ShiftModifier)
        step = MillimetreText::kOneMm / 10;
    else if (modifiers & Qt::ControlModifier)
        step = MillimetreText::kOneMm * 10;
    QLineEdit *target = (direction == Direction::Left || direction == Direction::Right) ? xBox : yBox;
    // Y grows downwards, so Down adds to it just as Right adds to X.
    const bool forward = direction == Direction::Right || direction == Direction::Down;
    qint64 value = 0;
    if (!MillimetreText::parse(target->text(), &value)) {
        InfoMessage(this, kConfirm, u"位置に数値を入力してください。\n"_s + target->text());
        return;
    }
    // There is no lower limit: 3 mm with Ctrl and Left gives -7 mm.
    value += forward ? step : -step;
    // The result, not the step, is cut to the grid: 10.25 moved right by 1 mm gives 11.2, not
    // 11.25.
    if (value != 0)
        value = MillimetreText::truncateToTenth(value);
    target->setText(MillimetreText::format(value));
    applyItemPanel();
    emit redrawRequested();
}

// Writes all boxes, not just the one in which Enter was pressed.
void LayoutAdjustPanel::numberBoxKeyPressed()
{
    applyItemPanel();
    emit redrawRequested();
}

void LayoutAdjustPanel::chooseFont()
{
    if (!requireSelection())
        return;
    QFont initial(fontBox->text());
    bool ok = false;
    // A size that is no number or not above 0 leaves the font's default size in the dialog.
    const int size = toIntOrZero(sizeBox->text());
    if (size > 0)
        initial.setPointSize(size);
    // Bold italic is stored as one word made of both names, so each is searched for on its own.
    initial.setBold(styleBox->text().contains(u"太字"_s));
    initial.setItalic(styleBox->text().contains(u"斜体"_s));
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (!ok)
        return;
    fontBox->setText(windowsFaceFor(chosen.family(), fontBox->text()));
    sizeBox->setText(QString::number(chosen.pointSize()));
    const bool b = chosen.bold();
    const bool i = chosen.italic();
    // Writes the same names that the two searches above look for; an upright font of normal weight
    // gives an empty text.
    styleBox->setText(b && i ? u"太字斜体"_s : (b ? u"太字"_s : (i ? u"斜体"_s : QString())));
    // For an item without text the choice stays in the boxes and the sheet is left as it is until
    // the next write.
    if (itemTextBox->text().isEmpty())
        return;
    applyItemPanel();
    emit redrawRequested();
}

void LayoutAdjustPanel::chooseColour()
{
    // The font dialog of this platform has no colour choice: the colour box has its own.
    if (!requireSelection())
        return;
    const QColor chosen = QColorDialog::getColor(colorFromNumber(colourBox->property(kTag).toInt()), this);
    // A cancelled dialog returns an invalid colour.
    if (!chosen.isValid())
        return;
    setColorBox(colourBox, numberFromColor(chosen));
    if (itemTextBox->text().isEmpty())
        return;
    applyItemPanel();
    emit redrawRequested();
}

void LayoutAdjustPanel::chooseShadowColour()
{
    const QColor chosen =
        QColorDialog::getColor(colorFromNumber(shadowColourBox->property(kTag).toInt()), this);
    if (!chosen.isValid())
        return;
    setColorBox(shadowColourBox, numberFromColor(chosen));
    // No selection is asked for here; without a selected line this call writes nothing.
    applyItemPanel();
    emit redrawRequested();
}

void LayoutAdjustPanel::itemTextKeyPressed()
{
    if (selectedNumber() == 0) {
        InfoMessage(this, kConfirm, kSelectItem);
        return;
    }
    // With a line selected this already stores the text. If a number was chosen while there was no
    // sheet, it does nothing, and selectItem below finds or appends the line.
    applyItemPanel();
    // Kept aside because selectItem fills the box from the sheet and could replace what was typed.
    const QString text = itemTextBox->text();
    selectItem(selectedNumber());
    itemTextBox->setText(text);
    applyItemPanel();
    // Reloads the boxes, so they show the line as it was stored, for example with a full-width
    // ";".
    selectItem(selectedNumber());
    emit redrawRequested();
}

bool LayoutAdjustPanel::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        (watched == leftButton || watched == rightButton || watched == upButton || watched == downButton)) {
        // Noted at press and release and then passed on, since the button still needs the event to
        // send clicked. The release comes last and so decides the step.
        m_clickModifiers = static_cast<QMouseEvent *>(event)->modifiers();
        return false;
    }
    // The space bar works an arrow button as well, so its modifiers are noted in the same way.
    if (type == QEvent::KeyPress &&
        (watched == leftButton || watched == rightButton || watched == upButton || watched == downButton)) {
        m_clickModifiers = static_cast<QKeyEvent *>(event)->modifiers();
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (watched == sizeBox || watched == fontBox || watched == styleBox) {
            chooseFont();
            return true;
        }
        if (watched == colourBox) {
            chooseColour();
            return true;
        }
        if (watched == shadowColourBox) {
            chooseShadowColour();
            return true;
        }
    }
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Handled apart from the number boxes, because this text asks for a data number and not
        // for a line. Other keys go on to the box as usual.
        if (watched == itemTextBox) {
            if (enter) {
                itemTextKeyPressed();
                return true;
            }
            return false;
        }
        if (watched == xBox || watched == yBox || watched == pitchBox || watched == shadowXBox ||
            watched == shadowYBox || watched == lineBox || watched == fitBox) {
            // Keys such as Tab, Shift or the cursor keys carry no printable text or are for moving
            // about; a key with an empty text brings no message.
            if (selectedLine() == 0 && !key->text().isEmpty()) {
                InfoMessage(this, kConfirm, kSelectFirst);
                return false;
            }
            if (enter) {
                numberBoxKeyPressed();
                // Enter is used up here and does not travel on to the box or the window.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
