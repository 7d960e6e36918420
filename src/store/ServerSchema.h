#pragma once

#include "store/ServerConnectionTest.h" // ServerSchema::kVersion, the version this program needs

#include <QString>
#include <QStringList>

class Database;
class DataStore;

// The tables of the two database files on a PostgreSQL server: the same tables and columns as
// CreateTables makes in the files (the address file's in the schema "public", the members
// file's in the schema "members"), with a version table. IDs are identity columns; every other
// column is text compared as bytes, as the files hold texts in any column; dates are the files'
// texts. Errors throw DatabaseError, refusals throw ServerSchema::Refused.
namespace ServerSchema {

// A request the database cannot take, with the reason in Japanese (nothing was changed).
struct Refused
{
    QString message;
};

// Creates the schema on a database that has none of its tables, in one transaction, with the
// four seed senders the address file starts with. Refused when any of its tables is there.
void create(Database &db);
// The tables, columns and version the program needs and the database lacks, as "table",
// "table.column" or "ombaro_schema"; empty when all are there.
QStringList missing(Database &db);
// Copies every table of the local files (address and members of files) to the server in one
// transaction, IDs kept and each identity set past the highest; the schema is created when the
// database has none. Refused when the server already holds rows (its four untouched seed
// senders aside). Returns the number of recipients copied.
qint64 migrate(const DataStore &files, Database &server);

} // namespace ServerSchema
