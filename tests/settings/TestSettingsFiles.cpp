/*
 * Checks reading and writing of options, window placement, printer settings, printer calibration
 * and slip values, using real files in one temporary folder. A test usually creates a file,
 * through the class under test or as raw bytes, then reads it into a fresh or deliberately changed
 * object and compares. Table-driven tests come in pairs: the slot ending in _data fills the rows,
 * and its partner runs once per row. The recurring rules are that a missing file counts as success
 * with defaults, while a damaged one returns false with a message. What a failed read leaves in
 * the target differs by file kind, and the tests pin that down.
 */
#include "app/AppEnvironment.h"
#include "base/CodePage932File.h"
#include "settings/OptionsFile.h"
#include "settings/PrinterCalibrationFile.h"
#include "settings/PrinterSettingsFile.h"
#include "settings/WindowPlacementFile.h"
#include "slip/PrinterSetupApply.h"
#include "slip/SlipValues.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettingsFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not run as a test
    // of its own but is called before its partner, so the two names must match.
    void optionsDefaultsWhenMissing();
    void optionsOnlyItemFix();
    void optionsCopies_data();
    void optionsCopies();
    void optionsZipChange_data();
    void optionsZipChange();
    void optionsFlagsNeedExactLines();
    void optionsRoundTripKeepsEqualsAndCodePage932();
    void optionsWriteSixteenLines();
    void optionsLineBreakDoesNotSplitALine();
    void optionsLaterLineWins();

    void windowDefaultsWhenMissing();
    void windowRoundTrip();
    void windowMissingKeysKeepDefaults();
    void windowDamagedFileGivesDefaults();

    void pathsNamedAfterTheProgram();
    void printerHeaderLayout();
    void printerRoundTrip();
    void printerDamagedFile_data();
    void printerDamagedFile();
    void printerValuesOutOfRange_data();
    void printerValuesOutOfRange();

    void calibrationRoundTrip();
    void calibrationKeys();
    void calibrationValues_data();
    void calibrationValues();

    void sequenceNumber_data();
    void sequenceNumber();
    void notRegularOrTooLarge_data();
    void notRegularOrTooLarge();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes the bytes exactly as given, without text mode, so CR LF, a lone CR and a byte-order
    // mark reach the reader unchanged. An existing file of that name is truncated. The file closes
    // on return, so the content is on disk before the test reads it.
    void writeRaw(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Lives as long as the test object and is not emptied between tests or rows. Names that stand
    // for an absent file or folder, such as none.conf, missing.cal and nowhere, must therefore not
    // be created by any other test.
    QTemporaryDir m_dir;
};

// A missing file is the normal state of a first start: read() reports success and supplies
// defaults.
void TestSettingsFiles::optionsDefaultsWhenMissing()
{
    MainOptions options;
    QVERIFY(OptionsFile::read(path(u"none.conf"_s), &options));
    QCOMPARE(options.copies, 1);
    QCOMPARE(options.seqHeader, u"SEQ."_s);
    QCOMPARE(options.seqNumber, u"1"_s);
    // Reading must not create the file as a side effect.
    QVERIFY(!QFile::exists(path(u"none.conf"_s)));
}

void TestSettingsFiles::optionsOnlyItemFix()
{
    writeRaw(u"itemfix.conf"_s, "[ItemFix]=True\r\n");
    MainOptions options;
    QVERIFY(OptionsFile::read(path(u"itemfix.conf"_s), &options));
    QVERIFY(options.itemFix);
    // Everything else as a new installation has it.
    MainOptions expected;
    expected.itemFix = true;
    // Comparing the written lines covers all the stored options at once, so a default disturbed by
    // the single line shows up too.
    QCOMPARE(OptionsFile::lines(options), OptionsFile::lines(expected));
}

void TestSettingsFiles::optionsCopies_data()
{
    // Text that is not a whole number of at least 1 gives one copy. A fraction is refused, not
    // rounded: 2.5 becomes 1, not 2.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("copies");
    QTest::newRow("number") << u"[COPYS]=3"_s << 3;
    QTest::newRow("not a number") << u"[COPYS]=abc"_s << 1;
    QTest::newRow("empty") << u"[COPYS]="_s << 1;
    QTest::newRow("fraction") << u"[COPYS]=2.5"_s << 1;
    QTest::newRow("zero is one copy, as the box starts at 1") << u"[COPYS]=0"_s << 1;
    QTest::newRow("negative is one copy") << u"[COPYS]=-2"_s << 1;
}

void TestSettingsFiles::optionsCopies()
{
    QFETCH(QString, line);
    QFETCH(int, copies);
    MainOptions options;
    // No row expects 7, so a bad value must actively set the count to 1; leaving the previous
    // count in place would fail.
    options.copies = 7;
    OptionsFile::apply({line}, &options);
    QCOMPARE(options.copies, copies);
}

