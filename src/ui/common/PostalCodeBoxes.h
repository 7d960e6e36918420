#pragma once

#include "store/PostalDirectory.h"

#include <QObject>

class PostalCodeGuide;
class QLineEdit;
class StoredChoiceBox;

// The postal-code box pair of an editor with the address boxes it fills. Enter in the second box
// looks the code up whatever the address boxes hold (the key goes no further, so the dialog's
// default button does not fire). Leaving the second box (Tab, a click elsewhere) looks it up when
// both boxes hold text and either the user typed in them since they were filled, or the city box
// is empty: a code typed over a stored address fills it, tabbing past a stored code keeps the
// address as it was. A code without a match leaves every box as the user typed it.
class PostalCodeBoxes : public QObject
{
    Q_OBJECT

public:
    struct Boxes
    {
        QLineEdit *first = nullptr;  // three digits
        QLineEdit *second = nullptr; // four digits
        StoredChoiceBox *prefecture = nullptr;
        QLineEdit *city = nullptr;
        QLineEdit *town = nullptr;
        QLineEdit *building = nullptr;
    };

    PostalCodeBoxes(const Boxes &boxes, const PostalDirectory &directory, QObject *parent);

    // Looks the two boxes up; true when a match filled the address boxes.
    bool lookUp();
    // The guide's search text: city + town, or city + town + building when that is not empty,
    // or the postal code when the first box is not empty (the last rule that applies wins).
    QString guideSearchText() const;
    // Takes a row the guide returned: postal code, prefecture, city and town; the building box
    // is emptied. A row without a postal code changes nothing.
    void takeGuideRow(const PostalRow &row);
    // Opens the guide with guideSearchText and takes the row picked there (nothing after Cancel).
    void runGuide(PostalCodeGuide *guide);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The user typed in a postal-code box since it was filled or last looked up.
    bool codeTyped() const;

    Boxes m_boxes;
    PostalDirectory m_directory;
};
