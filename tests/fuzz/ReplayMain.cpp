// Runs every kept input of tests/fuzz/corpus/<target>/ (seeds and inputs that once crashed a
// target) through its fuzz target, in the ordinary build: a crash, a sanitizer report or a
// hang here is a regression.
#include "FuzzTarget.h"

#include "layout/render/FontSubstitutions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMap>

#include <cstdio>

namespace {

QMap<QString, FuzzFunction> &targets()
{
    static QMap<QString, FuzzFunction> all;
    return all;
}

} // namespace

FuzzRegistration::FuzzRegistration(const char *name, FuzzFunction function)
{
    targets().insert(QString::fromLatin1(name), function);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    installFontSubstitutions();
    const QDir corpus(QStringLiteral(OMBARO_FUZZ_CORPUS));
    int failures = 0;
    for (auto it = targets().cbegin(); it != targets().cend(); ++it) {
        const QString folder = corpus.filePath(it.key());
        if (!QDir(folder).exists()) {
            std::fprintf(stderr, "%s: no corpus folder %s\n", qPrintable(it.key()), qPrintable(folder));
            ++failures;
            continue;
        }
        int inputs = 0;
        QDirIterator files(folder, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                ++failures;
                continue;
            }
            const QByteArray bytes = file.readAll();
            it.value()(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++inputs;
        }
        std::printf("%s: %d inputs\n", qPrintable(it.key()), inputs);
    }
    return failures == 0 ? 0 : 1;
}