void TestSettingsFiles::optionsZipChange_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("index");
    // Only the exact text 1 selects index 1. The value is not trimmed, so a leading space is
    // enough to give 0.
    QTest::newRow("1") << u"1"_s << 1;
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("2") << u"2"_s << 0;
    QTest::newRow("text") << u"yes"_s << 0;
    QTest::newRow("1 with a space") << u" 1"_s << 0;
}

void TestSettingsFiles::optionsZipChange()
{
    QFETCH(QString, value);
    QFETCH(int, index);
    MainOptions options;
    // Starts from the opposite index, 0 where 1 is expected and 1 where 0 is expected, so a line
    // that had no effect cannot pass.
    options.zipChange = 1 - index;
    OptionsFile::apply({u"[ZIP_CHANGE]="_s + value}, &options);
    QCOMPARE(options.zipChange, index);
}

void TestSettingsFiles::optionsFlagsNeedExactLines()
{
    MainOptions options;
    // The comparison is case-sensitive and keeps trailing spaces, so "true" and "True " both leave
    // their flags off. For RirekiWrite and DatePrint, True in the file switches on a field that
    // ends in Off.
    OptionsFile::apply({u"[YenMark]=true"_s, u"[SeqWrite]=True "_s, u"[RirekiWrite]=True"_s,
                        u"[DatePrint]=True"_s, u"[Preview_Locate]=True"_s},
                       &options);
    QVERIFY(!options.yenMark);
    QVERIFY(!options.seqWrite);
    QVERIFY(options.historyOff);
    QVERIFY(options.datePrintOff);
    QVERIFY(options.previewLocate);
    // apply() changes the options it is given and does not start from defaults, so an explicit
    // False has to clear a flag set by the earlier call.
    OptionsFile::apply({u"[RirekiWrite]=False"_s}, &options);
    QVERIFY(!options.historyOff);
}

void TestSettingsFiles::optionsRoundTripKeepsEqualsAndCodePage932()
{
    MainOptions options;
    options.zipChange = 1;
    // A value may itself contain equals signs, so a line is split at the first one only:
    // "[ITEM3]=a=b=c" gives "a=b=c".
    options.fixItem[0] = u"りんご=みかん"_s;
    options.fixItem[2] = u"a=b=c"_s;
    // These characters belong to the Windows variant of Shift-JIS. A codec for the plain standard
    // could map them differently or lose them.
    options.fixItem[3] = u"～①㈱"_s;
    options.fixKingaku = u"1500"_s;
    options.copies = 4;
    options.itemFix = true;
    options.yenMark = true;
    options.seqWrite = true;
    options.seqHeader = u"No."_s;
    options.seqNumber = u"25"_s;
    const QString file = path(u"round.conf"_s);
    QVERIFY(OptionsFile::write(file, options));

    // Code page 932, CR LF, no byte-order mark.
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QVERIFY(bytes.startsWith("[Version]=1.00\r\n[ZIP_CHANGE]=1\r\n"));
    // Items count from 0 in memory and from 1 in the file, so fixItem[3] is written as ITEM4.
    QVERIFY(bytes.contains(CodePage932File::encode(u"[ITEM4]=～①㈱\r\n"_s)));

    MainOptions back;
    QVERIFY(OptionsFile::read(file, &back));
    QCOMPARE(OptionsFile::lines(back), OptionsFile::lines(options));
    QCOMPARE(back.fixItem[0], u"りんご=みかん"_s);
    QCOMPARE(back.fixItem[2], u"a=b=c"_s);
}

void TestSettingsFiles::optionsWriteSixteenLines()
{
    // The list comparison fixes order as well as spelling. A new option needs a line here, and the
    // count of 16 in optionsLineBreakDoesNotSplitALine() has to change with it.
    const QStringList expected = {
        u"[Version]=1.00"_s,
        u"[ZIP_CHANGE]=0"_s,
        u"[ITEM1]="_s,
        u"[ITEM2]="_s,
        u"[ITEM3]="_s,
        u"[ITEM4]="_s,
        u"[FixKingaku]="_s,
        u"[COPYS]=1"_s,
        u"[Preview_Locate]=False"_s,
        u"[DatePrint]=False"_s,
        u"[ItemFix]=False"_s,
        u"[YenMark]=False"_s,
        u"[RirekiWrite]=False"_s,
        u"[SeqWrite]=False"_s,
        u"[SEQHEADER]=SEQ."_s,
        u"[SEQNUMBER]=1"_s,
    };
    QCOMPARE(OptionsFile::lines(MainOptions()), expected);
}

