#include "store/TextList.h"

#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

TextList::TextList(const QString &membersDbPath) : m_path(membersDbPath) {}

QList<TextList::Entry> TextList::read() const
{
    QList<Entry> entries;
    SqliteDatabase db(m_path);
    SqliteStatement query(db, u"SELECT ID, NAMAE FROM ITEMS"_s);
    while (query.step())
        entries.append({query.text(0), query.text(1)});
    return entries;
}

QString TextList::add(const QString &text) const
{
    SqliteDatabase db(m_path);
    // The ID comes from this very insert: the sequence table may name another connection's row.
    if (!db.tryExec(u"INSERT INTO ITEMS(NAMAE) VALUES(?)"_s, {text}))
        return QString();
    return QString::number(db.lastInsertRowId());
}

bool TextList::change(const QString &id, const QString &text) const
{
    SqliteDatabase db(m_path);
    return db.tryExec(u"UPDATE ITEMS SET NAMAE = ? WHERE ID = ?"_s, {text, id}) && db.changes() > 0;
}

bool TextList::remove(const QString &id) const
{
    SqliteDatabase db(m_path);
    return db.tryExec(u"DELETE FROM ITEMS WHERE ID = ?"_s, {id}) && db.changes() > 0;
}
