#pragma once

#include <QString>

// Creation of the two database files the system owns. Each table is created only when the file
// has no table of that name; an existing table is never altered. Errors throw DatabaseError.

class SqliteDatabase;

// "address" (recipients) and "company" (senders, seeded with four rows, ids 1 to 4).
void CreateAddressTables(const QString &path);
void CreateAddressTables(SqliteDatabase &db);
// "ordersheet", "sender" (sending history), "orderitem", "items" and "memberitem".
void CreateMemberTables(const QString &path);
void CreateMemberTables(SqliteDatabase &db);
