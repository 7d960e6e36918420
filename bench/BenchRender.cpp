// Render pass timings over the factory forms, filled with sample values as composition would
// fill them; optionally writes every form as PNG for a look.
#include "layout/FormPaper.h"
#include "layout/StyleFiles.h"
#include "layout/render/PageImage.h"
#include "layout/render/StyleRenderer.h"

#include "base/CodePage932File.h"
#include "layout/render/FontSubstitutions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Ties a form file to the edition that decides its sample values and to its paper size. The
// millimetres serve the PNG and timing paths; the PDF path takes its paper from applyFormPaper by
// file name.
struct Form
{
    QString file;
    int edition;
    qint64 widthMm;
    qint64 heightMm;
};

// The order is also the page order of the PDF, and the first entry sets the paper the printer
// starts with.
const QList<Form> Forms{{u"払込取扱票.sle"_s, 10, 180, 114}, {u"miroha.sle"_s, 20, 242, 115},
                        {u"dokari.sle"_s, 30, 242, 115},     {u"tegiru.sle"_s, 40, 242, 115},
                        {u"d_tegiru.sle"_s, 40, 242, 115},   {u"tegiru2.sle"_s, 40, 115, 198},
                        {u"d_tegiru2.sle"_s, 40, 115, 198},  {u"wanoke.sle"_s, 50, 242, 115}};

// Starts from values common to all the forms, changes them for editions 10 and 30, and then fills
// numbers above 100 from their counterparts, such as 103 from 3. The copies come after the
// changes, so they carry the edition's own texts: for edition 10, 116 gets the shorter name put in
// 16.
void fillSample(StyleSheet &sheet, int edition)
{
    QHash<int, QString> v{{1, u"100"_s},
                          {2, u"0005"_s},
                          {3, u"東京都千代田区丸の内"_s},
                          {4, u"一丁目２番３号"_s},
                          {5, u"丸の内ビルディング１２階"_s},
                          {6, u"山田　太郎"_s},
                          {8, u"03"_s},
                          {9, u"1234"_s},
                          {10, u"5678"_s},
                          {11, u"530"_s},
                          {12, u"0001"_s},
                          {13, u"大阪府大阪市北区梅田三丁目"_s},
                          {14, u"梅田センタービル５階"_s},
                          {16, u"株式会社オンバロ商店"_s},
                          {18, u"06"_s},
                          {19, u"6345"_s},
                          {20, u"6789"_s},
                          {22, u"12"_s},
                          {23, u"24"_s},
                          {31, u"新潟県産コシヒカリ　５ｋｇ"_s},
                          {32, u"りんごジュース　１２本入り"_s},
                          {33, u"こわれもの・天地無用"_s},
                          {34, u"SEQ.12"_s},
                          {35, u"冷蔵でお願いします"_s},
                          {41, u"12800"_s},
                          {51, u"00120"_s},
                          {52, u"3"_s},
                          {53, u"123456"_s},
                          {63, u"〇"_s},
                          {70, u"2"_s},
                          {71, u"30000"_s},
                          {121, u"2026"_s},
                          {122, u"12"_s},
                          {123, u"15"_s}};
    if (edition == 10) {
        v[16] = u"オンバロ商店"_s;
        v[31] = u"１２月分のご購読料金です。"_s;
        v[32] = u"いつもありがとうございます。"_s;
        v[33] = u"会員番号　Ａ－１２３４５"_s;
        v[34] = u"SEQ.12"_s;
        v[35] = u"お問合せ　06-6345-6789"_s;
        v[41] = u"\\3500"_s;
    }
    // This edition takes the whole telephone number in 8. Numbers 9 and 10 stay in the table as
    // empty texts, so the sheet is still given a value for them.
    if (edition == 30) {
        v[8] = u"0312345678"_s;
        v[9] = v[10] = QString();
    }
    for (int n : {1, 2, 3, 4, 5, 6})
        v[100 + n] = v[n];
    for (int n : {8, 9, 10})
        v[100 + n] = edition == 30 ? QString() : v[n];
    // The second telephone number stays in three parts here, unlike the first: 8 holds 0312345678,
    // while 108, 109 and 110 hold 03, 1234 and 5678.
    if (edition == 30) {
        v[108] = u"03"_s;
        v[109] = u"1234"_s;
        v[110] = u"5678"_s;
    }
    v[116] = v[16];
    v[141] = v[41];
    for (int n : {51, 52, 53})
        v[100 + n] = v[n];
    // The hash gives its entries in no fixed order, but each number occurs once, so no text
    // replaces another.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        sheet.setItemText(it.key(), it.value());
}

