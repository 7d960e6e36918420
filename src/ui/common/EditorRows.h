#pragma once

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class StoredChoiceBox;

// Small builders the record editors share: captioned rows that hide as one, boxes with or
// without the input method, and the header band.
class EditorRows
{
public:
    // A caption of the editors' common width.
    static QLabel *caption(const QString &text, QWidget *parent = nullptr);
    // Widgets side by side in one container (a hidden container leaves no gap).
    static QWidget *row(std::initializer_list<QWidget *> widgets, bool stretch = true);
    // A caption and a field in one row, added to a vertical layout; returns the row.
    static QWidget *addRow(QBoxLayout *block, QLabel *label, QWidget *field);
    // A line edit with an object name; japanese: whether the input method is on in it.
    static QLineEdit *box(const QString &name, bool japanese, int maxLength = 0, int width = 0);
    // A unit or separator text between boxes ("-", "年").
    static QLabel *unit(const QString &text);
    // The header band: the edition's bar image when there is one, a gradient otherwise.
    static QWidget *band(const QString &imagePath, QLabel *heading);
    // A dialog button that never fires on Enter in a box.
    static QPushButton *button(const QString &text, const QString &name);
    // The button row at the foot of an editor: one button on the left, the others on the right.
    static void buttonBar(QBoxLayout *outer, QPushButton *left, std::initializer_list<QPushButton *> right);
    // The prefecture list (object name "area"): the 47 names, a stored text outside them kept.
    static StoredChoiceBox *prefectureBox();
};
