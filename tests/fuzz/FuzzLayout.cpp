// The layout reader and one render pass into a small image: the bytes are a layout file.
#include "FuzzTarget.h"

#include "layout/StyleFiles.h"
#include "layout/render/PageImage.h"
#include "layout/render/StyleRenderer.h"

#include <QImage>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A style folder with one small image, so image items named "seal.png" reach the scaling code.
QString styleFolder()
{
    static QTemporaryDir folder;
    static const bool made = [] {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image.save(folder.filePath(u"seal.png"_s));
    }();
    Q_UNUSED(made);
    return folder.path();
}

} // namespace

OMBARO_FUZZ_TARGET(layout)
{
    StyleSheet sheet;
    sheet.setLines(StyleFiles::parseLayout(OMBARO_FUZZ_BYTES));
    if (sheet.isEmpty())
        sheet.setLines({StyleFiles::resetHeader()});
    sheet.setLayoutPath(u"fuzz.sle"_s);
    LayoutControls controls;
    StyleFiles::headerRead(sheet, controls);

    // A small page at a low resolution: every drawer runs, few pixels are filled.
    const DeviceMetrics metrics = DeviceMetrics::forPaper(80, 50, 48);
    PageImageRequest request;
    request.dpi = 48;
    request.styleFolder = styleFolder();
    std::optional<LayoutError> error;
    static StyleRenderer renderer;
    const QImage image = renderPage(sheet, metrics, controls, request, &error, &renderer);
    if (error)
        (void)error->message();
    return image.isNull() ? 0 : 0;
}
