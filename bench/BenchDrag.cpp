// bench_drag [program name] [zoom]: dragging an item on the adjustment page. Opens the window
// (default tegiru_xe2, the largest waybill, at 150 %), fills the slip with a recipient, selects
// the name item by a click on the preview and drags it in one-pixel steps. One step is a mouse
// move until the preview has repainted with the item at its new place (record rewritten, page
// rendered, the whole preview repainted). Reports median, 95th percentile and worst step, in
// wall-clock time and in the thread's CPU time (steady on a busy machine). Target: < 8 ms.
#include "app/AppEnvironment.h"
#include "base/TextSplit.h"
#include "layout/render/FontSubstitutions.h"
#include "store/SqliteDatabase.h"
#include "ui/LayoutAdjustPanel.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWidget.h"
#include "ui/common/Application.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>

#include <time.h>

using namespace Qt::StringLiterals;

namespace {

double percentile(QList<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, qsizetype(values.size() * share)));
}

// CPU time of this thread: what a step costs, whatever else runs on the machine.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void moveMouse(QWidget *widget, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("OMBARO_APPDATA", dir.filePath(u"appdata"_s).toUtf8());
    Application app(argc, argv);
    installFontSubstitutions();
    QTextStream out(stdout);
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"tegiru_xe2"_s;
    const int zoom = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 150;

    MainWindow window(AppEnvironment(program, QStringLiteral(OMBARO_PROGRAM_DIR)));
    QString error;
    if (!window.prepare(&error) || !window.start(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        out << "window not exposed" << Qt::endl;
    {
        SqliteDatabase db(window.environment().store().addressPath());
        db.exec(u"INSERT INTO address(namae1, namae2, zipcode, area, city, location, building, tel) "
                u"VALUES('山田', '太郎', '1000005', '東京都', '千代田区', '丸の内1-2-3', "
                u"'丸の内ビルディング12階', '03-1234-5678')"_s);
    }
    auto *pages = window.findChild<QTabWidget *>(u"PageControl1"_s);
    pages->setCurrentIndex(2); // the list selects the recipient
    pages->setCurrentIndex(1);
    window.setZoom(zoom);
    QCoreApplication::processEvents();

    PreviewWidget *preview = window.form().previewWidget;
    const qsizetype nameLine = window.layoutSheet().findItem(6);
    const std::optional<ItemBox> box = preview->itemBoxes().forLine(nameLine);
    if (nameLine < 0 || !box) {
        out << "the layout shows no name item" << Qt::endl;
        return 1;
    }
    const QPoint from = preview->pageOrigin() + preview->mapping().toPixels(*box).center();
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, from);
    if (window.form().adjustPanel->selectedLine() != nameLine) {
        out << "the click did not select the name item" << Qt::endl;
        return 1;
    }
    const QString startX = SplitField(window.layoutSheet().line(nameLine), 6);
    moveMouse(preview, from + QPoint(QApplication::startDragDistance() + 1, 0));
    QList<double> steps;
    QList<double> cpu;
    const int count = 200;
    int renders = preview->renderCount();
    for (int i = 1; i <= count; ++i) {
        const QPoint at = from + QPoint(QApplication::startDragDistance() + 1 + i, i / 3);
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        moveMouse(preview, at);
        preview->repaint();
        steps.append(timer.nsecsElapsed() / 1e6);
        cpu.append(threadCpuMs() - cpuStart);
        // The frame has followed the item to where the mouse is.
        if (!preview->selectionFrame().adjusted(-2, -2, 2, 2).contains(at)) {
            out << "step " << i << ": the item is not under the mouse" << Qt::endl;
            return 1;
        }
    }
    renders = preview->renderCount() - renders;
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, from);
    const QString endX = SplitField(window.layoutSheet().line(nameLine), 6);
    out << program << " at " << zoom << " %, layout " << window.layoutSheet().size() << " lines, name item x "
        << startX << " -> " << endX << " mm" << Qt::endl;
    out << "drag step (mouse move to repainted preview), " << count << " steps, " << renders
        << " renders: median " << percentile(steps, 0.5) << " ms, 95 % " << percentile(steps, 0.95)
        << " ms, worst " << percentile(steps, 1.0) << " ms" << Qt::endl;
    out << "  CPU time of a step: median " << percentile(cpu, 0.5) << " ms, 95 % " << percentile(cpu, 0.95)
        << " ms, worst " << percentile(cpu, 1.0) << " ms" << Qt::endl;
    return 0;
}
