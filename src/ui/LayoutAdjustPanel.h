#pragma once

#include <QPair>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class StyleSheet;
struct EditionProfile;

// The layout adjustment panel: item buttons choose a text item of the loaded layout by its data
// number; the boxes and arrows move and restyle it. Every change is written into the in-memory
// layout at once and the preview is asked to redraw.
class LayoutAdjustPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Direction { Left, Right, Up, Down };
    // Measures the printed extent of an item line: its right and bottom edge in mm, as text.
    using ExtentCalc = std::function<QPair<QString, QString>(const QString &line)>;

    explicit LayoutAdjustPanel(QWidget *parent = nullptr);

    void setLayoutSheet(StyleSheet *sheet) { m_sheet = sheet; }
    void setExtentCalc(ExtentCalc calc) { m_extentCalc = std::move(calc); }
    // Captions, data numbers and visibility of the item buttons of an edition.
    void applyProfile(const EditionProfile &profile);

    // Selects the item with that data number, loading its values into the panel, or appends a
    // new item with the panel's current values when the layout has none.
    void selectItem(int number);
    // Writes the panel's values into the selected line (nothing when none is selected).
    void applyItemPanel(int unused = 0);
    // Start-up: no item selected.
    void clearSelection();
    // An arrow: Shift 0.1 mm, else Ctrl 10 mm, else 1 mm.
    void move(Direction direction, Qt::KeyboardModifiers modifiers);

    int selectedNumber() const;
    int selectedLine() const;
    QString selectedCaption() const;

signals:
    void redrawRequested();

private:
    void itemButtonClicked(QPushButton *button);
    void numberBoxKeyPressed();
    void chooseFont();
    void chooseColour();
    void chooseShadowColour();
    void itemTextKeyPressed();
    bool requireSelection();
    QString buildLine() const;
    void setColorBox(QLineEdit *box, int color);
    bool eventFilter(QObject *watched, QEvent *event) override;

    StyleSheet *m_sheet = nullptr;
    ExtentCalc m_extentCalc;
    Qt::KeyboardModifiers m_clickModifiers;

    QGroupBox *itemGroup;
    QLabel *itemCaption;
    QLabel *m_selectHint;
    QLineEdit *lineBox, *xBox, *yBox, *pitchBox, *sizeBox, *fontBox, *styleBox, *colourBox, *shadowXBox,
        *shadowYBox, *shadowColourBox, *itemTextBox;
    QRadioButton *horizontalRadio, *verticalRadio;
    QPushButton *upButton, *leftButton, *rightButton, *downButton, *fontButton;
    QStatusBar *extentStatus;
    QLabel *m_extentRight, *m_extentBottom, *m_extentText;
};
