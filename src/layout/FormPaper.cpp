#include "layout/FormPaper.h"

#include <QFileInfo>
#include <QPrinter>

using namespace Qt::StringLiterals;

std::optional<FormPaper> factoryFormPaper(const QString &layoutFileName)
{
    const QString name = QFileInfo(layoutFileName).fileName();
    // Sizes are given upright; the orientation turns them. ExactMatch keeps Qt from snapping a
    // form to the nearest standard size (the waybill would become an envelope).
    if (name == u"払込取扱票.sle") {
        return FormPaper{
            QPageSize(QSizeF(114, 180), QPageSize::Millimeter, u"払込取扱票"_s, QPageSize::ExactMatch),
            QPageLayout::Landscape};
    }
    if (name == u"miroha.sle" || name == u"dokari.sle" || name == u"tegiru.sle" || name == u"d_tegiru.sle" ||
        name == u"wanoke.sle") {
        return FormPaper{QPageSize(QSizeF(114.3, 241.3), QPageSize::Millimeter, u"送り状 9.5x4.5in"_s,
                                   QPageSize::ExactMatch),
                         QPageLayout::Landscape};
    }
    if (name == u"tegiru2.sle" || name == u"d_tegiru2.sle") {
        return FormPaper{
            QPageSize(QSizeF(115, 198), QPageSize::Millimeter, u"送り状 115x198mm"_s, QPageSize::ExactMatch),
            QPageLayout::Portrait};
    }
    return std::nullopt;
}

QList<FormPaper> factoryFormPapers()
{
    QList<FormPaper> papers;
    for (const QString &name : {u"払込取扱票.sle"_s, u"miroha.sle"_s, u"tegiru2.sle"_s})
        papers.append(*factoryFormPaper(name));
    return papers;
}

bool applyFormPaper(QPrinter &printer, const QString &layoutFileName)
{
    const std::optional<FormPaper> paper = factoryFormPaper(layoutFileName);
    if (!paper)
        return false;
    printer.setPageLayout(
        QPageLayout(paper->pageSize, paper->orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    return true;
}

void preparePrinterForLayout(QPrinter &printer, const QString &layoutFileName, int landscapeFlag)
{
    if (!applyFormPaper(printer, layoutFileName))
        printer.setPageOrientation(landscapeFlag == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}