void TestSettingsFiles::optionsLineBreakDoesNotSplitALine()
{
    MainOptions options;
    // Written as it stands, this value would put a second line into the file that looks like a
    // setting of its own. The writer drops CR and LF and joins the two parts.
    options.fixItem[1] = u"一行目\r\n[COPYS]=9"_s;
    const QString file = path(u"break.conf"_s);
    QVERIFY(OptionsFile::write(file, options));
    MainOptions back;
    QVERIFY(OptionsFile::read(file, &back));
    QCOMPARE(back.fixItem[1], u"一行目[COPYS]=9"_s);
    QCOMPARE(back.copies, 1);
    QStringList lines;
    QVERIFY(CodePage932File::readLines(file, &lines));
    // A surviving break would make 17 lines. The copies check alone could not show it, because the
    // real [COPYS] line comes after the item lines and a later line wins.
    QCOMPARE(lines.size(), 16);
}

void TestSettingsFiles::optionsLaterLineWins()
{
    MainOptions options;
    // Lines without an equals sign or without a key are skipped and do not stop the lines after
    // them. For a repeated key the last line counts, for flags as well as for text.
    OptionsFile::apply({u"[ITEM1]=first"_s, u"garbage without equals"_s, u"=orphan"_s, u"[ITEM1]=second"_s,
                        u"[ItemFix]=True"_s, u"[ItemFix]=False"_s},
                       &options);
    QCOMPARE(options.fixItem[0], u"second"_s);
    QVERIFY(!options.itemFix);
}

void TestSettingsFiles::windowDefaultsWhenMissing()
{
    WindowPlacement placement;
    // With a width of 1 beforehand, the 1350 below must come from read() resetting the placement
    // and not from the constructor.
    placement.width = 1;
    QVERIFY(WindowPlacementFile::read(path(u"none.xml"_s), &placement));
    QCOMPARE(placement.width, 1350);
    QCOMPARE(placement.height, 755);
    QCOMPARE(placement.left, 5);
    QCOMPARE(placement.top, 5);
}

void TestSettingsFiles::windowRoundTrip()
{
    const QString file = path(u"miroha_xe2.xml"_s);
    // The members are in the order width, height, top, left, so -12 is the left edge. Negative
    // positions must survive the file.
    const WindowPlacement placement{1366, 768, 40, -12};
    // The root name is the program name without its .exe ending; a name without the ending passes
    // through unchanged.
    QCOMPARE(WindowPlacementFile::rootNameFor(u"miroha_xe2.exe"_s), u"miroha_xe2"_s);
    QVERIFY(WindowPlacementFile::write(file, WindowPlacementFile::rootNameFor(u"miroha_xe2"_s), placement));

    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(raw.readAll());
    QVERIFY(xml.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s));
    // Root named after the program, one section Form, values in the written order.
    QVERIFY(xml.contains(u"<miroha_xe2>\n    <Form>\n        <Form Name=\"Width\">1366</Form>\n"
                         u"        <Form Name=\"Height\">768</Form>\n        <Form Name=\"TOP\">40</Form>\n"
                         u"        <Form Name=\"LEFT\">-12</Form>\n    </Form>\n</miroha_xe2>"_s));

    WindowPlacement back;
    QVERIFY(WindowPlacementFile::read(file, &back));
    QCOMPARE(back.width, 1366);
    QCOMPARE(back.height, 768);
    QCOMPARE(back.top, 40);
    QCOMPARE(back.left, -12);
}

void TestSettingsFiles::windowMissingKeysKeepDefaults()
{
    // Three cases in one file: LEFT is valid, Height is present but not a number, Width and TOP
    // are absent. The last two cases keep the defaults, and neither makes read() fail.
    writeRaw(u"partial.xml"_s, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<senbaru_xe2><Form>"
                               "<Form Name=\"LEFT\">300</Form><Form Name=\"Height\">abc</Form>"
                               "</Form></senbaru_xe2>\n");
    WindowPlacement placement;
    QVERIFY(WindowPlacementFile::read(path(u"partial.xml"_s), &placement));
    QCOMPARE(placement.left, 300);
    QCOMPARE(placement.top, 5);
    QCOMPARE(placement.width, 1350);
    QCOMPARE(placement.height, 755);
}

void TestSettingsFiles::windowDamagedFileGivesDefaults()
{
    // The text is valid up to the missing end tags, so a parser meets LEFT before it meets the
    // error.
    writeRaw(u"broken.xml"_s, "<senbaru_xe2><Form><Form Name=\"LEFT\">300</Form>");
    WindowPlacement placement;
    QString error;
    QVERIFY(!WindowPlacementFile::read(path(u"broken.xml"_s), &placement, &error));
    QVERIFY(!error.isEmpty());
    // The 300 already seen must be dropped: a damaged file gives the full defaults, not a mixture.
    QCOMPARE(placement.left, 5);
}

