#pragma once

#include "layout/render/AlignmentTestPage.h"
#include "slip/SlipValues.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class SlipComposer;
class SlipPageSink;
class StyleRenderer;
class StyleSheet;
struct RenderOptions;

// The two print runs over a page sink: the slip shown, in copies, and the continuous run over
// the checked recipients in one job. The same render pass as the preview draws every page.
// History and messages belong to the caller, through the callbacks and the result.
class SlipPrintRun
{
public:
    // Draws the composed layout on a page at the page's resolution (the preview's render pass).
    // Returns an empty text, or why the layout could not be drawn; that slip then counts as
    // failed and the run ends. With no painter it only finds out whether the layout can be
    // drawn completely: every slip is checked so before its page is started.
    using Drawer = std::function<QString(QPainter *painter, const StyleSheet &sheet, int dpiX, int dpiY)>;
    // Called once a slip's page is in the job (handed over to it, not merely drawn).
    using PageDone = std::function<void(int index, const SlipValues &values)>;
    // Called before each slip of a continuous run is composed. False stops the run there: the
    // pages before go out whole and are recorded, this slip and the later ones are not printed.
    using Progress = std::function<bool(int index, int count)>;

    struct Result
    {
        bool ok = true;
        bool jobStarted = false;
        int pagesDone = 0;      // pages that went into the job(s)
        int failedIndex = -1;   // 0-based index of the slip that failed, -1 when none did
        bool cancelled = false; // the progress callback stopped the run; ok stays true
        QString failedId;       // its recipient id (continuous run)
        QString error;          // one line in Japanese
    };

    // The drawer of every printer page: the render pass with the printer's render options as
    // printerOptions gives them when the page is drawn, at the page's resolution.
    static Drawer rendererDrawer(StyleRenderer &renderer, std::function<RenderOptions()> printerOptions);

    // What the alignment test page is drawn from, read when the page is drawn: the printer's
    // render options (calibration included), its paper, its name, and the sample text of an
    // item the slip left empty.
    struct AlignmentSource
    {
        std::function<RenderOptions()> printerOptions;
        std::function<AlignmentTestPage::Paper()> paper;
        std::function<QString()> printerName;
        std::function<QString(int dataNumber)> sampleFor;
    };
    // The drawer of the alignment test page: the slip's items (samples where empty), then the
    // ruler, the crosshairs and the title, all through the printer's calibration.
    static Drawer alignmentDrawer(StyleRenderer &renderer, AlignmentSource source);

    // The whole part of a copies value; below 0 counts as 0.
    static int copiesOf(double copies);

    // Single-sheet printing of the slip composed last: one job of one page per copy (copies of
    // a file output go into one job instead, so the file holds them all). Nothing is printed
    // for 0 copies. onPrinted runs once when at least the first copy went into a job, or when
    // there were no copies at all (the command still counts as printed).
    static Result printSlips(SlipComposer &composer, SlipPageSink &sink, const Drawer &draw, int copies,
                             const std::function<void()> &onPrinted = {});

    // Continuous printing: the sequence number starts at the sequence start box (0 when it is
    // not a number), each id is composed in recipient mode, checked, drawn, and handed to one
    // job. A slip whose layout cannot be drawn completely is found before its page is started:
    // the pages before it go out and are recorded, it never reaches the paper. onPage runs for
    // each page that went into the job. When the job fails, it is ended, the result names the
    // failed slip, and later slips are not composed. The composer's sequence number afterwards
    // is the next free one.
    static Result printSelected(SlipComposer &composer, const QStringList &ids, SlipPageSink &sink,
                                const Drawer &draw, const PageDone &onPage = {},
                                const Progress &progress = {});

    // The message after a failed continuous run: which slip failed and how many went out.
    static QString failureMessage(const Result &result, const QString &recipientName);
    // The message for an empty selection: the recipient panel's caption followed directly by
    // the request to check recipients.
    static QString emptySelectionMessage(const QString &recipientCaption);
};
