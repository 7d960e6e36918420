#pragma once

#include <QString>

class QPainter;

// Where printed slips go: one print job at a time, pages drawn through painter(). Printing
// talks to this and not to QPrinter, so a run that fails half-way can be tested.
class SlipPageSink
{
public:
    virtual ~SlipPageSink() = default;

    // Starts a job; its first page is ready to draw. False with a reason when the job cannot
    // start (no printer, an output file that cannot be written).
    virtual bool beginJob(QString *error) = 0;
    // The painter of the current page, valid between beginJob and endJob.
    virtual QPainter *painter() = 0;
    // Hands the current page to the job and starts the next one. False when the job failed.
    virtual bool newPage(QString *error) = 0;
    // Hands the last page to the job and ends it. False when the job failed; the job is over
    // either way.
    virtual bool endJob(QString *error) = 0;
    // Ends a job after a failed page: the pages handed over before stay in it (on paper they
    // print). A file output may throw the whole job away instead.
    virtual void endFailedJob() { endJob(nullptr); }
    // True when the pages of a run that fails later stay in the job (paper); false when the
    // whole job is thrown away then (a file that appears only complete).
    virtual bool keepsPagesOfFailedRun() const { return true; }
    // Resolution of the pages, dots per inch.
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    // True when the job's pages land in a file instead of on paper: copies of one slip then
    // go into one job, since each job would replace the file.
    virtual bool outputsToFile() const { return false; }
};