void TestSettingsFiles::pathsNamedAfterTheProgram()
{
    const AppEnvironment env(u"dokari_xe2"_s, m_dir.path());
    // The program name alone decides the file names. Window placement goes to the ini folder, the
    // other three kinds to conf.
    QCOMPARE(OptionsFile::pathFor(env), env.workFolder() + u"/conf/dokari_xe2.conf"_s);
    QCOMPARE(WindowPlacementFile::pathFor(env), env.workFolder() + u"/ini/dokari_xe2.xml"_s);
    QCOMPARE(PrinterSettingsFile::pathFor(env), env.workFolder() + u"/conf/dokari_xe2.prt"_s);
    QCOMPARE(PrinterCalibrationFile::pathFor(env), env.workFolder() + u"/conf/dokari_xe2.cal"_s);
    QCOMPARE(WindowPlacementFile::rootNameFor(env), u"dokari_xe2"_s);
}

void TestSettingsFiles::printerHeaderLayout()
{
    PrinterSettingsFile::Header header;
    header.deviceName = u"レーザー"_s;
    header.driverName = u"drv"_s;
    // Longer than its field on purpose. A name field has 520 bytes, which is 260 UTF-16 units: 259
    // characters and a closing zero.
    header.portName = QString(400, u'p');
    header.block = "abc";
    const QByteArray bytes = PrinterSettingsFile::encode(header);
    // Three name fields of 520 bytes and a 4-byte size make 1564 bytes of header; the 3 bytes of
    // the block follow.
    QCOMPARE(bytes.size(), 1564 + 3);
    // UTF-16 little-endian at offsets 0, 520, 1040; size at 1560.
    QCOMPARE(bytes.mid(0, 8), QByteArray("\xec\x30\xfc\x30\xb6\x30\xfc\x30", 8));
    // Four characters fill the first 8 bytes, so the closing zero must be at offset 8.
    QCOMPARE(bytes.mid(8, 2), QByteArray(2, '\0'));
    // The explicit length is needed because the literal contains zero bytes, where a plain
    // conversion from a C string would stop.
    QCOMPARE(bytes.mid(520, 8), QByteArray("d\0r\0v\0\0\0", 8));
    QCOMPARE(bytes.mid(1040, 2), QByteArray("p\0", 2));
    // Offset 1558 is the last unit of the port field. It stays zero even though the name was cut,
    // so a reader always finds an end.
    QCOMPARE(bytes.mid(1040 + 518, 2), QByteArray(2, '\0'));
    QCOMPARE(bytes.mid(1560, 4), QByteArray("\x03\0\0\0", 4));
    QCOMPARE(bytes.mid(1564), QByteArray("abc"));

    PrinterSettingsFile::Header back;
    QVERIFY(PrinterSettingsFile::decode(bytes, &back));
    QCOMPARE(back.deviceName, header.deviceName);
    QCOMPARE(back.driverName, header.driverName);
    QCOMPARE(back.portName, QString(259, u'p'));
    QCOMPARE(back.block, header.block);
}

void TestSettingsFiles::printerRoundTrip()
{
    QPrinter printer(QPrinter::HighResolution);
    // PDF output keeps the test independent of the printers installed on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::B5));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(3, 4, 5, 6), QPageLayout::Millimeter);
    printer.setResolution(600);
    printer.setColorMode(QPrinter::GrayScale);
    printer.setDuplex(QPrinter::DuplexLongSide);
    printer.setPaperSource(QPrinter::Manual);
    const QString file = path(u"printer.prt"_s);
    QVERIFY(writePrinterSettings(file, printer));

    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    QVERIFY(readPrinterSettings(file, &other));
    QCOMPARE(other.pageLayout().pageSize().id(), QPageSize::B5);
    QCOMPARE(other.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(other.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(3, 4, 5, 6));
    QCOMPARE(other.resolution(), 600);
    QCOMPARE(other.colorMode(), QPrinter::GrayScale);
    // Compared with what the first printer reports and not with the constant set above, so the
    // check also holds where the output does not take the setting.
    QCOMPARE(other.duplex(), printer.duplex());
    QCOMPARE(other.paperSource(), printer.paperSource());

    // A custom size survives too, and writing what was read gives the same bytes.
    other.setPageSize(QPageSize(QSizeF(114, 230), QPageSize::Millimeter, u"送り状"_s));
    QVERIFY(writePrinterSettings(file, other));
    // A fresh printer, so the custom size can only come from the file. The other settings have by
    // now passed through two files, from printer to other to third.
    QPrinter third(QPrinter::HighResolution);
    third.setOutputFormat(QPrinter::PdfFormat);
    QVERIFY(readPrinterSettings(file, &third));
    QCOMPARE(third.pageLayout().pageSize().size(QPageSize::Millimeter), QSizeF(114, 230));
    QCOMPARE(PrinterSettingsFile::settingsBlock(printerSetupOf(third)),
             PrinterSettingsFile::settingsBlock(printerSetupOf(other)));
}

void TestSettingsFiles::printerDamagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An all-zero header is well formed in itself: empty names and a block size of 0. The rows
    // below spoil only the size.
    QByteArray header(1564, '\0');
    QTest::newRow("short header") << QByteArray(100, 'x');
    QByteArray huge = header;
    // This is the highest byte of the little-endian size, so the header claims 0x7f000000 =
    // 2130706432 bytes while none follow. The value is still positive as a signed 32-bit number,
    // so a test for negative sizes would not catch it.
    huge[1563] = '\x7f';
    QTest::newRow("size past the end") << huge;
    QByteArray longer = header;
    // The header promises 10 bytes and only 5 follow.
    longer[1560] = 10;
    QTest::newRow("block shorter than recorded") << longer + QByteArray("12345");
}

