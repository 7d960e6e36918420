#pragma once

#include "base/Edition.h"
#include "exchange/carriers/CarrierFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

class AppEnvironment;

// The rows a carrier file is written from, read through the store's records: history rows
// (what was printed, with its sender as printed) or recipients of the address book (their slip
// details and their sender). Database errors throw DatabaseError.
namespace CarrierParcels {
QList<CarrierParcel> fromHistory(const AppEnvironment &env, const QStringList &historyIds);
QList<CarrierParcel> fromRecipients(const AppEnvironment &env, const QStringList &recipientIds);
} // namespace CarrierParcels
