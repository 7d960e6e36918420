/*
 * Carries the parts common to both engines, built on the virtual calls each engine supplies: rows
 * and scalar chain prepare, bindAll and step, and Transaction pairs begin with commit or rollback.
 */
#include "store/Database.h"

QList<QStringList> Database::rows(const QString &sql, const QVariantList &params)
{
    const std::unique_ptr<Statement> statement = prepare(sql);
    statement->bindAll(params);
    QList<QStringList> result;
    while (statement->step()) {
        const int columns = statement->columnCount();
        QStringList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.append(statement->text(column));
        result.append(row);
    }
    return result;
}

QString Database::scalar(const QString &sql, const QVariantList &params)
{
    const std::unique_ptr<Statement> statement = prepare(sql);
    statement->bindAll(params);
    return statement->step() ? statement->text(0) : QString();
}

bool Database::tryExec(const QString &sql, const QVariantList &params)
{
    try {
        // Only a DatabaseError turns into false; any other exception passes through.
        exec(sql, params);
    } catch (const DatabaseError &) {
        return false;
    }
    return true;
}

void Statement::bindAll(const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params.at(i));
}

Transaction::Transaction(Database &db, Kind kind) : m_db(db)
{
    // If begin throws, the object was never built and its destructor does not run, so no rollback
    // follows.
    m_db.begin(kind == Kind::Write ? Database::Begin::Write : Database::Begin::Read);
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    m_db.commit();
    // Cleared only after commit returns: if commit throws, the destructor still rolls back.
    m_open = false;
}
