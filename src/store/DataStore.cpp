/*
 * Decides where the program's data lives and hands out connections to it. A non-empty m_server
 * sends the address and members data to PostgreSQL; otherwise each has its own SQLite file, and
 * connect makes that choice. Normally open and firstRow use a fresh connection, but while a
 * KeptOpen guard lives on this object, firstRow and the ReadWriteCreate case of open share the
 * connections in m_kept. That member is mutable because guards work on a const store.
 */
#include "store/DataStore.h"

#include "base/AppFolders.h"
#include "store/CreateTables.h"
#include "store/DatabaseCheck.h"
#include "store/HistoryRepository.h"
#include "store/PostalDirectory.h"
#include "store/PostgresDatabase.h"
#include "store/RecipientRepository.h"
#include "store/SenderRepository.h"
#include "store/ServerSchema.h"
#include "store/SqliteDatabase.h"
#include "store/TextList.h"

#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

// The statements are declared last and so destroyed first, before the connections they were
// prepared on.
struct DataStore::Kept
{
    int guards = 0;
    std::unique_ptr<Database> address;
    std::unique_ptr<Database> members;
    // Prepared queries by file and text; always reset after use, so no read lock outlives one.
    QHash<QString, std::shared_ptr<Statement>> statements;
};

namespace {

QString &configuredServerSetting()
{
    static QString connection;
    return connection;
}

} // namespace

// The server is read once, here: a later setConfiguredServer affects stores built afterwards, not
// this one.
DataStore::DataStore(const QString &databaseFolder)
    : m_folder(databaseFolder), m_addressPath(databaseFolder + u'/' + addressFileName()),
      m_membersPath(databaseFolder + u'/' + membersFileName()),
      m_postalPath(databaseFolder + u'/' + postalFileName()), m_server(configuredServer())
{
}

DataStore DataStore::onServer(const QString &connection, const QString &postalPath)
{
    // This constructor leaves the server empty and derives the folder from the empty address path,
    // so both are set afterwards.
    DataStore store(QString(), QString(), postalPath);
    store.m_folder = QFileInfo(postalPath).path();
    store.m_server = connection;
    return store;
}

QString DataStore::configuredServer()
{
    // As the program's setting reads it: "local" names the local files.
    const QString fromEnvironment = qEnvironmentVariable("OMBARO_DATABASE").trimmed();
    // A set variable wins over the setting. Spaces alone count as unset, and "local" gives the
    // files even when the setting names a server. The comparison below is case-sensitive, so
    // "Local" would be taken as a connection.
    if (fromEnvironment.isEmpty())
        return configuredServerSetting();
    return fromEnvironment == u"local"_s ? QString() : fromEnvironment;
}

void DataStore::setConfiguredServer(const QString &connection)
{
    configuredServerSetting() = connection.trimmed();
}

QString DataStore::shownServer() const
{
    return isServer() ? PostgresDatabase::masked(m_server) : QString();
}

