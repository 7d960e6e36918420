// The floor under the continuous run: QPainter on QPdfWriter drawing the same page N times and
// nothing else. The page is what the program draws for one slip of bench_pdf_run's book (the
// factory tegiru form, recipient 1), captured once from the render pass by a recording paint
// device, then replayed: the same texts in the same fonts at the same places, the same lines.
// The allocator is set as the program sets it.
// Usage: bench_pdf_floor N FILE [PROGRAM_FOLDER] (default: the build folder). Prints the time a
// page, the whole loop and the peak resident memory.

#include "BenchAddressBook.h"
#include "PeakMemory.h"

#include "app/AppEnvironment.h"
#include "app/EditionProfile.h"
#include "app/StartupSession.h"
#include "base/AllocatorTuning.h"
#include "layout/LayoutControls.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/FontSubstitutions.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"
#include "settings/MainOptions.h"
#include "settings/PrinterSetup.h"
#include "slip/SlipComposer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One page's painter calls, kept as calls on a QPainter that draw them again.
using Command = std::function<void(QPainter &)>;

// Records what a QPainter hands its engine: state changes as the matching setter, text items as
// drawText of their text in their font, shapes as themselves.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<Command> commands;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            commands.push_back([t = state.transform()](QPainter &p) { p.setTransform(t); });
        if (dirty & DirtyPen)
            commands.push_back([pen = state.pen()](QPainter &p) { p.setPen(pen); });
        if (dirty & DirtyBrush)
            commands.push_back([brush = state.brush()](QPainter &p) { p.setBrush(brush); });
        if (dirty & DirtyHints)
            commands.push_back([hints = state.renderHints()](QPainter &p) {
                p.setRenderHints(QPainter::RenderHints::fromInt(0xff), false);
                p.setRenderHints(hints);
            });
        if (dirty & DirtyClipEnabled && !state.isClipEnabled())
            commands.push_back([](QPainter &p) { p.setClipping(false); });
        if (dirty & DirtyClipPath)
            commands.push_back([path = state.clipPath(), op = state.clipOperation()](QPainter &p) {
                p.setClipPath(path, op);
            });
        if (dirty & DirtyClipRegion)
            commands.push_back([region = state.clipRegion(), op = state.clipOperation()](QPainter &p) {
                p.setClipRegion(region, op);
            });
    }

    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        commands.push_back([p, font = textItem.font(), text = textItem.text()](QPainter &painter) {
            painter.setFont(font);
            painter.drawText(p, text);
        });
    }
    void drawLines(const QLineF *lines, int count) override
    {
        commands.push_back([l = std::vector<QLineF>(lines, lines + count)](QPainter &p) {
            p.drawLines(l.data(), int(l.size()));
        });
    }
    void drawRects(const QRectF *rects, int count) override
    {
        commands.push_back([r = std::vector<QRectF>(rects, rects + count)](QPainter &p) {
            p.drawRects(r.data(), int(r.size()));
        });
    }
    void drawPath(const QPainterPath &path) override
    {
        commands.push_back([path](QPainter &p) { p.drawPath(path); });
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        commands.push_back([pts = QPolygonF(QList<QPointF>(points, points + count)), mode](QPainter &p) {
            if (mode == PolylineMode)
                p.drawPolyline(pts);
            else
                p.drawPolygon(pts, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        });
    }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        commands.push_back([r, image = pm.toImage(), sr](QPainter &p) { p.drawImage(r, image, sr); });
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        commands.push_back([r, image, sr](QPainter &p) { p.drawImage(r, image, sr); });
    }
};

// A page of the PDF's size and resolution that only records.
class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(const QSize &pixels, int dpi) : m_pixels(pixels), m_dpi(dpi) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingEngine &engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_pixels.width();
        case PdmHeight:
            return m_pixels.height();
        case PdmWidthMM:
            return qRound(m_pixels.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return qRound(m_pixels.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_pixels;
    int m_dpi;
    mutable RecordingEngine m_engine;
};

// The start-up the command line runs, problems ignored: the bench only needs the page.
class QuietSteps : public StartupSession::Steps
{
public:
    QuietSteps(const AppEnvironment &env, MainOptions &options, SlipComposer &composer)
        : m_env(env), m_options(options), m_composer(composer)
    {
    }
    bool carryOn(StartupSession::Step, QString &) override { return true; }
    void optionsRead() override
    {
        const bool yenMarkShown = !EditionProfile::forEdition(m_env.editionCode()).clearYenMark;
        m_composer.setControls(SlipControls::fromOptions(m_options, yenMarkShown));
    }

private:
    const AppEnvironment &m_env;
    MainOptions &m_options;
    SlipComposer &m_composer;
};

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepLargeBlocksInHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const int pages = arguments.value(1).toInt(&ok);
    if (!ok || pages < 1 || arguments.size() < 3) {
        out << "usage: bench_pdf_floor N FILE [PROGRAM_FOLDER]" << Qt::endl;
        return 1;
    }
    const QString file = arguments.at(2);
    const QString folder = arguments.value(3, QDir(QCoreApplication::applicationDirPath()).filePath(u".."_s));

    QTemporaryDir appData;
    qputenv("OMBARO_APPDATA", appData.path().toLocal8Bit());
    AppEnvironment env(u"tegiru_xe2"_s, QDir(folder).absolutePath());
    QString error;
    if (!env.prepareFolders(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    QDir().mkpath(env.databaseFolder());
    fillAddressBook(env.databaseFolder(), 1);

    // The page the program's file runs draw on, as their start-up leaves it.
    PrinterSetup printer;
    MainOptions options;
    StyleSheet sheet;
    LayoutControls layout;
    SlipComposer composer(env, sheet);
    StartupSession startup(env, {printer, options, sheet, layout, composer});
    QuietSteps steps(env, options, composer);
    if (!startup.run(steps, &error)) {
        out << error << Qt::endl;
        return 1;
    }
    composer.compose(u"1"_s, SlipComposer::Source::Recipient);

    // The page as PdfFilePageSink sets it up for the program's run.
    const int dpi = printer.resolution;
    const QPageLayout pageLayout = printer.pageLayout;
    const QSize pixels = pageLayout.paintRectPixels(dpi).size();
    RecordingDevice device(pixels, dpi);
    {
        const DeviceMetrics metrics = printerRead(pageLayout, dpi, dpi, 96, 96);
        RenderOptions render =
            RenderOptions::forPrinter(metrics, previewSize(metrics, 110), layout, env.styleFolder());
        render.dpiX = dpi;
        render.dpiY = dpi;
        StyleRenderer renderer;
        QPainter recorder(&device);
        if (const auto failure = renderer.styleDraw(recorder, sheet, render)) {
            out << failure->message() << Qt::endl;
            return 1;
        }
    }
    const std::vector<Command> &commands = device.engine().commands;

    QFile pdf(file);
    if (!pdf.open(QIODevice::WriteOnly)) {
        out << "cannot write " << file << Qt::endl;
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(u"ombaro"_s);
        writer.setResolution(dpi);
        writer.setPageLayout(pageLayout);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.save();
            for (const Command &command : commands)
                command(painter);
            painter.restore();
        }
    }
    pdf.close();
    const qint64 elapsed = timer.elapsed();
    out << "pages " << pages << "  painter calls a page " << commands.size() << "  loop "
        << QString::number(elapsed / 1000.0, 'f', 2) << " s  "
        << QString::number(double(elapsed) / pages, 'f', 3) << " ms/page  peak "
        << QString::number(peakMiB(), 'f', 1) << " MiB" << Qt::endl;
    return 0;
}
