/*
 * Lists, adds, changes and deletes stored texts through parameterised SQL. The IDs that reading
 * and adding hand out are the keys that changing and deleting take back.
 */
#include "store/TextList.h"

#include "store/DataStore.h"
#include "store/Database.h"

using namespace Qt::StringLiterals;

QList<TextList::Entry> TextList::read() const
{
    QList<Entry> entries;
    DataStore::Connection db = m_store.open(DataFile::Members);
    // Query columns are read by position, so the SELECT order must stay ID first, then NAMAE.
    const std::unique_ptr<Statement> query = db->prepare(u"SELECT ID, NAMAE FROM ITEMS ORDER BY ID"_s);
    while (query->step())
        entries.append({query->text(0), query->text(1)});
    return entries;
}

QString TextList::add(const QString &text) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    // The ID comes from this very insert: the sequence table may name another connection's row.
    try {
        return QString::number(db->insert(u"INSERT INTO ITEMS(NAMAE) VALUES(?)"_s, {text}));
    } catch (const DatabaseError &) {
        return QString();
    }
}

bool TextList::change(const QString &id, const QString &text) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    // An UPDATE for an ID that is gone still succeeds as a statement but touches 0 rows, so the
    // row count decides as well.
    return db->tryExec(u"UPDATE ITEMS SET NAMAE = ? WHERE ID = ?"_s, {text, id}) && db->changes() > 0;
}

bool TextList::remove(const QString &id) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    return db->tryExec(u"DELETE FROM ITEMS WHERE ID = ?"_s, {id}) && db->changes() > 0;
}
