#pragma once

#include "layout/LayoutControls.h"
#include "layout/LayoutError.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"

#include <QImage>

#include <optional>

class StyleRenderer;

// The printable area of a page drawn by the render pass into an image at any resolution: the
// preview's pass (preview-only items drawn) unless printerCanvas is set, then exactly what the
// printer would get. For `--png`, tests and anyone who wants to look at a form without the
// window.
struct PageImageRequest
{
    int dpi = 96;
    bool printerCanvas = false;
    bool offsetInPreview = false; // "全体位置も反映させる"
    QString styleFolder;          // where image items fall back to
};

QImage renderPage(const StyleSheet &sheet, const DeviceMetrics &metrics, const LayoutControls &controls,
                  const PageImageRequest &request, std::optional<LayoutError> *error = nullptr,
                  StyleRenderer *renderer = nullptr);
