/*
 * Checks that the preview widget draws a style sheet into a cached image once per redraw and
 * paints from that image afterwards. The first test counts renders and compares pixels in both the
 * cache and a grab of the widget. The second feeds it a sheet that cannot be drawn and counts the
 * error signals. In both, the widget has to be marked ready before redraw does any work.
 */
#include "ui/PreviewWidget.h"

#include "layout/StyleSheet.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPreviewWidget : public QObject
{
    Q_OBJECT

private slots:
    void rendersOncePerChange();
    void reportsAnErrorOncePerChange();
};

void TestPreviewWidget::rendersOncePerChange()
{
    StyleSheet sheet;
    sheet.setLines({u"header;Ver1.1;0;0;0;0;401;100;"_s, u"0;0;0;0;line;10;1;10;20;0;実線;0;0;"_s});
    PreviewWidget preview;
    preview.setStyleSheetSource(&sheet);
    preview.setGeometryFor(DeviceMetrics::forPaper(180, 114), 110);
    QCOMPARE(preview.geometry().previewDpiX, 105);
    preview.redraw();
    QCOMPARE(preview.renderCount(), 0); // not ready: nothing drawn
    preview.setPreviewReady(true);
    preview.show();
    preview.redraw();
    QCOMPARE(preview.renderCount(), 1);
    // Repainting, a resize to the same size, and hiding and showing again must all be served from
    // the cache, so the count stays at 1.
    preview.repaint();
    preview.resize(preview.size());
    preview.hide();
    preview.show();
    preview.repaint();
    QCOMPARE(preview.renderCount(), 1);
    // 10 mm at 105 dpi is pixel 41 of the printable area.
    QCOMPARE(QColor(preview.pageImage().pixel(41, 10)), QColor(Qt::black));
    QCOMPARE(QColor(preview.pageImage().pixel(42, 10)), QColor(Qt::white));
    // The paint shows the cache at the printable area's place on the paper.
    const QImage shown = preview.grab().toImage();
    // With the variable set, the grabbed image is also saved to the path it holds, for looking at
    // by eye.
    if (!qEnvironmentVariableIsEmpty("OMBARO_PREVIEW_SHOT"))
        shown.save(qEnvironmentVariable("OMBARO_PREVIEW_SHOT"));
    // Moves from page image coordinates to widget coordinates, so pixel (41, 10) of the cache is
    // looked up at origin + (41, 10).
    const QPoint origin = QPoint(2, 2) + preview.geometry().pageRect.topLeft();
    QCOMPARE(QColor(shown.pixel(origin + QPoint(41, 10))), QColor(Qt::black));
    QCOMPARE(QColor(shown.pixel(origin + QPoint(43, 10))), QColor(Qt::white));
    // Not ready: the empty paper only.
    preview.setPreviewReady(false);
    const QImage empty = preview.grab().toImage();
    QCOMPARE(QColor(empty.pixel(origin + QPoint(41, 10))), QColor(Qt::white));
}

void TestPreviewWidget::reportsAnErrorOncePerChange()
{
    StyleSheet sheet;
    // The same line as in the test above, but with "x" where the number 10 stood, which makes
    // rendering fail.
    sheet.setLines({u"header;Ver1.1;0;0;0;0;401;100;"_s, u"0;0;0;0;line;10;1;x;20;0;実線;0;0;"_s});
    sheet.setLayoutPath(u"/tmp/miroha.sle"_s);
    PreviewWidget preview;
    preview.setStyleSheetSource(&sheet);
    preview.setPreviewReady(true);
    QSignalSpy spy(&preview, &PreviewWidget::renderFailed);
    preview.redraw();
    // A new geometry followed by another redraw meets the same error again, yet it must not be
    // signalled twice.
    preview.setGeometryFor(preview.metrics(), 150);
    preview.redraw();
    QCOMPARE(spy.count(), 1);
    QVERIFY(spy.at(0).at(0).value<LayoutError>().message().contains(u"miroha.sle"_s));
    // Once the reported error is forgotten, the unchanged sheet is reported again, which makes the
    // second signal.
    preview.forgetReportedError();
    preview.redraw();
    QCOMPARE(spy.count(), 2);
}

QTEST_MAIN(TestPreviewWidget)
#include "TestPreviewWidget.moc"