void TestSettingsFiles::printerDamagedFile()
{
    QFETCH(QByteArray, bytes);
    writeRaw(u"damaged.prt"_s, bytes);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Set to something recognisable beforehand: a damaged file must leave the printer as it was,
    // not reset it.
    printer.setPageSize(QPageSize(QPageSize::A5));
    QString error;
    QVERIFY(!readPrinterSettings(path(u"damaged.prt"_s), &printer, &error));
    QVERIFY(error.startsWith(u"プリンタ設定ファイルが壊れています。"_s));
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);
}

// Each row spoils one setting; the key says which line of the otherwise valid file it replaces.
void TestSettingsFiles::printerValuesOutOfRange_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::newRow("resolution far too high") << u"Resolution=2000000000"_s << u"Resolution"_s;
    QTest::newRow("resolution of 1") << u"Resolution=1"_s << u"Resolution"_s;
    QTest::newRow("margins of 200 mm") << u"MarginsMm=200,200,200,200"_s << u"MarginsMm"_s;
    QTest::newRow("negative margin") << u"MarginsMm=-5,0,0,0"_s << u"MarginsMm"_s;
    // The margins are left, top, right, bottom. On the 200 mm wide page, 100 on the left and 100
    // on the right leave a width of 0.
    QTest::newRow("margins leave no page") << u"MarginsMm=100,0,100,0"_s << u"MarginsMm"_s;
    QTest::newRow("page of 0.0001 mm") << u"PageSizeMm=0.0001,0.0001"_s << u"PageSizeMm"_s;
    QTest::newRow("page of 10 km") << u"PageSizeMm=10000000,297"_s << u"PageSizeMm"_s;
    QTest::newRow("page not a number") << u"PageSizeMm=nan,297"_s << u"PageSizeMm"_s;
}

void TestSettingsFiles::printerValuesOutOfRange()
{
    QFETCH(QString, line);
    QFETCH(QString, key);
    // A custom page (id out of range) so that PageSizeMm is what counts.
    QStringList lines{u"OmbaroPrinterSettings=1"_s, u"PageSizeId=-1"_s,  u"PageSizeMm=200,150"_s,
                      u"MarginsMm=1,2,3,4"_s,       u"Resolution=300"_s, u"ColorMode=GrayScale"_s};
    for (QString &existing : lines) {
        // The equals sign makes the whole key match, not just its beginning.
        if (existing.startsWith(key + u'='))
            existing = line;
    }
    PrinterSettingsFile::Header header;
    // The settings are UTF-8 lines separated by LF, stored as the block behind a header whose
    // names are empty here.
    header.block = lines.join(u'\n').toUtf8();
    writeRaw(u"range.prt"_s, PrinterSettingsFile::encode(header));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A4 and the 5 mm margins differ from the values in the file, so the checks below can tell a
    // refused setting from an applied one.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    const int resolution = printer.resolution();
    QString error;
    // False here means that something was refused, not that nothing was applied. This differs from
    // a damaged file, which changes nothing.
    QVERIFY(!readPrinterSettings(path(u"range.prt"_s), &printer, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path(u"range.prt"_s))), qPrintable(error));
    QVERIFY2(error.contains(line), qPrintable(error));
    // The refused value keeps the default; the others apply.
    QCOMPARE(printer.colorMode(), QPrinter::GrayScale);
    if (key == u"Resolution"_s)
        QCOMPARE(printer.resolution(), resolution);
    else
        QCOMPARE(printer.resolution(), 300);
    const QPageLayout layout = printer.pageLayout();
    // With the page size refused, the printer stays on A4, and the margins from the file are still
    // applied to that page.
    if (key == u"PageSizeMm"_s)
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    else
        QCOMPARE(layout.pageSize().size(QPageSize::Millimeter), QSizeF(200, 150));
    if (key == u"MarginsMm"_s)
        QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(5, 5, 5, 5));
    else
        QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(1, 2, 3, 4));
}

