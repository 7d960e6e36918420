#pragma once

#include "base/FixedMm.h"
#include "layout/RecordUndoStack.h"

#include <QPair>
#include <QWidget>

#include <functional>

class PrinterCalibrationGroup;
class QButtonGroup;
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

    // "プリンタ補正" under the item's values: the printer's own correction of every printed page.
    PrinterCalibrationGroup *calibrationGroup() const { return m_calibration; }

    int selectedNumber() const;
    int selectedLine() const;
    QString selectedCaption() const;

    // The shown item button that selects this data number, if any.
    QPushButton *buttonFor(int dataNumber) const;
    // Selects an item as its button does; false when no shown button selects that number.
    bool selectByButton(int dataNumber);

    // A move of the selected item by dragging: from its position when the drag began, by a
    // distance on the 0.1 mm grid. Every step rewrites the record as the arrows do and the
    // position boxes follow; cancelling puts the record back as it was, finishing keeps it as
    // one step to undo.
    void beginDrag();
    void dragBy(FixedMm dx, FixedMm dy);
    void finishDrag();
    void cancelDrag();
    bool dragging() const { return m_dragLine > 0; }

    // Takes back the last rewrite of a record (a move, typed position or format), selecting
    // its item; false when there is nothing to take back.
    bool undo();
    bool canUndo() const { return m_undo.canUndo(); }
    // Another layout was loaded: rewrites of the old one cannot be taken back.
    void forgetUndo() { m_undo.clear(); }

signals:
    void redrawRequested();
    // Another item was selected or the selection cleared.
    void selectionChanged();
    // An item button appended an item the layout lacked (its line).
    void itemAppended(int line);

private:
    void itemButtonClicked(QPushButton *button);
    void numberBoxKeyPressed();
    void chooseFont();
    void chooseColour();
    void chooseShadowColour();
    void itemTextKeyPressed();
    bool requireSelection();
    QString buildLine() const;
    // The defaults of an applied item: size 12, pitch 0, "ＭＳ 明朝"; a new item also replaces
    // a size or pitch that is no number.
    void fillDefaults(bool newItem);
    void setColorBox(QLineEdit *box, int color);
    bool eventFilter(QObject *watched, QEvent *event) override;

    StyleSheet *m_sheet = nullptr;
    ExtentCalc m_extentCalc;
    Qt::KeyboardModifiers m_clickModifiers;

    QGroupBox *itemGroup;
    QLabel *itemCaption;
    QLabel *m_selectHint;
    QLineEdit *fitBox = nullptr;
    QLineEdit *lineBox, *xBox, *yBox, *pitchBox, *sizeBox, *fontBox, *styleBox, *colourBox, *shadowXBox,
        *shadowYBox, *shadowColourBox, *itemTextBox;
    QRadioButton *horizontalRadio, *verticalRadio;
    QPushButton *upButton, *leftButton, *rightButton, *downButton, *fontButton;
    QStatusBar *extentStatus;
    QLabel *m_extentRight, *m_extentBottom, *m_extentText;
    QButtonGroup *m_itemButtons;
    PrinterCalibrationGroup *m_calibration;

    RecordUndoStack m_undo;
    int m_dragLine = 0;
    QString m_dragBefore;
    qint64 m_dragX = 0;
    qint64 m_dragY = 0;
};
