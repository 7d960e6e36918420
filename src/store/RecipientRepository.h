#pragma once

#include "base/Edition.h"
#include "store/RecipientRecord.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class DataStore;
class Database;
class Statement;
class Transaction;
struct ItemExchange;

// The address book's recipients (table address of the address file) and their slip details per
// edition (table memberitem of the members file). Database errors throw DatabaseError unless a
// method says otherwise.
class RecipientRepository
{
public:
    explicit RecipientRepository(const DataStore &store) : m_store(store) {}

    // Reads the address row and the slip details of the edition; false (the record keeps only
    // the ID) when no address row has this ID.
    bool load(RecipientRecord &record, const QString &id, EditionCode edition) const;
    // Reads only the slip details of the record's ID; a missing row empties them.
    void loadDetails(RecipientRecord &record, EditionCode edition) const;
    // The recipient a slip is composed from, through the connections the store keeps open:
    // empty (no ID) when the row is missing; the details empty when the edition has none.
    RecipientRecord forSlip(const QString &id, EditionCode edition) const;
    // Updates the address row (or inserts it and takes the new ID), then updates or inserts the
    // slip details of the edition, from the editor's fields. Line breaks are removed from every
    // value but the notes. Reports failures as the outcome, never throws.
    RecipientRecord::Outcome save(RecipientRecord &record, EditionCode edition) const;
    // Deletes the address row; the slip details stay. False when the statement failed or no
    // row had this ID.
    bool remove(const QString &id) const;
    // Deletes the address rows in one transaction (their slip details stay); how many
    // statements ran.
    int removeAll(const QStringList &ids) const;

    // A row of the recipient list: the names, the address parts and nothing else joined.
    struct ListRow
    {
        QString id;
        QString name; // name1 + name2
        QString zipcode;
        QString address; // area + city + location + building
        QString tel;
    };
    // Every recipient in the table's order; with a search text, those holding it in a name,
    // the postal code, an address part or the telephone ("%" and "_" act as wildcards).
    QList<ListRow> list(const QString &search = QString()) const;
    // The first recipient (by ID) with these two names and this postal code (digits), or an
    // empty text.
    QString findId(const QString &name1, const QString &name2, const QString &zipDigits) const;
    // findId for many lookups: every recipient's first ID (by ID) under nameAndZipKey of its
    // two names and postal code digits, read in one pass.
    QHash<QString, QString> firstIdsByNameAndZip() const;
    static QString nameAndZipKey(const QString &name1, const QString &name2, const QString &zipDigits);
    // Every recipient ID in the table's order.
    QStringList ids() const;
    // The recipients whose slip details (any edition) name this sender.
    QSet<QString> idsWithSender(int senderId) const;
    // The sender each recipient's slip details of the edition name, by recipient ID.
    QHash<QString, QString> detailsSenders(EditionCode edition) const;
    // Every recipient's address row in ID order, read-only (an export never creates or
    // changes a file); stops when take returns false.
    void forEachAddress(const std::function<bool(const RecipientRecord &)> &take) const;

    // The bulk exchange of slip details (see ItemExchange): one transaction; false with the
    // reason when anything failed (nothing is written then).
    bool exchange(const ItemExchange &exchange, const QStringList &recipientIds, EditionCode edition,
                  const QString &senderId, QString *error) const;

private:
    const DataStore &m_store;
};

// An import into the address book and the slip details as one transaction over both files:
// everything done through it is committed together by commit(), or rolled back when it goes
// away.
class RecipientImportSession
{
public:
    explicit RecipientImportSession(const DataStore &store);
    ~RecipientImportSession();
    RecipientImportSession(const RecipientImportSession &) = delete;
    RecipientImportSession &operator=(const RecipientImportSession &) = delete;

    using NameKey = QPair<QString, QString>;
    // The first recipient, in ID order, of every pair of names, as the comparison of both
    // names finds it (a NULL name equals nothing).
    QHash<NameKey, qint64> firstIdByNames();
    // The first sender that is not a placeholder of a new book ("会社名1"...), else the first
    // sender; null in an empty list.
    QVariant defaultSenderId();
    // The recipients that have slip details of the edition.
    QSet<qint64> idsWithDetails(EditionCode edition);
    // Adds the address row (the postal code and telephone as stored) and returns its ID.
    qint64 add(const RecipientRecord &record);
    // Writes the imported slip details of a recipient: the amount (stored.uriage, and
    // stored.daibiki and insured where the edition keeps it twice) and goods lines 1 to 4; the
    // notes emptied. Details without a sender get senderId; other columns keep their values,
    // or are empty in a new row.
    void updateDetails(qint64 id, EditionCode edition, const RecipientRecord &details,
                       const QVariant &senderId);
    void insertDetails(qint64 id, EditionCode edition, const RecipientRecord &details,
                       const QVariant &senderId);
    void commit();

private:
    const DataStore &m_store;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Transaction> m_transaction;
    std::unique_ptr<Statement> m_updateDetails;
    std::unique_ptr<Statement> m_insertDetails;
};
