// The marketplace order mail: the bytes are clipboard text (UTF-8). Whatever a mail holds, no
// field read from it may carry a line break (the single-slip file keeps one slot per line) or another
// control character, nor be longer than its slip field takes; the
// postal code is digits or nothing, and the slip it fills is written and read back unchanged.
#include "FuzzTarget.h"

#include "base/CodePage932File.h"
#include "exchange/MarketplaceMail.h"
#include "exchange/SlipEditFields.h"
#include "slip/SlipValues.h"

#include <QStringList>

#include <cstdlib>

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool digitsOrEmpty(const QString &text, qsizetype length)
{
    if (text.isEmpty())
        return true;
    if (text.size() != length)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

OMBARO_FUZZ_TARGET(marketplace_mail)
{
    const QString text = QString::fromUtf8(OMBARO_FUZZ_BYTES);
    for (const bool keepPrefecture : {true, false}) {
        const MarketplaceMail mail = MarketplaceMail::read(text, keepPrefecture);
        if (mail.status != MarketplaceMail::Status::Read) {
            if (!mail.name.isEmpty() || !mail.address1.isEmpty() || !mail.goods1.isEmpty())
                std::abort();
            continue;
        }
        for (const QString *field : {&mail.goods1, &mail.name, &mail.address1, &mail.tel[0], &mail.tel[1],
                                     &mail.tel[2], &mail.zip1, &mail.zip2}) {
            if (hasLineBreak(*field))
                std::abort();
            for (const QChar c : *field) {
                if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                    std::abort();
            }
        }
        if (mail.name.size() > MarketplaceMail::kNameLimit ||
            mail.address1.size() > MarketplaceMail::kAddressLimit ||
            mail.goods1.size() > MarketplaceMail::kGoodsLimit)
            std::abort();
        if (!digitsOrEmpty(mail.zip1, 3) || !digitsOrEmpty(mail.zip2, 4) ||
            mail.zip1.isEmpty() != mail.zip2.isEmpty())
            std::abort();
        SlipEditFields fields;
        fields.takeMail(mail);
        SlipValues slip;
        slip.reset();
        fields.storeInto(slip, EditionCode::Dokari);
        SlipValues again;
        again.parse(
            CodePage932File::encode(slip.texts().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        if (again.texts() != slip.texts())
            std::abort();
    }
    return 0;
}
