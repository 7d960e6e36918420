#pragma once

#include "base/FixedMm.h"

#include <QRect>
#include <QSize>

class QPageLayout;
class QPagedPaintDevice;

// The printer's and the screen's geometry, read by printerRead. Lengths are whole millimetres.
struct DeviceMetrics
{
    int printerDpiX = 600;
    int printerDpiY = 600;
    qint64 physOffsetXMm = 0; // unprintable margin, left and top
    qint64 physOffsetYMm = 0;
    qint64 physWidthMm = 210; // paper
    qint64 physHeightMm = 297;
    qint64 pageWidthMm = 210; // printable area
    qint64 pageHeightMm = 297;
    int screenDpiX = 96;
    int screenDpiY = 96;

    // A page of the given paper size in millimetres, printable to the edges, at a resolution:
    // for images and tests that have no printer.
    static DeviceMetrics forPaper(qint64 widthMm, qint64 heightMm, int dpi = 600);
};

// Reads the metrics of a paged device (a printer or a PDF file: its page layout at its
// resolution) and the screen's resolution.
DeviceMetrics printerRead(const QPagedPaintDevice &device, int screenDpiX, int screenDpiY);
// The same for a page that is not on a device yet: the page layout at a resolution.
DeviceMetrics printerRead(const QPageLayout &page, int dpiX, int dpiY, int screenDpiX, int screenDpiY);

// The preview's geometry at a zoom, in screen pixels.
struct PreviewGeometry
{
    int zoomPercent = 100;
    FixedMm zoom;         // zoomPercent / 100
    int previewDpiX = 96; // Trunc(screen dpi x zoom): the resolution the preview is drawn at
    int previewDpiY = 96;
    QSize paperSize;     // the sheet of paper
    QRect pageRect;      // the printable area inside the paper; its (0, 0) is the printer's
    QSize emptyPageSize; // the white page drawn before the layout
};

PreviewGeometry previewSize(const DeviceMetrics &metrics, int zoomPercent);

// Pixels per millimetre at a resolution: Round4(dpi / 25.4).
FixedMm pixelsPerMm(int dpi);
