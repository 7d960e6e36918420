// Draws the program folder's edition images: icons, logos and banner bitmaps. The results are
// committed in install/images; run "make_images install/images" after changing the drawing.
// "make_images install/images packaging/icons" also draws the desktop menu's icon theme: every
// edition's icon, edition 60's and the CSV import tool's, at the theme's sizes
// (packaging/icons/hicolor/SIZExSIZE/apps/ombaro-NAME.png).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

struct Edition
{
    QString name;  // file base name
    QString mark;  // the letter on the icon
    QString title; // the logo's words
    QString kind;  // the logo's small line
    QColor colour;
};

const Edition Editions[] = {
    {u"senbaru"_s, u"払"_s, u"せんばる"_s, u"払込取扱票印刷 XE2"_s, QColor(0, 90, 160)},
    {u"miroha"_s, u"ミ"_s, u"みろは"_s, u"送り状印刷 XE2"_s, QColor(0, 128, 64)},
    {u"dokari"_s, u"ド"_s, u"どかり"_s, u"送り状印刷 XE2"_s, QColor(200, 80, 0)},
    {u"tegiru"_s, u"テ"_s, u"てぎる"_s, u"送り状印刷 XE2"_s, QColor(0, 70, 170)},
    {u"wanoke"_s, u"ワ"_s, u"わのけ"_s, u"送り状印刷 XE2"_s, QColor(120, 40, 140)},
};

// Only in the menu: edition 60 and the CSV import tool have an icon but no logo.
const Edition MenuOnly[] = {
    {u"izumaro"_s, u"い"_s, u"いずまろ"_s, QString(), QColor(90, 100, 110)},
    {u"kanpuro"_s, u"取"_s, u"かんぷろ"_s, QString(), QColor(0, 120, 120)},
};

QFont gothic(int pixels, bool bold = true)
{
    QFont font(u"IPAGothic"_s);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage icon(const Edition &e, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, e.colour.lighter(140));
    fill.setColorAt(1, e.colour.darker(120));
    const QRectF box(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    p.setPen(QPen(e.colour.darker(160), qMax(1.0, size / 32.0)));
    p.setBrush(fill);
    p.drawRoundedRect(box, size * 0.18, size * 0.18);
    // a slip: white sheet with two rules, the edition's letter on it
    const QRectF sheet(size * 0.2, size * 0.16, size * 0.6, size * 0.68);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(sheet);
    p.setPen(QPen(e.colour, qMax(1.0, size / 40.0)));
    p.drawLine(QPointF(sheet.left() + size * 0.06, sheet.bottom() - size * 0.12),
               QPointF(sheet.right() - size * 0.06, sheet.bottom() - size * 0.12));
    p.setFont(gothic(int(size * 0.42)));
    p.setPen(e.colour.darker(130));
    p.drawText(sheet.adjusted(0, 0, 0, -size * 0.12), Qt::AlignCenter, e.mark);
    return image;
}

QImage logo(const Edition &e)
{
    QImage image(220, 56, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRect(4, 4, 48, 48), icon(e, 48));
    QPainterPath title;
    title.addText(60, 34, gothic(28), e.title);
    QLinearGradient fill(0, 8, 0, 36);
    fill.setColorAt(0, e.colour.lighter(130));
    fill.setColorAt(1, e.colour.darker(130));
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.drawPath(title);
    p.fillPath(title, fill);
    p.setFont(gothic(11, false));
    p.setPen(e.colour.darker(150));
    p.drawText(QPointF(62, 50), e.kind);
    return image;
}

QImage banner(const QColor &colour)
{
    QImage image(1024, 32, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 1024, 0);
    fill.setColorAt(0, colour.darker(110));
    fill.setColorAt(0.6, colour.lighter(150));
    fill.setColorAt(1, colour.lighter(190));
    p.fillRect(image.rect(), fill);
    QLinearGradient shine(0, 0, 0, 32);
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    shine.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(image.rect(), shine);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(app.arguments().value(1, u"."_s));
    QDir().mkpath(out.path());
    QTextStream err(stderr);
    bool ok = true;
    for (const Edition &e : Editions) {
        ok &= icon(e, 64).save(out.filePath(e.name + u".ico"_s), "ICO");
        ok &= logo(e).save(out.filePath(e.name + u".png"_s), "PNG");
    }
    // bar1 is the preview header's and edition 40's; the others follow the editions' colours.
    const QColor bars[] = {QColor(0, 70, 170), QColor(0, 90, 160), QColor(0, 128, 64), QColor(200, 80, 0),
                           QColor(120, 40, 140)};
    for (int i = 0; i < 5; ++i)
        ok &= banner(bars[i]).save(out.filePath(u"bar%1.bmp"_s.arg(i + 1)), "BMP");
    if (app.arguments().size() > 2) {
        const QDir theme(app.arguments().at(2));
        auto drawSizes = [&](const Edition &e) {
            for (int size : {16, 32, 48, 64, 128}) {
                const QString folder = u"hicolor/%1x%1/apps"_s.arg(size);
                ok &= theme.mkpath(folder);
                ok &=
                    icon(e, size).save(theme.filePath(folder + u"/ombaro-"_s + e.name + u".png"_s), "PNG", 9);
            }
        };
        for (const Edition &e : Editions)
            drawSizes(e);
        for (const Edition &e : MenuOnly)
            drawSizes(e);
    }
    if (!ok)
        err << "some images could not be written" << Qt::endl;
    return ok ? 0 : 1;
}
