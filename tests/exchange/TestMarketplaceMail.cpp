/*
 * Checks that an order confirmation mail pasted as text becomes recipient, telephone and product
 * fields, and that these reach a slip intact. Tables of rows feed MarketplaceMail::read and
 * splitTelephone directly. The later tests pass the result on through SlipEditFields::takeMail and
 * storeInto into a SlipValues, and the last one also writes that to a file and reads it back.
 * orderMail builds most of the input from the lines under test, around a fixed buyer's block that
 * acts as a decoy. The tests share no state, so one can run without the others.
 */
#include "exchange/MarketplaceMail.h"
#include "exchange/SlipEditFields.h"
#include "slip/SlipValues.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A mail as the marketplace sends it, with the buyer's block before the recipient's.
QString orderMail(const QString &recipientLine, const QString &postalLine, const QString &telLine,
                  const QString &goodsLine, const QString &lineEnd = u"\n"_s)
{
    // The buyer has a 〒 line and a (TEL) line of the same shape as the recipient's. A reader that
    // took the first match would return 158-0094 and 050-5817-0000, so the rows also prove that
    // reading starts at [送付先]. The product name is the line right after [商品].
    const QStringList lines = {
        u"楽天市場 ご注文確認メール"_s,
        u"[受注番号] 123456-20261215-0000012345"_s,
        u"[注文者] 楽天 太郎 (ラクテン タロウ) 様"_s,
        u"  〒158-0094 東京都世田谷区玉川1-14-1"_s,
        u"  (TEL) 050-5817-0000"_s,
        recipientLine,
        postalLine,
        telLine,
        u"[お届け日時] 指定なし"_s,
        u"[商品]"_s,
        goodsLine,
        u"価格 1,000(円) x 1(個) = 1,000(円)"_s,
        u"-----"_s,
    };
    // join() puts the line end between lines only; the one added here closes the last line, so
    // that two mails can be concatenated without their lines running together.
    return lines.join(lineEnd) + lineEnd;
}

} // namespace

class TestMarketplaceMail : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these by name: read() runs once for each row that read_data() adds. Renaming
    // one of a pair without the other breaks the link, and QFETCH then finds no data.
    void read_data();
    void read();
    void refused_data();
    void refused();
    void telephone_data();
    void telephone();
    void pasteStartsACleanSlip();
    void pastedTwiceGivesTheSameSlip();
    void pastedTextsSurviveTheSingleSlipFile();
};