QString DataStore::serverProblem() const
{
    if (!isServer())
        return {};
    // Connecting can throw too, so it is inside the try: a server that cannot be reached and one
    // without the tables both come back as text.
    try {
        const std::unique_ptr<Database> db = connect(DataFile::Address, Database::Mode::ReadWrite);
        const QStringList missing = ServerSchema::missing(*db);
        if (missing.isEmpty())
            return {};
        return u"データベースサーバーにこのプログラムのテーブルがありません。--create-schema または "
               u"--migrate-to で作成してください。\n%1\n(%2)"_s.arg(shownServer(), missing.join(u", "_s));
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

DataStore::DataStore(const AppFolders &folders) : DataStore(folders.databaseFolder()) {}

DataStore::DataStore(const QString &addressPath, const QString &membersPath, const QString &postalPath)
    : m_folder(QFileInfo(addressPath).path()), m_addressPath(addressPath), m_membersPath(membersPath),
      m_postalPath(postalPath)
{
}

// m_kept is left out on purpose: a guard counts only for the object it was given, so a copy starts
// with nothing open.
DataStore::DataStore(const DataStore &other)
    : m_folder(other.m_folder), m_addressPath(other.m_addressPath), m_membersPath(other.m_membersPath),
      m_postalPath(other.m_postalPath), m_server(other.m_server)
{
}

DataStore &DataStore::operator=(const DataStore &other)
{
    if (this != &other) {
        m_folder = other.m_folder;
        m_addressPath = other.m_addressPath;
        m_membersPath = other.m_membersPath;
        m_postalPath = other.m_postalPath;
        m_server = other.m_server;
        // The kept connections were opened for the old paths or server, so they cannot serve the
        // new ones.
        m_kept.reset();
    }
    return *this;
}

DataStore::~DataStore() = default;

QString DataStore::folder() const
{
    return m_folder;
}

RecipientRepository DataStore::recipients() const
{
    return RecipientRepository(*this);
}

SenderRepository DataStore::senders() const
{
    return SenderRepository(*this);
}

TextList DataStore::texts() const
{
    return TextList(*this);
}

HistoryRepository DataStore::history() const
{
    return HistoryRepository(*this);
}

PostalDirectory DataStore::postalDirectory() const
{
    return PostalDirectory(m_postalPath);
}

qint64 DataStore::rowCount(Table table) const
{
    struct Place
    {
        QString path;
        QString table;
    };
    // The table names are easy to confuse: "sender" holds the sending history, while the senders
    // are in "company".
    const Place place = table == Table::Recipients ? Place{m_addressPath, u"address"_s}
                        : table == Table::Senders  ? Place{m_addressPath, u"company"_s}
                        : table == Table::History  ? Place{m_membersPath, u"sender"_s}
                                                   : Place{m_postalPath, u"ZIPCODE"_s};
    std::unique_ptr<Database> db;
    if (isServer() && table != Table::PostalCodes)
        db = connect(table == Table::History ? DataFile::Members : DataFile::Address,
                     Database::Mode::ReadOnly);
    else
        db = std::make_unique<SqliteDatabase>(place.path, Database::Mode::ReadOnly);
    // -1 keeps a missing table apart from an empty one, which gives 0.
    if (!db->hasTable(place.table))
        return -1;
    // A quoted name is case-sensitive on PostgreSQL. The three names used there are lower case,
    // and ZIPCODE is asked of SQLite alone.
    return db->scalar(u"SELECT count(*) FROM \"%1\""_s.arg(place.table)).toLongLong();
}

void DataStore::createTables(DataFile file) const
{
    if (isServer())
        return;
    SqliteDatabase db(path(file));
    if (file == DataFile::Address)
        CreateAddressTables(db);
    else
        CreateMemberTables(db);
}

DataStore::KeptOpen::KeptOpen(const DataStore &store) : m_store(store)
{
    if (!m_store.m_kept)
        m_store.m_kept = std::make_unique<Kept>();
    Kept &kept = *m_store.m_kept;
    // Only the outermost guard opens. The count rises after both connections succeed, so if one
    // throws it stays at 0 and the next guard opens both anew.
    if (kept.guards == 0) {
        kept.address = m_store.connect(DataFile::Address, Database::Mode::ReadWriteCreate);
        kept.members = m_store.connect(DataFile::Members, Database::Mode::ReadWriteCreate);
    }
    ++kept.guards;
}

DataStore::KeptOpen::~KeptOpen()
{
    Kept &kept = *m_store.m_kept;
    // With two nested guards the count goes from 2 to 1, which keeps the files open, and then to
    // 0, which closes them.
    if (--kept.guards > 0)
        return;
    // Statements go first, since each belongs to a connection closed below.
    kept.statements.clear();
    kept.address.reset();
    kept.members.reset();
}

bool DataStore::keptOpen() const
{
    return m_kept && m_kept->guards > 0;
}

DataStore::Connection DataStore::open(DataFile file, Database::Mode mode) const
{
    Connection connection;
    // A borrowed connection leaves m_own empty, so the end of the Connection does not close the
    // shared database; it must not outlive the guard. The other modes skip this branch because the
    // kept connection was opened with ReadWriteCreate.
    if (mode == Database::Mode::ReadWriteCreate && m_kept && m_kept->guards > 0) {
        connection.m_db = file == DataFile::Address ? m_kept->address.get() : m_kept->members.get();
        return connection;
    }
    connection.m_own = connect(file, mode);
    connection.m_db = connection.m_own.get();
    return connection;
}

std::unique_ptr<Database> DataStore::connect(DataFile file, Database::Mode mode) const
{
    if (isServer())
        return std::make_unique<PostgresDatabase>(m_server, file == DataFile::Address
                                                                ? PostgresDatabase::addressSchema()
                                                                : PostgresDatabase::membersSchema());
    return std::make_unique<SqliteDatabase>(path(file), mode);
}

std::unique_ptr<Database> DataStore::openBoth() const
{
    // On a server both are one database already: "members.table" names the members' tables.
    if (isServer())
        return connect(DataFile::Address, Database::Mode::ReadWriteCreate);
    // This is a separate connection even under a guard, so the attached file does not appear on
    // the shared one.
    auto db = std::make_unique<SqliteDatabase>(m_addressPath);
    db->exec(u"ATTACH DATABASE ? AS members"_s, {m_membersPath});
    return db;
}

DatabaseError DataStore::bothFilesError(const DatabaseError &error) const
{
    if (isServer())
        return error;
    return DatabaseCheck::attachedFileError(error, m_membersPath);
}

QStringList DataStore::firstRow(DataFile file, const QString &sql, const QVariantList &params) const
{
    auto readRow = [&params](Statement &statement) {
        statement.bindAll(params);
        QStringList row;
        if (statement.step()) {
            for (int column = 0; column < statement.columnCount(); ++column)
                row.append(statement.text(column));
        }
        // The reset ends the read at once; a statement kept for later calls would otherwise hold
        // it open.
        statement.reset();
        return row;
    };
    if (!m_kept || m_kept->guards == 0) {
        const std::unique_ptr<Database> own = connect(file, Database::Mode::ReadWriteCreate);
        return readRow(*own->prepare(sql));
    }
    // The same text can be asked of either file, so the key starts with the file's number: 0 for
    // Address and 1 for Members give two entries.
    const QString key = QString::number(int(file)) + u'\n' + sql;
    std::shared_ptr<Statement> &statement = m_kept->statements[key];
    // If prepare throws, the entry stays null and the next call tries again.
    if (!statement)
        statement = (file == DataFile::Address ? *m_kept->address : *m_kept->members).prepare(sql);
    // A failed query leaves the statement as it was; the next use resets it before binding.
    statement->reset();
    return readRow(*statement);
}
