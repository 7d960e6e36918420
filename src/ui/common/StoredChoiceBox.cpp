/*
 * Keeps either a selected entry or a stored text that no selectable entry matches, with the
 * placeholder mirroring that text.
 */
#include "ui/common/StoredChoiceBox.h"

StoredChoiceBox::StoredChoiceBox(QWidget *parent) : QComboBox(parent)
{
    // activated comes from a user's choice, not from setCurrentIndex, so setStoredText does not
    // trigger this.
    connect(this, &QComboBox::activated, this, [this] {
        m_kept.clear();
        setPlaceholderText(QString());
    });
}

void StoredChoiceBox::setEntries(const QStringList &entries, int selectable)
{
    clear();
    addItems(entries);
    m_selectable = selectable;
    // Adding items to an empty combo box selects the first; this undoes it.
    clearChoice();
}

void StoredChoiceBox::setStoredText(const QString &text)
{
    const int found = findText(text, Qt::MatchExactly);
    // With three entries and m_selectable 2, the third (index 2) is found but refused, so its text
    // is kept instead.
    const bool selectable = found >= 0 && (m_selectable < 0 || found < m_selectable);
    setCurrentIndex(selectable ? found : -1);
    m_kept = selectable ? QString() : text;
    setPlaceholderText(m_kept);
}

QString StoredChoiceBox::storedText() const
{
    return currentIndex() >= 0 ? currentText() : m_kept;
}

void StoredChoiceBox::clearChoice()
{
    setCurrentIndex(-1);
    m_kept.clear();
    setPlaceholderText(QString());
}