// Postal code and telephone are expected as parts joined by '|', so a digit that lands in the
// wrong part fails the row even when the digits as a whole are right.
void TestMarketplaceMail::read_data()
{
    QTest::addColumn<QString>("mail");
    QTest::addColumn<bool>("keepPrefecture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("goods");

    const QString recipient = u"[送付先] 山田 花子 (ヤマダ ハナコ) 様"_s;
    const QString postal = u"  〒100-0005 東京都千代田区丸の内1-1-1"_s;
    const QString tel = u"  (TEL) 090-1234-5678"_s;
    const QString goods = u"特選りんご 5kg箱"_s;

    QTest::newRow("complete, LF") << orderMail(recipient, postal, tel, goods) << true << u"山田 花子"_s
                                  << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s
                                  << goods;
    QTest::newRow("complete, CR LF") << orderMail(recipient, postal, tel, goods, u"\r\n"_s) << true
                                     << u"山田 花子"_s << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s
                                     << u"090|1234|5678"_s << goods;
    // Same mail as the first row; with keepPrefecture false the leading 東京都 goes and the rest of
    // the address stays as it was.
    QTest::newRow("prefecture left out")
        << orderMail(recipient, postal, tel, goods) << false << u"山田 花子"_s << u"100|0005"_s
        << u"千代田区丸の内1-1-1"_s << u"090|1234|5678"_s << goods;
    // A prefecture is removed only from the start of the address. 京都府 stands in the building name
    // here, so a search through the whole line would damage it.
    QTest::newRow("prefecture inside a building name")
        << orderMail(recipient, u"〒100-0005 千代田区丸の内1-1 京都府ビル3F"_s, tel, goods) << false
        << u"山田 花子"_s << u"100|0005"_s << u"千代田区丸の内1-1 京都府ビル3F"_s << u"090|1234|5678"_s
        << goods;
    QTest::newRow("landline") << orderMail(recipient, postal, u"(TEL) 03-1234-5678"_s, goods) << true
                              << u"山田 花子"_s << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s
                              << u"03|1234|5678"_s << goods;
    QTest::newRow("area code of three digits")
        << orderMail(recipient, postal, u"(TEL)012-345-6789"_s, goods) << true << u"山田 花子"_s
        << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s << u"012|345|6789"_s << goods;
    QTest::newRow("name without reading")
        << orderMail(u"[送付先]  山田 花子"_s, postal, tel, goods) << true << u"山田 花子"_s << u"100|0005"_s
        << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s << goods;
    QTest::newRow("name without reading, honorific")
        << orderMail(u"[送付先] 山田 花子 様"_s, postal, tel, goods) << true << u"山田 花子"_s
        << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s << goods;
    // Nothing separates marker, name and 様 here, so neither end of the name can be found by
    // looking for a blank.
    QTest::newRow("name without reading, honorific joined")
        << orderMail(u"[送付先]山田花子様"_s, postal, tel, goods) << true << u"山田花子"_s << u"100|0005"_s
        << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s << goods;
    QTest::newRow("full-width parenthesis")
        << orderMail(u"[送付先] 山田 花子（ヤマダ ハナコ）様"_s, postal, tel, goods) << true << u"山田 花子"_s
        << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s << goods;
    // Without a hyphen the seven digits are cut after the third: 1000005 gives 100 and 0005.
    QTest::newRow("postal code without hyphen")
        << orderMail(recipient, u"〒1000005 東京都千代田区丸の内1-1-1"_s, tel, goods) << true
        << u"山田 花子"_s << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s << goods;
    QTest::newRow("full-width postal code")
        << orderMail(recipient, u"〒１００－０００５ 東京都千代田区丸の内1-1-1"_s, tel, goods) << true
        << u"山田 花子"_s << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s << goods;
    // A missing postal code is no reason to refuse the mail: both halves stay empty, which gives
    // the bare "|", and the line is still read as the address, here without its prefecture 大阪府.
    QTest::newRow("no postal code") << orderMail(recipient, u"  大阪府大阪市北区梅田1-1"_s, tel, goods)
                                    << false << u"山田 花子"_s << u"|"_s << u"大阪市北区梅田1-1"_s
                                    << u"090|1234|5678"_s << goods;
    // The text must come through unchanged. A compatibility normalisation of the whole line,
    // tempting because full-width digits are accepted elsewhere, would turn ① into 1.
    QTest::newRow("code page 932 characters")
        << orderMail(u"[送付先] 髙橋 ①郎 (タカハシ イチロウ) 様"_s, u"〒530-0001 大阪府大阪市北区梅田1～3"_s,
                     tel, u"ギフト①～③セット"_s)
        << true << u"髙橋 ①郎"_s << u"530|0001"_s << u"大阪府大阪市北区梅田1～3"_s << u"090|1234|5678"_s
        << u"ギフト①～③セット"_s;
    // The escape, NUL, U+009B and U+FFFE vanish, while the tab becomes a blank. Only the escape
    // character itself goes, so the printable "[2J" behind it stays in the name. The _s literal
    // carries its length, so the NUL does not end the test text early.
    QTest::newRow("control characters dropped")
        << orderMail(u"[送付先] 山田\u001B[2J 花子\u0000 (ヤマダ) 様"_s,
                     u"〒100-0005 東京都\t千代田区\u009B丸の内"_s, tel, u"りんご\uFFFE"_s)
        << true << u"山田[2J 花子"_s << u"100|0005"_s << u"東京都 千代田区丸の内"_s << u"090|1234|5678"_s
        << u"りんご"_s;
    // Two whole mails in a row: name and goods must both come from the second, never one from
    // each.
    QTest::newRow("markers repeated: the last counts")
        << (orderMail(u"[送付先] 古い 宛先 様"_s, postal, tel, u"古い商品"_s) +
            orderMail(recipient, postal, tel, goods))
        << true << u"山田 花子"_s << u"100|0005"_s << u"東京都千代田区丸の内1-1-1"_s << u"090|1234|5678"_s
        << goods;
}

// The status is compared first because a failed QCOMPARE leaves the function, so a refused mail is
// reported as such and not as a wrong name.
void TestMarketplaceMail::read()
{
    QFETCH(QString, mail);
    QFETCH(bool, keepPrefecture);
    const MarketplaceMail read = MarketplaceMail::read(mail, keepPrefecture);
    QCOMPARE(read.status, MarketplaceMail::Status::Read);
    QTEST(read.name, "name");
    QTEST(read.zip1 + u'|' + read.zip2, "zip");
    QTEST(read.address1, "address");
    QTEST(read.tel[0] + u'|' + read.tel[1] + u'|' + read.tel[2], "tel");
    QTEST(read.goods1, "goods");
}

void TestMarketplaceMail::refused_data()
{
    QTest::addColumn<QString>("mail");
    QTest::addColumn<MarketplaceMail::Status>("status");
    QTest::newRow("plain text") << u"こんにちは\n明日伺います"_s
                                << MarketplaceMail::Status::NotMarketplaceMail;
    // One marker is not enough: the recipient's block is present, but without [商品] the text does
    // not count as a marketplace mail.
    QTest::newRow("no goods marker") << u"[送付先] 山田 様\n〒100-0005 東京都\n(TEL) 03-1-2\n"_s
                                     << MarketplaceMail::Status::NotMarketplaceMail;
    // Both markers exist, but the recipient's block needs two more lines, address and telephone.
    // The order of the two blocks does not matter for this status.
    QTest::newRow("recipient on the last line")
        << u"[商品]\nりんご\n[送付先] 山田 様\n"_s << MarketplaceMail::Status::EndsEarly;
    // The address line is there and the telephone line is not, which still counts as ending early.
    QTest::newRow("recipient on the second last line")
        << u"[商品]\nりんご\n[送付先] 山田 様\n〒100-0005 東京都"_s << MarketplaceMail::Status::EndsEarly;
    // The line break after [商品] does not make a product line, so an empty rest is not read as an
    // empty product name.
    QTest::newRow("goods marker on the last line")
        << u"[送付先] 山田 様\n〒100-0005 東京都\n(TEL) 03-1234-5678\n[商品]\r\n"_s
        << MarketplaceMail::Status::EndsEarly;
    QTest::newRow("empty") << QString() << MarketplaceMail::Status::NotMarketplaceMail;
    // What no slip field takes (and the single-slip file could not hold) is refused whole.
    QTest::newRow("a name of 400,000 characters")
        << orderMail(u"[送付先] "_s + QString(400000, u'山') + u" 様"_s, u"〒100-0005 東京都"_s,
                     u"(TEL) 03-1234-5678"_s, u"りんご"_s)
        << MarketplaceMail::Status::TooLong;
    // 201 characters are refused, not shortened. The text holds no prefecture, so nothing is taken
    // off before the length counts.
    QTest::newRow("an address past its field")
        << orderMail(u"[送付先] 山田 様"_s, u"〒100-0005 "_s + QString(201, u'町'), u"(TEL) 03-1234-5678"_s,
                     u"りんご"_s)
        << MarketplaceMail::Status::TooLong;
    QTest::newRow("a product past its field") << orderMail(u"[送付先] 山田 様"_s, u"〒100-0005 東京都"_s,
                                                           u"(TEL) 03-1234-5678"_s, QString(81, u'品'))
                                              << MarketplaceMail::Status::TooLong;
}

// The wording is pinned down for TooLong alone; the messages of the other statuses can change
// without touching this test.
void TestMarketplaceMail::refused()
{
    QFETCH(QString, mail);
    const MarketplaceMail read = MarketplaceMail::read(mail, true);
    QTEST(read.status, "status");
    if (read.status == MarketplaceMail::Status::TooLong)
        QVERIFY2(read.refusalMessage().contains(u"長すぎる"_s), qPrintable(read.refusalMessage()));
    // A refused mail changes nothing it is applied to: the paste never applies it.
    QVERIFY(read.name.isEmpty() && read.address1.isEmpty() && read.goods1.isEmpty());
}

// Covers separated and unseparated numbers. In the last row the first part is three characters but
// four UTF-16 units, so counting units would move both cuts.
void TestMarketplaceMail::telephone_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("parts");
    QTest::newRow("mobile") << u"090-1234-5678"_s << u"090|1234|5678"_s;
    QTest::newRow("Tokyo") << u"03-1234-5678"_s << u"03|1234|5678"_s;
    QTest::newRow("rural") << u"0123-45-6789"_s << u"0123|45|6789"_s;
    QTest::newRow("full-width") << u"０９０－１２３４－５６７８"_s << u"090|1234|5678"_s;
    QTest::newRow("blanks as separators") << u"012 345 6789"_s << u"012|345|6789"_s;
    QTest::newRow("mobile digits only") << u"09012345678"_s << u"090|1234|5678"_s;
    // Ten digits without separators are cut 3-3-4 here, giving 031, 234 and 5678, whereas the
    // hyphens in the Tokyo row keep 03 as a part of its own.
    QTest::newRow("landline digits only") << u"0312345678"_s << u"031|234|5678"_s;
    QTest::newRow("empty") << QString() << u"||"_s;
    // Laid out by character positions: a character beyond U+FFFF counts as one, never cut in half.
    QTest::newRow("characters beyond U+FFFF")
        << u"0\U0001F4DE3 \U00020B9F45 6789"_s << u"0\U0001F4DE3|\U00020B9F45|6789"_s;
}

