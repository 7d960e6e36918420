// libFuzzer calls this once before the first input: the targets draw text and images, which
// needs a QGuiApplication (headless).
#include "layout/render/FontSubstitutions.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    installFontSubstitutions();
    return 0;
}
