#pragma once

#include <QComboBox>

// A drop-down list over a fixed list of texts that never loses a stored text: a stored text that
// is not one of the selectable entries selects nothing, shows greyed in the box and is what
// storedText() returns until the user chooses an entry.
class StoredChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    explicit StoredChoiceBox(QWidget *parent = nullptr);

    // Replaces the entries; only the first `selectable` of them (all when negative) can be chosen
    // by a stored text.
    void setEntries(const QStringList &entries, int selectable = -1);
    // Chooses the entry equal to text among the selectable ones, or keeps text as it is.
    void setStoredText(const QString &text);
    // The chosen entry, or the kept stored text when none is chosen.
    QString storedText() const;
    // No entry and no kept text.
    void clearChoice();

private:
    int m_selectable = -1;
    QString m_kept;
};