void TestMarketplaceMail::telephone()
{
    QFETCH(QString, number);
    QString parts[3];
    MarketplaceMail::splitTelephone(number, parts);
    QTEST(parts[0] + u'|' + parts[1] + u'|' + parts[2], "parts");
}

// Fills the editor with values the mail does not carry, takes the mail, and compares the stored
// slip with one made from fresh fields. A field that takeMail forgets to clear shows up as a
// difference.
void TestMarketplaceMail::pasteStartsACleanSlip()
{
    // The previous customer's slip: every field the editor has.
    SlipEditFields fields;
    fields.recipientId = u"17"_s;
    fields.address2 = u"前の番地"_s;
    fields.address3 = u"前のビル 301"_s;
    // The mail has one product, which replaces the first line; the other four must be emptied.
    for (int i = 0; i < 5; ++i)
        fields.goods[i] = u"前の品名%1"_s.arg(i + 1);
    fields.amount = u"3000"_s;
    fields.year = u"2026"_s;
    fields.month = u"12"_s;
    fields.day = u"24"_s;
    fields.weight = u"2"_s;
    fields.pieces = u"3"_s;
    fields.insured = u"50000"_s;
    fields.timeBand = u"午前中"_s;
    const QString mail =
        orderMail(u"[送付先] 山田 花子 (ヤマダ ハナコ) 様"_s, u"〒100-0005 東京都千代田区丸の内1-1-1"_s,
                  u"(TEL) 03-1234-5678"_s, u"りんご"_s);
    fields.takeMail(MarketplaceMail::read(mail, true));

    // Exactly what a fresh slip holds after taking the mail: nothing of the previous one.
    SlipEditFields expected;
    expected.name = u"山田 花子"_s;
    expected.zip1 = u"100"_s;
    expected.zip2 = u"0005"_s;
    expected.address1 = u"東京都千代田区丸の内1-1-1"_s;
    expected.tel[0] = u"03"_s;
    expected.tel[1] = u"1234"_s;
    expected.tel[2] = u"5678"_s;
    expected.goods[0] = u"りんご"_s;
    SlipValues slip;
    slip.reset();
    // The slip itself also holds the old id, so storeInto has to write the empty id over it.
    // Skipping empty fields would leave 17 behind.
    slip.setValue(SlipSlots::RecipientId, u"17"_s);
    fields.storeInto(slip, EditionCode::Miroha);
    SlipValues clean;
    clean.reset();
    expected.storeInto(clean, EditionCode::Miroha);
    QCOMPARE(slip.texts(), clean.texts());
    // These look at the editor's fields directly, as a leftover that storeInto did not write for
    // this edition would escape the comparison above.
    QVERIFY(fields.weight.isEmpty());
    QVERIFY(fields.recipientId.isEmpty());
    QCOMPARE(slip.value(SlipSlots::RecipientTel), u"03-1234-5678"_s);
}

