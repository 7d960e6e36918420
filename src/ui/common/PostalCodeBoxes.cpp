#include "ui/common/PostalCodeBoxes.h"

#include "base/JoinedFields.h"
#include "store/DatabaseError.h"
#include "ui/common/StoredChoiceBox.h"
#include "ui/dialogs/PostalCodeGuide.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

PostalCodeBoxes::PostalCodeBoxes(const Boxes &boxes, const PostalDirectory &directory, QObject *parent)
    : QObject(parent), m_boxes(boxes), m_directory(directory)
{
    m_boxes.second->installEventFilter(this);
}

bool PostalCodeBoxes::lookUp()
{
    const QString zip = m_boxes.first->text() + m_boxes.second->text();
    const PostalDirectory &directory = m_directory;
    if (zip.isEmpty() || !directory.exists())
        return false;
    QList<PostalRow> rows;
    try {
        rows = directory.lookup(zip);
    } catch (const DatabaseError &) {
        return false; // the start-up already named a damaged directory
    }
    // Typed or not, the code is now the one the address boxes were looked up for.
    m_boxes.first->setModified(false);
    m_boxes.second->setModified(false);
    if (rows.isEmpty())
        return false;
    m_boxes.prefecture->setStoredText(rows.first().prefecture);
    m_boxes.city->setText(rows.first().city);
    m_boxes.town->setText(rows.first().town);
    return true;
}

bool PostalCodeBoxes::codeTyped() const
{
    // A line edit is modified by what the user types, not by setText.
    return m_boxes.first->isModified() || m_boxes.second->isModified();
}

QString PostalCodeBoxes::guideSearchText() const
{
    const QString city = m_boxes.city->text();
    const QString town = m_boxes.town->text();
    const QString building = m_boxes.building ? m_boxes.building->text() : QString();
    QString text = city + town;
    if (!(city + town + building).isEmpty())
        text = city + town + building;
    if (!m_boxes.first->text().isEmpty())
        text = m_boxes.first->text() + m_boxes.second->text();
    return text;
}

void PostalCodeBoxes::takeGuideRow(const PostalRow &row)
{
    if (row.zip.isEmpty())
        return;
    m_boxes.first->setText(JoinedFields::zipFirst(row.zip));
    m_boxes.second->setText(JoinedFields::zipSecond(row.zip));
    m_boxes.prefecture->setStoredText(row.prefecture);
    m_boxes.city->setText(row.city);
    m_boxes.town->setText(row.town);
    if (m_boxes.building)
        m_boxes.building->clear();
}

void PostalCodeBoxes::runGuide(PostalCodeGuide *guide)
{
    guide->setSearchText(guideSearchText());
    if (guide->exec() == QDialog::Accepted)
        takeGuideRow(guide->selectedRow());
}

bool PostalCodeBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_boxes.second)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // After a match the house number is what is typed next.
            if (lookUp()) {
                m_boxes.town->setFocus(Qt::OtherFocusReason);
                m_boxes.town->end(false);
            }
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A message box or a menu taking the focus for a moment is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !m_boxes.first->text().isEmpty() && !m_boxes.second->text().isEmpty() &&
            (codeTyped() || m_boxes.city->text().isEmpty()))
            lookUp();
    }
    return false;
}
