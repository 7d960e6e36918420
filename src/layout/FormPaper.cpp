/*
 * Maps factory layout file names to paper sizes and applies or checks them on printers and page
 * layouts. factoryFormPaper is the single source of the sizes: the apply functions, the
 * comparisons and the list of papers go through it. The prepare functions try the form's paper
 * first and fall back to the layout's landscape flag. Sizes are compared in tenths of a
 * millimetre, because stored page sizes may come back slightly rounded.
 */
#include "layout/FormPaper.h"

#include <QFileInfo>
#include <QPagedPaintDevice>

using namespace Qt::StringLiterals;

std::optional<FormPaper> factoryFormPaper(const QString &layoutFileName)
{
    // The folder is dropped and the rest compared exactly, including upper and lower case, so a
    // renamed copy of a form has no known paper.
    const QString name = QFileInfo(layoutFileName).fileName();
    // Every form is a page as the printer feeds it, upright and never turned: the width across
    // the printer, the length along the feed. A continuous waybill is 241.3 mm wide and advances
    // 114.3 mm per slip, which a page sent turned (114.3 wide, 241.3 long) would make a whole
    // 241.3 mm; the payment-in slip goes in with its long side first as well. ExactMatch keeps
    // Qt from snapping a form to the nearest standard size (the waybill would become an envelope).
    if (name == u"払込取扱票.sle") {
        return FormPaper{
            QPageSize(QSizeF(180, 114), QPageSize::Millimeter, u"払込取扱票"_s, QPageSize::ExactMatch),
            QPageLayout::Portrait};
    }
    if (name == u"miroha.sle" || name == u"dokari.sle" || name == u"tegiru.sle" || name == u"d_tegiru.sle" ||
        name == u"wanoke.sle") {
        return FormPaper{QPageSize(QSizeF(241.3, 114.3), QPageSize::Millimeter, u"送り状 9.5x4.5in"_s,
                                   QPageSize::ExactMatch),
                         QPageLayout::Portrait};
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
    // One file name stands for each distinct paper. Each name must be one factoryFormPaper knows,
    // since its result is dereferenced unchecked; a new paper needs a name here too.
    for (const QString &name : {u"払込取扱票.sle"_s, u"miroha.sle"_s, u"tegiru2.sle"_s})
        papers.append(*factoryFormPaper(name));
    return papers;
}

namespace {

QPageLayout formPageLayout(const FormPaper &paper)
{
    // Zero margins let the layout draw up to the edge of the sheet.
    return QPageLayout(paper.pageSize, paper.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPageLayout::Orientation layoutOrientation(int landscapeFlag)
{
    // Only 1 means landscape; any other number in a layout header gives portrait.
    return landscapeFlag == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

bool applyFormPaper(QPagedPaintDevice &printer, const QString &layoutFileName)
{
    const std::optional<FormPaper> paper = factoryFormPaper(layoutFileName);
    if (!paper)
        return false;
    // Size, orientation and margins are replaced together, so nothing of the previous page setup
    // is mixed with the form's paper.
    printer.setPageLayout(formPageLayout(*paper));
    return true;
}

bool applyFormPaper(QPageLayout &page, const QString &layoutFileName)
{
    const std::optional<FormPaper> paper = factoryFormPaper(layoutFileName);
    if (!paper)
        return false;
    page = formPageLayout(*paper);
    return true;
}

void preparePrinterForLayout(QPagedPaintDevice &printer, const QString &layoutFileName, int landscapeFlag)
{
    // For a layout that is no factory form only the orientation changes; the paper size already
    // set is kept.
    if (!applyFormPaper(printer, layoutFileName))
        printer.setPageOrientation(layoutOrientation(landscapeFlag));
}

void preparePageForLayout(QPageLayout &page, const QString &layoutFileName, int landscapeFlag)
{
    if (!applyFormPaper(page, layoutFileName))
        page.setOrientation(layoutOrientation(landscapeFlag));
}

bool isFormPaper(const QPageLayout &page, const QString &layoutFileName)
{
    const std::optional<FormPaper> paper = factoryFormPaper(layoutFileName);
    if (!paper)
        return true;
    // These sizes ignore the orientation, which is why it is compared separately. Rounding tenths
    // makes 241.3 and 241.34 equal, as both give 2413.
    const QSizeF a = page.pageSize().size(QPageSize::Millimeter);
    const QSizeF b = paper->pageSize.size(QPageSize::Millimeter);
    return page.orientation() == paper->orientation && qRound(a.width() * 10) == qRound(b.width() * 10) &&
           qRound(a.height() * 10) == qRound(b.height() * 10);
}

QString paperCaption(const QPageSize &size, QPageLayout::Orientation orientation)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Five significant digits print 241.3 as it is and 210 without decimals.
    return u"%1 (%2 x %3 mm %4)"_s.arg(size.name(), QString::number(mm.width(), 'g', 5),
                                       QString::number(mm.height(), 'g', 5),
                                       orientation == QPageLayout::Landscape ? u"横"_s : u"縦"_s);
}

bool isFormPaperTurned(const QPageLayout &page, const QString &layoutFileName)
{
    const std::optional<FormPaper> paper = factoryFormPaper(layoutFileName);
    // A page that already matches is ruled out first, since its full rectangle would equal the
    // form's as well.
    if (!paper || isFormPaper(page, layoutFileName))
        return false;
    const QPageLayout form(paper->pageSize, paper->orientation, QMarginsF());
    // Unlike the plain page size, the full rectangle has the orientation applied. A 114.3 x 241.3
    // page set to landscape gives 241.3 x 114.3, the same as the upright waybill, and so is
    // reported as turned.
    const QSizeF a = page.fullRect(QPageLayout::Millimeter).size();
    const QSizeF b = form.fullRect(QPageLayout::Millimeter).size();
    return qRound(a.width() * 10) == qRound(b.width() * 10) &&
           qRound(a.height() * 10) == qRound(b.height() * 10);
}
