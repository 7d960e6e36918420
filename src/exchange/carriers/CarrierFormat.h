#pragma once

#include "exchange/orders/Shipment.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Who sends: the shop as its sender row has it.
struct CarrierSender
{
    QString name;
    QString zip;     // digits
    QString address; // prefecture, city and street
    QString building;
    QString phone; // as the sender row writes it ("054-200-1234")
};

// One row of a carrier file: the parcel, the history number it was recorded under (0: none)
// and its sender.
struct CarrierParcel
{
    Shipment shipment;
    qint64 recordNumber = 0;
    CarrierSender sender;
};

// The shop's own values for the carriers' files, kept per carrier in the settings.
struct CarrierSettings
{
    QDate shipDate;                               // the day the parcels leave; empty: today
    QString customerCode;                         // B2 請求先顧客コード
    QString classCode;                            // B2 請求先分類コード
    QString freightNumber = QStringLiteral("01"); // B2 運賃管理番号
    QString prepaidKind = QStringLiteral("0");    // B2 送り状種類 of a parcel without cash on delivery
    QString coolKind = QStringLiteral("0");       // B2 クール区分
    QString sagawaCustomerCode;                   // e飛伝 お客様コード
    bool headerRow = true;                        // e飛伝: its templates come with and without
    int taxPercent = 10;                          // the tax inside a cash-on-delivery amount
};

// A carrier's label-system import file: its header and how a parcel becomes a row.
class CarrierFormat
{
public:
    virtual ~CarrierFormat() = default;

    // Stable ASCII name as the command line takes it ("b2") and the caption users see.
    virtual QString id() const = 0;
    virtual QString caption() const = 0;
    virtual QStringList header() const = 0;
    virtual bool writesHeader(const CarrierSettings &) const { return true; }
    // The most rows one file may hold; 0: no limit.
    virtual int rowsPerFile() const { return 0; }
    // The row's fields; false with the reason (Japanese) where the parcel cannot go into this
    // carrier's file. Notices (a date the carrier drops) go to notices.
    virtual bool row(const CarrierParcel &parcel, const CarrierSettings &settings, QStringList *fields,
                     QString *refusal, QStringList *notices) const = 0;

protected:
    // The refusal of a parcel whose band the carrier has no code for: "B2クラウドに時間帯「夜」の
    // 区分がありません" (a band not recognised is named as the order file wrote it).
    static QString missingBand(const QString &carrierName, const TimeBandReading &band);
};

// Every carrier format, in menu order.
const std::vector<std::unique_ptr<CarrierFormat>> &carrierFormats();

std::unique_ptr<CarrierFormat> makeYamatoB2();
std::unique_ptr<CarrierFormat> makeSagawaEhiden3();
std::unique_ptr<CarrierFormat> makeClickPost();