void TestSettingsFiles::sequenceNumber_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    // 2147483648 is one more than a signed 32-bit integer holds and must be kept. Text that is no
    // number, is below 1 or does not fit 64 bits falls back to 1.
    QTest::newRow("past 32 bits") << u"2147483648"_s << u"2147483648"_s;
    QTest::newRow("at 32 bits") << u"2147483647"_s << u"2147483647"_s;
    QTest::newRow("not a number") << u"abc"_s << u"1"_s;
    QTest::newRow("zero") << u"0"_s << u"1"_s;
    QTest::newRow("negative") << u"-5"_s << u"1"_s;
    QTest::newRow("past 64 bits") << u"99999999999999999999"_s << u"1"_s;
}

// The expected text also serves as the number counted on from: 2147483647 must lead to 2147483648.
// A failed conversion would give -1 + 1 = 0, which no row expects.
void TestSettingsFiles::sequenceNumber()
{
    QFETCH(QString, value);
    QFETCH(QString, read);
    MainOptions options;
    OptionsFile::apply({u"[SEQNUMBER]="_s + value}, &options);
    QCOMPARE(options.seqNumber, read);
    // The next slip counts on in 64 bits.
    QCOMPARE(sequenceNumberOf(options.seqNumber).value_or(-1) + 1, read.toLongLong() + 1);
}

void TestSettingsFiles::calibrationRoundTrip()
{
    PrinterCalibrations written;
    // The values are offset X, offset Y, then the two scales in thousandths, so 1000 means
    // unchanged size. The parse results are dereferenced directly because these literals are valid
    // numbers.
    written.insert(u"EPSON LP-S180 (事務所)"_s,
                   PrinterCalibration{*FixedMm::parse(u"1.5"), *FixedMm::parse(u"-0.7"), 1000, 1000});
    // Backslashes and a semicolon in a printer name must survive although the semicolon also
    // separates the fields. The numbers are the limits still accepted: 50 mm either way, 900 and
    // 1100.
    written.insert(u"\\\\server\\dot;matrix"_s,
                   PrinterCalibration{*FixedMm::parse(u"-50"), *FixedMm::parse(u"50"), 900, 1100});
    written.insert(PrinterCalibrationFile::pdfKey(),
                   PrinterCalibration{{}, *FixedMm::parse(u"0.1"), 1000, 1003});
    // No calibration at all: not worth a line.
    written.insert(u"既定"_s, PrinterCalibration{});
    const QString file = path(u"round.cal"_s);
    QString error;
    QVERIFY2(PrinterCalibrationFile::write(file, written, &error), qPrintable(error));
    PrinterCalibrations read;
    QVERIFY2(PrinterCalibrationFile::read(file, &read, &error), qPrintable(error));
    // The entry without calibration was not written, so it has to leave the expected set before
    // the comparison.
    written.remove(u"既定"_s);
    QCOMPARE(read.keys(), written.keys());
    for (const QString &key : written.keys())
        QVERIFY2(read.value(key) == written.value(key), qPrintable(key));
    // Written again, byte for byte the same.
    QCOMPARE(PrinterCalibrationFile::encode(read), PrinterCalibrationFile::encode(written));

    // A missing file: no calibration and no error.
    QVERIFY(PrinterCalibrationFile::read(path(u"missing.cal"_s), &read, &error));
    // The map still held the entries of the first read, so being empty shows that read() replaces
    // the content and does not add to it.
    QVERIFY(read.isEmpty());
    // A folder that cannot take the file: the message names it.
    QVERIFY(!PrinterCalibrationFile::write(path(u"nowhere/x.cal"_s), written, &error));
    // The folder does not exist, and write() fails instead of creating it.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path(u"nowhere/x.cal"_s))), qPrintable(error));
}

void TestSettingsFiles::calibrationKeys()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The key is the same before and after an output file name is set, so all PDF files share one
    // calibration.
    QCOMPARE(calibrationKeyOf(printer), PrinterCalibrationFile::pdfKey());
    printer.setOutputFileName(path(u"out.pdf"_s));
    QCOMPARE(calibrationKeyOf(printer), PrinterCalibrationFile::pdfKey());
    // The settings as values: a printer by its name, a PDF file or a nameless printer as PDF.
    PrinterSetup setup;
    QCOMPARE(PrinterCalibrationFile::keyFor(setup), PrinterCalibrationFile::pdfKey());
    setup.printerName = u"事務所のプリンタ"_s;
    QCOMPARE(PrinterCalibrationFile::keyFor(setup), u"事務所のプリンタ"_s);
    // The printer name is still set here, but output to a PDF file takes precedence over it.
    setup.toPdfFile = true;
    QCOMPARE(PrinterCalibrationFile::keyFor(setup), PrinterCalibrationFile::pdfKey());
}

