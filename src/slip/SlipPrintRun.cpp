/*
 * Prints composed slips through a SlipPageSink, either one slip in copies or a list of recipients
 * in one job. Both runs first call the drawer without a painter to learn whether the layout can be
 * drawn, then begin a job if none is open, draw with the sink's painter and hand the page over.
 * pagesDone counts a page only once it is handed over. The first failure ends the run and is
 * described in the Result.
 */
#include "slip/SlipPrintRun.h"

#include "layout/StyleSheet.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"
#include "settings/MainOptions.h"
#include "slip/SlipComposer.h"
#include "slip/SlipPageSink.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

SlipPrintRun::Drawer SlipPrintRun::rendererDrawer(StyleRenderer &renderer,
                                                  std::function<RenderOptions()> printerOptions)
{
    // The drawer keeps a reference to renderer, which must outlive it, and asks printerOptions
    // anew on each call.
    return [&renderer, printerOptions = std::move(printerOptions)](QPainter *painter, const StyleSheet &sheet,
                                                                   int dpiX, int dpiY) {
        RenderOptions options = printerOptions();
        options.dpiX = dpiX;
        options.dpiY = dpiY;
        const auto failure =
            painter ? renderer.styleDraw(*painter, sheet, options) : renderer.styleCheck(sheet, options);
        return failure ? failure->message() : QString();
    };
}

SlipPrintRun::Drawer SlipPrintRun::alignmentDrawer(StyleRenderer &renderer, AlignmentSource source)
{
    return [&renderer, source = std::move(source)](QPainter *painter, const StyleSheet &sheet, int dpiX,
                                                   int dpiY) {
        RenderOptions options = source.printerOptions();
        options.dpiX = dpiX;
        options.dpiY = dpiY;
        // The samples go into a separate sheet, so the composed slip keeps its empty items.
        const StyleSheet page = AlignmentTestPage::withSamples(sheet, source.sampleFor);
        if (!painter) {
            const auto failure = renderer.styleCheck(page, options);
            return failure ? failure->message() : QString();
        }
        const auto failure = renderer.styleDraw(*painter, page, options);
        if (failure)
            return failure->message();
        AlignmentTestPage::drawMarks(*painter, options, source.paper(),
                                     AlignmentTestPage::title(source.printerName(), options));
        return QString();
    };
}

int SlipPrintRun::copiesOf(double copies)
{
    // Written as a negation so that NaN also gives 0. Large values are capped before the cast,
    // since converting a double outside the range of int is undefined; 2.9 gives 2.
    if (!(copies > 0))
        return 0;
    return copies >= 1e6 ? 1000000 : int(std::floor(copies));
}

SlipPrintRun::Result SlipPrintRun::printSlips(SlipComposer &composer, SlipPageSink &sink, const Drawer &draw,
                                              int copies, const std::function<void()> &onPrinted)
{
    Result result;
    if (copies <= 0) {
        if (onPrinted)
            onPrinted();
        return result;
    }
    // Every copy is the same slip: one check before the first job decides for all of them.
    const QString problem = draw(nullptr, composer.styleSheet(), sink.dpiX(), sink.dpiY());
    if (!problem.isEmpty()) {
        result.ok = false;
        result.failedIndex = 0;
        result.error = problem;
        return result;
    }
    const bool oneJob = sink.outputsToFile();
    for (int copy = 0; copy < copies; ++copy) {
        QString error;
        // For a file, three copies make one job: beginJob at copy 0, newPage after copies 0 and 1,
        // endJob after copy 2. On paper each copy begins and ends its own job.
        const bool begin = !oneJob || copy == 0;
        if (begin && !sink.beginJob(&error)) {
            result.ok = false;
            result.failedIndex = copy;
            result.error = error;
            break;
        }
        result.jobStarted = true;
        const QString drawError = draw(sink.painter(), composer.styleSheet(), sink.dpiX(), sink.dpiY());
        const bool end = !oneJob || copy == copies - 1;
        const bool handed = drawError.isEmpty() && (end ? sink.endJob(&error) : sink.newPage(&error));
        if (!handed) {
            // When endJob itself failed, the job is already over and must not be ended twice;
            // after a drawing error or a failed newPage it is still open.
            if (!end || !drawError.isEmpty())
                sink.endFailedJob();
            if (!drawError.isEmpty())
                error = drawError;
            result.ok = false;
            result.failedIndex = copy;
            result.error = error;
            break;
        }
        ++result.pagesDone;
        if (result.pagesDone == 1 && onPrinted)
            onPrinted();
    }
    return result;
}

