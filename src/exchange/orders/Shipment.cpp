#include "exchange/orders/Shipment.h"

#include "exchange/RecipientImport.h"
#include "exchange/orders/OrderText.h"

using namespace Qt::StringLiterals;

QString GoodsLine::text() const
{
    return quantity > 1 ? name + u" ×"_s + QString::number(quantity) : name;
}

QString Shipment::zipShown() const
{
    return zipShown(zip);
}

QString Shipment::zipShown(const QString &digits)
{
    return digits.size() == 7 ? digits.left(3) + u'-' + digits.mid(3) : digits;
}

QString Shipment::phoneShown() const
{
    return RecipientImport::cleanTelephone(phone);
}

void Shipment::readBand(const QString &text)
{
    band = TimeBands::read(text);
    if (band.band == TimeBand::Unknown)
        warnings.append(u"時間帯「%1」を読み取れません"_s.arg(band.text));
}

void Shipment::readDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    deliveryDate = OrderText::date(text);
    if (!deliveryDate.isValid())
        warnings.append(u"お届け日「%1」を読み取れません"_s.arg(text.trimmed()));
}

void Shipment::finishReading()
{
    if (zip.size() != 7)
        warnings.append(u"郵便番号が7桁ではありません: %1"_s.arg(zip));
}