void TestSettingsFiles::calibrationValues_data()
{
    // A line holds offset X, offset Y, scale X, scale Y and the printer name, separated by
    // semicolons. Each row must leave exactly one calibration, for the printer named.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    QTest::addColumn<QString>("problem"); // empty: the file reads clean

    QTest::newRow("typical") << QByteArray("# c\n1.5;-0.7;1000;998;A\n") << u"A"_s << u"1.5"_s << u"-0.7"_s
                             << 1000 << 998 << QString();
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // \xBF and 2 would be read as one escape.
    QTest::newRow("CR LF and BOM") << QByteArray("\xEF\xBB\xBF"
                                                 "2;3;1000;1000;B\r\n")
                                   << u"B"_s << u"2"_s << u"3"_s << 1000 << 1000 << QString();
    // A lone CR must end a line. Otherwise the whole file would be one comment line and no
    // calibration would be found.
    QTest::newRow("CR only") << QByteArray("# c\r1;2;1000;999;D\r") << u"D"_s << u"1"_s << u"2"_s << 1000
                             << 999 << QString();
    QTest::newRow("limits") << QByteArray("-50;50;900;1100;C") << u"C"_s << u"-50"_s << u"50"_s << 900 << 1100
                            << QString();
    // Extra decimals are cut towards zero, not rounded: 1.29 gives 1.2 and -0.75 gives -0.7.
    QTest::newRow("finer than 0.1 mm") << QByteArray("1.29;-0.75;1000;1000;D") << u"D"_s << u"1.2"_s
                                       << u"-0.7"_s << 1000 << 1000 << QString();
    // Only the first four semicolons separate fields; the rest belongs to the name.
    QTest::newRow("name with semicolons")
        << QByteArray("1;1;1000;1000;a;b;c") << u"a;b;c"_s << u"1"_s << u"1"_s << 1000 << 1000 << QString();
    // A refused offset becomes 0 and the rest of the line still applies, so the -2 is kept. The
    // message gives the line, the field and the text found there.
    QTest::newRow("offset beyond 50 mm") << QByteArray("50.1;-2;1000;1000;E") << u"E"_s << u"0"_s << u"-2"_s
                                         << 1000 << 1000 << u"1行目 左右「50.1」"_s;
    QTest::newRow("offset not a number") << QByteArray("\n1;x;1000;1000;F") << u"F"_s << u"1"_s << u"0"_s
                                         << 1000 << 1000 << u"2行目 上下「x」"_s;
    // A refused scale falls back to 1000. 899 and 1101 are the first whole numbers outside the
    // range.
    QTest::newRow("scale too small") << QByteArray("1;1;899;1000;G") << u"G"_s << u"1"_s << u"1"_s << 1000
                                     << 1000 << u"1行目 横倍率「899」"_s;
    QTest::newRow("scale too large") << QByteArray("1;1;1000;1101;H") << u"H"_s << u"1"_s << u"1"_s << 1000
                                     << 1000 << u"1行目 縦倍率「1101」"_s;
    QTest::newRow("scale not whole") << QByteArray("1;1;1000.5;1000;I") << u"I"_s << u"1"_s << u"1"_s << 1000
                                     << 1000 << u"1行目 横倍率「1000.5」"_s;
    QTest::newRow("huge number") << QByteArray("99999999999999999999;1;1000;1000;J") << u"J"_s << u"0"_s
                                 << u"1"_s << 1000 << 1000 << u"1行目 左右"_s;
    // Without a name the line cannot be assigned to a printer and is dropped whole, but the lines
    // after it are still read.
    QTest::newRow("no name") << QByteArray("1;1;1000;1000;\n2;2;1000;1000;K") << u"K"_s << u"2"_s << u"2"_s
                             << 1000 << 1000 << u"1行目(プリンタ名なし)"_s;
    QTest::newRow("too few fields") << QByteArray("1;1;K\n3;3;1000;1000;K") << u"K"_s << u"3"_s << u"3"_s
                                    << 1000 << 1000 << u"1行目(項目不足)"_s;
    // A repeated printer is no problem to report; the last line replaces the earlier one.
    QTest::newRow("later line wins") << QByteArray("1;1;1000;1000;L\n4;4;1000;1000;L") << u"L"_s << u"4"_s
                                     << u"4"_s << 1000 << 1000 << QString();
}

