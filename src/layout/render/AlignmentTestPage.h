#pragma once

#include "base/FixedMm.h"

#include <QString>

#include <functional>

class QPageLayout;
class QPainter;
class StyleSheet;
struct RenderOptions;

// The page that finds a printer's calibration: the form's printed items on plain paper, a
// millimetre ruler along the top and the left edge (a tick every millimetre, longer every 5,
// numbered every 10) and crosshairs 20 mm in from each corner, labelled with their position.
// Held against a pre-printed form, it shows how far the printer puts things off; the ruler
// measures it. Drawn with the printer's calibration like every printed page, so a calibrated
// printer lands the marks where they belong.
class AlignmentTestPage
{
public:
    // The paper in millimetres (0.1 mm) and where its printable area starts on it: positions of
    // the render pass count from that corner.
    struct Paper
    {
        FixedMm width;
        FixedMm height;
        FixedMm printableLeft;
        FixedMm printableTop;

        static Paper of(const QPageLayout &layout);
    };

    // Where the marks sit, in millimetres from the paper's top-left corner.
    static constexpr int kRulerEdgeMm = 6;    // the ruler's base line
    static constexpr int kFirstNumberMm = 20; // the first numbered tick (the corner is crowded)
    static constexpr int kCrosshairInsetMm = 20;

    // The sheet with a sample text in every empty item that has a data number (a value the
    // slip left empty), so every place the form prints shows. sampleFor gives the text for a
    // data number; an empty answer keeps the item empty.
    static StyleSheet withSamples(const StyleSheet &sheet, const std::function<QString(int)> &sampleFor);

    // Draws the ruler, the crosshairs and a title line (what printer, which calibration) on a
    // printer page of these options (calibration included).
    static void drawMarks(QPainter &canvas, const RenderOptions &options, const Paper &paper,
                          const QString &title);

    // The line under the ruler naming the page, the printer and its calibration.
    static QString title(const QString &printerName, const RenderOptions &options);
};