SlipPrintRun::Result SlipPrintRun::printSelected(SlipComposer &composer, const QStringList &ids,
                                                 SlipPageSink &sink, const Drawer &draw,
                                                 const PageDone &onPage, const Progress &progress)
{
    Result result;
    const qint64 start = sequenceNumberOf(composer.controls().sequenceStart).value_or(0);
    composer.setSequenceNumber(start);
    if (ids.isEmpty())
        return result;

    // A drawn page is handed to the job only when the next slip has been checked (newPage) or
    // the run ends (endJob), so no page is ever started for a slip that cannot be drawn.
    SlipValues drawnValues;
    bool pageOpen = false;
    auto fail = [&](int index, const QString &error) {
        // Composing has already used up numbers for slips that were not printed, so the number is
        // set back: start 5 with two pages done gives 7, though composing the third slip had moved
        // it to 8.
        composer.setSequenceNumber(start + result.pagesDone);
        result.ok = false;
        result.failedIndex = index;
        result.failedId = ids.at(index);
        result.error = error;
        return result;
    };
    auto handOver = [&](bool last, QString *error) {
        const bool handed = last ? sink.endJob(error) : sink.newPage(error);
        if (!handed)
            return false;
        ++result.pagesDone;
        // The composer may already hold the next slip here, so the values saved when this page was
        // drawn are passed.
        if (onPage)
            onPage(result.pagesDone - 1, drawnValues);
        return true;
    };

    const SlipComposer::DatabasesKeptOpen keptOpen(composer);
    for (int index = 0; index < ids.size(); ++index) {
        if (progress && !progress(index, int(ids.size()))) {
            result.cancelled = true;
            // With no page drawn there is no job to end; otherwise the code after the loop hands
            // over the open page and ends the job.
            if (!pageOpen)
                return result;
            break;
        }
        composer.compose(ids.at(index), SlipComposer::Source::Recipient);
        // Advanced only after compose has put the current number on the slip.
        composer.setSequenceNumber(composer.sequenceNumber() + 1);
        QString error = draw(nullptr, composer.styleSheet(), sink.dpiX(), sink.dpiY());
        if (!error.isEmpty()) {
            // The pages before this slip go out whole; this one is never started.
            QString endError;
            if (pageOpen && sink.keepsPagesOfFailedRun()) {
                // The page handed over here belongs to the slip before, so a failure is reported
                // for index - 1.
                if (!handOver(true, &endError))
                    return fail(index - 1, endError);
            } else if (pageOpen) {
                sink.endFailedJob();
            }
            return fail(index, error);
        }
        if (!pageOpen) {
            if (!sink.beginJob(&error))
                return fail(index, error);
            result.jobStarted = true;
        } else if (!handOver(false, &error)) {
            sink.endFailedJob();
            return fail(index - 1, error);
        }
        pageOpen = true;
        error = draw(sink.painter(), composer.styleSheet(), sink.dpiX(), sink.dpiY());
        if (!error.isEmpty()) {
            sink.endFailedJob();
            return fail(index, error);
        }
        drawnValues = composer.values();
    }
    QString error;
    // pagesDone is also the index of the page still open: with four pages drawn and three handed
    // over, a failing endJob names index 3.
    if (!handOver(true, &error))
        return fail(result.pagesDone, error);
    return result;
}

QString SlipPrintRun::failureMessage(const Result &result, const QString &recipientName)
{
    const QString who = recipientName.isEmpty() ? u"ID %1"_s.arg(result.failedId)
                                                : u"ID %1 %2"_s.arg(result.failedId, recipientName);
    // One arg call fills all four places, so a "%1" inside a name or an error text is not
    // replaced. failedIndex counts from 0, the message from 1.
    return u"%1件目(%2)の印刷に失敗しました。印刷されたのはその前の%3件です。\n%4"_s.arg(
        QString::number(result.failedIndex + 1), who, QString::number(result.pagesDone), result.error);
}

QString SlipPrintRun::emptySelectionMessage(const QString &recipientCaption)
{
    return recipientCaption + u"リストで印刷したいデータにチェックを入れてください"_s;
}