void TestSettingsFiles::calibrationValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, printer);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    QFETCH(QString, problem);
    writeRaw(u"values.cal"_s, bytes);
    PrinterCalibrations calibrations;
    QString error;
    const bool ok = PrinterCalibrationFile::read(path(u"values.cal"_s), &calibrations, &error);
    // An empty problem column means success is expected, so this one check covers the valid and
    // the faulty rows.
    QCOMPARE(ok, problem.isEmpty());
    if (!ok) {
        QVERIFY2(error.contains(QDir::toNativeSeparators(path(u"values.cal"_s))), qPrintable(error));
        QVERIFY2(error.contains(problem), qPrintable(error));
        // The message has to stay on one line.
        QVERIFY(!error.contains(u'\n'));
    }
    QCOMPARE(calibrations.size(), 1);
    QVERIFY(calibrations.contains(printer));
    const PrinterCalibration c = calibrations.value(printer);
    QCOMPARE(c.offsetX, *FixedMm::parse(x));
    QCOMPARE(c.offsetY, *FixedMm::parse(y));
    QCOMPARE(c.scaleXPermille, scaleX);
    QCOMPARE(c.scaleYPermille, scaleY);
}

void TestSettingsFiles::notRegularOrTooLarge_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    // Runs the same cases through five readers; "single" stands for the slip values file. That
    // gives 10 rows, or 20 on Unix.
    for (const QString &file : {u"conf"_s, u"xml"_s, u"prt"_s, u"cal"_s, u"single"_s}) {
        QTest::addRow("%s, too large", qPrintable(file)) << file << u"large"_s;
        QTest::addRow("%s, folder", qPrintable(file)) << file << u"folder"_s;
#ifdef Q_OS_UNIX
        // Opening a FIFO for reading normally blocks until something opens it for writing, so the
        // kind of file has to be checked before it is opened.
        QTest::addRow("%s, FIFO", qPrintable(file)) << file << u"fifo"_s;
        // The device reports a size of 0 but supplies bytes without end, so a check of the
        // reported size would not stop a reader.
        QTest::addRow("%s, link to /dev/zero", qPrintable(file)) << file << u"zero"_s;
#endif
    }
}

void TestSettingsFiles::notRegularOrTooLarge()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    // Kind and reader together make the name, such as large.conf, so no row meets the leftovers of
    // another.
    const QString name = path(kind + u'.' + file);
    if (kind == u"large"_s) {
        QFile big(name);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 3 GiB is 3221225472 bytes, more than a signed 32-bit integer holds, hence the LL before
        // the shift.
        QVERIFY(big.resize(3LL << 30)); // sparse
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(name));
    } else if (kind == u"fifo"_s) {
        QCOMPARE(QProcess::execute(u"mkfifo"_s, {name}), 0);
    } else {
        QVERIFY(QFile::link(u"/dev/zero"_s, name));
    }
    // Started after the file is set up, so only the reading counts towards the limit.
    QElapsedTimer timer;
    timer.start();
    QString error;
    // Starts as true so that a branch which failed to store its result would be caught below.
    bool ok = true;
    if (file == u"conf"_s) {
        MainOptions options;
        ok = OptionsFile::read(name, &options, &error);
        QCOMPARE(options.copies, 1);
        QCOMPARE(options.seqHeader, u"SEQ."_s);
    } else if (file == u"xml"_s) {
        WindowPlacement placement;
        // A failed read must replace this 7 with the default width.
        placement.width = 7;
        ok = WindowPlacementFile::read(name, &placement, &error);
        QCOMPARE(placement.width, WindowPlacement().width);
    } else if (file == u"prt"_s) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A5));
        ok = readPrinterSettings(name, &printer, &error);
        // Printer settings are the exception here: the printer keeps what it had, while the other
        // readers reset their target.
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);
    } else if (file == u"cal"_s) {
        // The old entry must be gone after the failure, so a calibration from an earlier file
        // cannot stay in effect.
        PrinterCalibrations calibrations{{u"old"_s, PrinterCalibration{FixedMm::fromInt(1), {}, 1000, 1000}}};
        ok = PrinterCalibrationFile::read(name, &calibrations, &error);
        QVERIFY(calibrations.isEmpty());
    } else {
        SlipValues values;
        // One filled slot shows that a failed read clears the values: afterwards all SlotCount
        // texts must be empty.
        values.setValue(3, u"old"_s);
        ok = values.readFile(name, &error);
        QCOMPARE(values.texts(), QStringList(SlipValues::SlotCount, QString()));
    }
    QVERIFY(!ok);
    // Catches a reader that works through the 3 GiB before it gives up. One that blocks on the
    // FIFO would not reach this line at all.
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY2(error.contains(QDir::toNativeSeparators(name)), qPrintable(error));
}

// Creates the application object before the tests run, which QPrinter needs. The .moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestSettingsFiles)
#include "TestSettingsFiles.moc"