// The second paste meets fields that are already filled, so appending to them, or moving on to the
// next free goods line, would make the two slips differ.
void TestMarketplaceMail::pastedTwiceGivesTheSameSlip()
{
    const QString mail =
        orderMail(u"[送付先] 山田 花子 (ヤマダ ハナコ) 様"_s, u"〒100-0005 東京都千代田区丸の内1-1-1"_s,
                  u"(TEL) 090-1234-5678"_s, u"りんご"_s);
    SlipEditFields fields;
    fields.goods[2] = u"前の品名3"_s;
    fields.takeMail(MarketplaceMail::read(mail, false));
    SlipValues once;
    fields.storeInto(once, EditionCode::Dokari);
    fields.takeMail(MarketplaceMail::read(mail, false));
    SlipValues twice;
    fields.storeInto(twice, EditionCode::Dokari);
    QCOMPARE(twice.texts(), once.texts());
    QVERIFY(twice.value(SlipSlots::Goods3).isEmpty());
}

void TestMarketplaceMail::pastedTextsSurviveTheSingleSlipFile()
{
    QTemporaryDir dir;
    const QString mail =
        orderMail(u"[送付先] 髙橋 ①郎 (タカハシ) 様"_s, u"〒530-0001 大阪府大阪市北区梅田1～3"_s,
                  u"(TEL) 06-1234-5678"_s, u"ギフト①～③セット"_s, u"\r\n"_s);
    SlipEditFields fields;
    fields.takeMail(MarketplaceMail::read(mail, true));
    SlipValues slip;
    fields.storeInto(slip, EditionCode::Wanoke);
    const QString path = dir.filePath(u"singledata.txt"_s);
    QVERIFY(slip.writeFile(path));
    SlipValues again;
    QVERIFY(again.readFile(path));
    QCOMPARE(again.texts(), slip.texts());
    // Comparing with the literal catches text that was already damaged before the file was
    // written, which the comparison of the two slips would miss.
    QCOMPARE(again.value(SlipSlots::Goods1), u"ギフト①～③セット"_s);
}

// No window is needed, so the test runs without a display. The .moc include belongs to it, because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMarketplaceMail)
#include "TestMarketplaceMail.moc"
