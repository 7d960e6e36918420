// The database connection file: the bytes are a database.conf file; its connection and the
// bytes as text also go through the password masking and the key/value split, and the bytes as
// a libpq password file get a password set.
#include "FuzzTarget.h"

#include "settings/DatabaseConnectionSetting.h"
#include "settings/PasswordFile.h"

using namespace Qt::StringLiterals;

OMBARO_FUZZ_TARGET(database_connection)
{
    DatabaseConnectionSetting setting;
    QString error;
    if (parseDatabaseConnectionSetting(OMBARO_FUZZ_BYTES, &setting, &error))
        maskedConnection(setting.connection);
    const QString text = QString::fromUtf8(OMBARO_FUZZ_BYTES);
    maskedConnection(text);
    connectionHasPassword(text);
    QList<std::pair<QString, QString>> pairs;
    if (splitConnection(text, &pairs))
        joinConnection(pairs);
    PasswordFile::withPassword(OMBARO_FUZZ_BYTES,
                               PasswordFileEntry::forConnection(u"pc1"_s, QString(), u"db"_s, u"shop"_s),
                               u"pw"_s);
    return 0;
}
