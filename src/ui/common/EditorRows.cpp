/*
 * Builds the widgets that editor forms are put together from, with shared margins, widths and
 * object names. The functions keep no state. Most return widgets without a parent, which Qt gives
 * one when the caller's layout takes them in, so a caller has to place each result in a layout or
 * own it.
 */
#include "ui/common/EditorRows.h"

#include "base/PrefectureNames.h"
#include "ui/common/StoredChoiceBox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

QLabel *EditorRows::caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setMinimumWidth(84);
    return label;
}

QWidget *EditorRows::row(std::initializer_list<QWidget *> widgets, bool stretch)
{
    auto *container = new QWidget;
    auto *box = new QHBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    for (QWidget *w : widgets)
        box->addWidget(w);
    // The stretch takes the spare width, so the widgets stay together at the left instead of
    // spreading.
    if (stretch)
        box->addStretch(1);
    return container;
}

QWidget *EditorRows::addRow(QBoxLayout *block, QLabel *label, QWidget *field)
{
    auto *container = new QWidget;
    auto *box = new QHBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    // A null label still gets an empty caption of the common minimum width, which keeps the field
    // in line with the rows above and below.
    box->addWidget(label ? label : caption(QString()));
    box->addWidget(field, 1);
    // The buddy lets a mnemonic in the caption move the focus to the field.
    if (label)
        label->setBuddy(field);
    block->addWidget(container);
    return container;
}

QLineEdit *EditorRows::box(const QString &name, bool japanese, int maxLength, int width)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    // Postal codes, telephone numbers, dates and amounts are typed without the input method.
    edit->setAttribute(Qt::WA_InputMethodEnabled, japanese);
    if (!japanese)
        edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    // Zero leaves Qt's own length limit, and below likewise the natural width.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QLabel *EditorRows::unit(const QString &text)
{
    return new QLabel(text);
}

QWidget *EditorRows::band(const QString &imagePath, QLabel *heading)
{
    auto *band = new QWidget;
    // The style sheets below select by this name, so the background applies to the band and not to
    // the heading inside it. Changing the name here means changing both selectors.
    band->setObjectName(u"GradPan1"_s);
    band->setMinimumHeight(44);
    band->setAttribute(Qt::WA_StyledBackground, true);
    // A path that names no existing file falls back to the gradient just as an empty one does.
    if (!imagePath.isEmpty() && QFileInfo(imagePath).isFile())
        band->setStyleSheet(
            u"#GradPan1 { border-image: url(\"%1\") 0 0 0 0 stretch stretch; }"_s.arg(imagePath));
    else
        band->setStyleSheet(u"#GradPan1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3d5a80,"
                            " stop:1 #98c1d9); }"_s);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(12, 6, 12, 6);
    heading->setStyleSheet(u"color: white; font-weight: bold; font-size: 14pt; background: transparent;"_s);
    layout->addWidget(heading);
    layout->addStretch(1);
    return band;
}

QPushButton *EditorRows::button(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one.
    button->setAutoDefault(false);
    button->setMinimumWidth(100);
    return button;
}

void EditorRows::buttonBar(QBoxLayout *outer, QPushButton *left, std::initializer_list<QPushButton *> right)
{
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 8);
    if (left)
        buttons->addWidget(left);
    // The stretch is added even without a left button, so the right group keeps to the right edge.
    buttons->addStretch(1);
    for (QPushButton *b : right)
        buttons->addWidget(b);
    outer->addLayout(buttons);
}

StoredChoiceBox *EditorRows::prefectureBox()
{
    auto *area = new StoredChoiceBox;
    area->setObjectName(u"area"_s);
    area->setEntries(PrefectureNames::all());
    area->setMaxVisibleItems(16);
    area->setMinimumWidth(130);
    return area;
}
