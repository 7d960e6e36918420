/*
 * Keeps each checked ID twice, in m_ids for the order and in m_set for quick lookup, and each
 * change must leave both with the same IDs.
 */
#include "app/PrintSelection.h"

void PrintSelection::append(const QString &id)
{
    if (m_set.contains(id))
        return;
    m_set.insert(id);
    m_ids.append(id);
}

void PrintSelection::remove(const QString &id)
{
    // The list is searched only when the set held the ID.
    if (m_set.remove(id))
        m_ids.removeOne(id);
}

void PrintSelection::removeAll(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    m_ids.removeIf([&](const QString &id) { return ids.contains(id); });
    for (const QString &id : ids)
        m_set.remove(id);
}

void PrintSelection::keepOnly(const QSet<QString> &existing)
{
    m_ids.removeIf([&](const QString &id) { return !existing.contains(id); });
    // Rebuilt from the filtered list, so both agree again.
    m_set = QSet<QString>(m_ids.cbegin(), m_ids.cend());
}

void PrintSelection::clear()
{
    m_ids.clear();
    m_set.clear();
}
