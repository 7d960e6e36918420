#pragma once

#include <QString>

struct CarrierSettings;

// The shop's own values for the carriers' files (customer codes, the default slip kind ...),
// one line "key=value" each in carriers.conf of the edition's conf folder. Keys the program does
// not know are kept out; a missing file is the defaults.
class CarrierSettingsFile
{
public:
    static QString fileName();
    // False with a Japanese message naming the file when it exists but cannot be read or holds
    // a value that is no value of its key (settings keeps the defaults then).
    static bool read(const QString &confFolder, CarrierSettings *settings, QString *error);
    static bool write(const QString &confFolder, const CarrierSettings &settings, QString *error);
};
