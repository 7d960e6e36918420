// The database connection file: the bytes are a database.conf file; its connection (or, when
// the file is refused, the bytes as text) also goes through the password masking.
#include "FuzzTarget.h"

#include "settings/DatabaseConnectionSetting.h"

OMBARO_FUZZ_TARGET(database_connection)
{
    DatabaseConnectionSetting setting;
    QString error;
    if (parseDatabaseConnectionSetting(OMBARO_FUZZ_BYTES, &setting, &error))
        maskedConnection(setting.connection);
    const QString text = QString::fromUtf8(OMBARO_FUZZ_BYTES);
    maskedConnection(text);
    connectionHasPassword(text);
    return 0;
}
