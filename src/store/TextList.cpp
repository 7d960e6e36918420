#include "store/TextList.h"

#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

QList<TextList::Entry> TextList::read() const
{
    QList<Entry> entries;
    DataStore::Connection db = m_store.open(DataFile::Members);
    SqliteStatement query(*db, u"SELECT ID, NAMAE FROM ITEMS"_s);
    while (query.step())
        entries.append({query.text(0), query.text(1)});
    return entries;
}

QString TextList::add(const QString &text) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    // The ID comes from this very insert: the sequence table may name another connection's row.
    if (!db->tryExec(u"INSERT INTO ITEMS(NAMAE) VALUES(?)"_s, {text}))
        return QString();
    return QString::number(db->lastInsertRowId());
}

bool TextList::change(const QString &id, const QString &text) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    return db->tryExec(u"UPDATE ITEMS SET NAMAE = ? WHERE ID = ?"_s, {text, id}) && db->changes() > 0;
}

bool TextList::remove(const QString &id) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    return db->tryExec(u"DELETE FROM ITEMS WHERE ID = ?"_s, {id}) && db->changes() > 0;
}
