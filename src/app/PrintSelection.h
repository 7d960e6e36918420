#pragma once

#include <QSet>
#include <QStringList>

// The recipients checked for a continuous run: IDs in the order they were checked, without
// duplicates. Lives for the whole run and outlives searches and filters.
class PrintSelection
{
public:
    const QStringList &ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    qsizetype size() const { return m_ids.size(); }
    bool contains(const QString &id) const { return m_set.contains(id); }
    void append(const QString &id);
    void remove(const QString &id);
    // Removes several IDs in one pass (unchecking a long list stays linear).
    void removeAll(const QSet<QString> &ids);
    // Keeps only IDs that still name a recipient: a deleted recipient must not be printed.
    void keepOnly(const QSet<QString> &existing);
    void clear();

private:
    QStringList m_ids;
    QSet<QString> m_set;
};