// Needs at least one value. The timing loop passes 40, so the result is the 21st in ascending
// order, the higher of the two middle ones.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

// Loads and fills all the forms first, then does one of three jobs: a PDF, PNG files or the
// timings. The PDF wins when both options are given, and an option without a path after it is
// passed over.
int main(int argc, char **argv)
{
    // Has to be set before the QGuiApplication exists, since Qt chooses its platform there; a
    // value from the caller stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qsizetype pngAt = args.indexOf(u"--png"_s);
    const QString styleDir = QDir(QStringLiteral(OMBARO_PROGRAM_DIR)).filePath(u"style"_s);

    QList<std::pair<Form, StyleSheet>> sheets;
    for (const Form &form : Forms) {
        QStringList lines;
        const QString path = QDir(styleDir).filePath(form.file);
        // One unreadable form ends the whole bench, so the later paths can count on every form
        // being loaded.
        if (!CodePage932File::readLines(path, &lines)) {
            out << "cannot read " << path << Qt::endl;
            return 1;
        }
        StyleSheet sheet;
        sheet.setLines(lines);
        sheet.setLayoutPath(path);
        fillSample(sheet, form.edition);
        sheets.append({form, sheet});
    }

    const qsizetype pdfAt = args.indexOf(u"--pdf"_s);
    if (pdfAt >= 0 && pdfAt + 1 < args.size()) {
        // Every form through the printer's path: its paper, 600 dpi, preview-only items left out.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(args.at(pdfAt + 1));
        printer.setResolution(600);
        // The first page's paper must be known before the painter begins, because begin opens that
        // page.
        applyFormPaper(printer, sheets.first().first.file);
        QPainter painter;
        StyleRenderer renderer;
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            const auto &[form, sheet] = sheets.at(i);
            // Paper set while printing applies from the next page, so it is set before newPage is
            // called.
            applyFormPaper(printer, form.file);
            // The first form opens the painter on page one, and each later form only adds a page
            // to the same document.
            if (i == 0 ? !painter.begin(&printer) : !printer.newPage()) {
                out << "cannot print" << Qt::endl;
                return 1;
            }
            // Read again for every page, since the forms differ in paper size.
            const DeviceMetrics metrics = printerRead(printer, 96, 96);
            const RenderOptions options =
                RenderOptions::forPrinter(metrics, previewSize(metrics, 110), LayoutControls{}, styleDir);
            // A form that fails to draw is reported and the run goes on, so the pages after it are
            // still printed.
            if (const auto error = renderer.styleDraw(painter, sheet, options))
                out << error->message() << Qt::endl;
        }
        // Ending the painter completes the PDF, so this comes before the message that it is
        // written.
        painter.end();
        out << "written to " << args.at(pdfAt + 1) << Qt::endl;
        return 0;
    }

    if (pngAt >= 0 && pngAt + 1 < args.size()) {
        const QDir dir(args.at(pngAt + 1));
        QDir().mkpath(dir.path());
        // Each form gives four images, two resolutions with and without the printer canvas, which
        // makes 32 files for the eight forms.
        for (const auto &[form, sheet] : sheets) {
            for (int dpi : {96, 300}) {
                for (bool printer : {false, true}) {
                    PageImageRequest request;
                    request.dpi = dpi;
                    request.printerCanvas = printer;
                    request.styleFolder = styleDir;
                    std::optional<LayoutError> error;
                    const QImage image =
                        renderPage(sheet, DeviceMetrics::forPaper(form.widthMm, form.heightMm),
                                   LayoutControls{}, request, &error);
                    // An error is only reported; whatever image came back is still saved under its
                    // name.
                    if (error)
                        out << error->message() << Qt::endl;
                    // Names come out as miroha_96.png for the plain image and miroha_300_print.png
                    // for the printer canvas.
                    const QString name = u"%1_%2%3.png"_s.arg(QFileInfo(form.file).completeBaseName())
                                             .arg(dpi)
                                             .arg(printer ? u"_print"_s : QString());
                    image.save(dir.filePath(name));
                }
            }
        }
        out << "written to " << dir.path() << Qt::endl;
        return 0;
    }

    // The largest form: the most records.
    const auto largest = std::max_element(sheets.cbegin(), sheets.cend(), [](const auto &a, const auto &b) {
        // Compares the number of records, not the paper size. On a tie the form listed first is
        // taken.
        return a.second.size() < b.second.size();
    });
    // Both names refer into sheets, so that list must not change while the timings run.
    const Form &form = largest->first;
    const StyleSheet &sheet = largest->second;
    const DeviceMetrics metrics = DeviceMetrics::forPaper(form.widthMm, form.heightMm, 600);
    const PreviewGeometry geometry = previewSize(metrics, 110);
    StyleRenderer renderer;
    // The first run of each case is dropped, which leaves 40 for the median.
    const int runs = 41;
    out << "form " << form.file << ", " << sheet.size() << " records" << Qt::endl;
    // Pairs the render options with the pixel size of the image they draw on; the two must fit the
    // same resolution.
    struct Case
    {
        QString name;
        RenderOptions options;
        QSize size;
    };
    // The 600 dpi sizes turn millimetres into pixels and drop the part pixel: a width of 242 mm is
    // about 242 * 600 / 25.4, so some 5716 pixels.
    const QList<Case> cases{{u"preview 110 % (105 dpi)"_s,
                             RenderOptions::forPreview(metrics, geometry, LayoutControls{}, false, styleDir),
                             geometry.pageRect.size()},
                            {u"printer 600 dpi"_s,
                             RenderOptions::forPrinter(metrics, geometry, LayoutControls{}, styleDir),
                             QSize(int(Trunc(FixedMm::fromInt(metrics.pageWidthMm) * pixelsPerMm(600))),
                                   int(Trunc(FixedMm::fromInt(metrics.pageHeightMm) * pixelsPerMm(600))))},
                            {u"preview items at 600 dpi"_s,
                             [&] {
                                 // Uses the same resolution and image size as the printer case, so
                                 // the two timings differ by their options and not by the pixel
                                 // count.
                                 RenderOptions o = RenderOptions::forImage(600, {}, false, styleDir);
                                 return o;
                             }(),
                             QSize(int(Trunc(FixedMm::fromInt(metrics.pageWidthMm) * pixelsPerMm(600))),
                                   int(Trunc(FixedMm::fromInt(metrics.pageHeightMm) * pixelsPerMm(600))))}};
    for (const Case &c : cases) {
        // Made once for each case, so allocating the page is not part of the timings.
        QImage image(c.size, QImage::Format_RGB32);
        QList<double> pass;
        QList<double> withClear;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            image.fill(Qt::white);
            // Splits the run in two: if clearing ends at 2 ms and drawing at 12 ms, the pass
            // counts as 10 ms and the time with clearing as 12 ms.
            const qint64 cleared = timer.nsecsElapsed();
            QPainter painter(&image);
            renderer.styleDraw(painter, sheet, c.options);
            // Ends the painter before the clock is read, so that work it still has to finish is
            // counted.
            painter.end();
            const qint64 total = timer.nsecsElapsed();
            if (i == 0)
                continue; // the first pass loads fonts
            pass.append((total - cleared) / 1e6);
            withClear.append(total / 1e6);
        }
        // The two medians are taken separately and may come from different runs, so their
        // difference is only roughly the time for clearing.
        out << c.name << ": " << c.size.width() << "x" << c.size.height() << " px, median pass "
            << QString::number(median(pass), 'f', 2) << " ms (with clearing the page "
            << QString::number(median(withClear), 'f', 2) << " ms)" << Qt::endl;
    }
    return 0;
}
