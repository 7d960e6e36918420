#pragma once

#include "base/OutputFile.h"
#include "slip/SlipPageSink.h"

#include <QPageLayout>
#include <QPainter>

#include <memory>

class QPdfWriter;

// Pages into one PDF file for the command line. The file appears only when the job ended
// well: it is written beside its final name and put in place at the end (OutputFile), so a
// failed run never leaves a partial PDF behind and never replaces an older file with one.
class PdfFilePageSink : public SlipPageSink
{
public:
    PdfFilePageSink(const SystemPath &path, const QPageLayout &layout, int dpi);
    ~PdfFilePageSink() override;

    bool beginJob(QString *error) override;
    QPainter *painter() override { return &m_painter; }
    bool newPage(QString *error) override;
    bool endJob(QString *error) override;
    // A run that failed leaves no file: the earlier pages are thrown away with the rest.
    void endFailedJob() override;
    bool keepsPagesOfFailedRun() const override { return false; }
    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    bool outputsToFile() const override { return true; }

    // The finished file is put in place by publish() instead of at the end of the job, so a
    // caller can record the run first; a sink that goes away unpublished leaves no file.
    void deferPublish() { m_deferPublish = true; }
    bool publish(QString *error);
    // The finished file's identity before publish() (OutputFile::identity).
    QString fileIdentity() const { return m_file.identity(); }

private:
    QString failure(const QString &reason) const;

    SystemPath m_path;
    QPageLayout m_layout;
    int m_dpi;
    OutputFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_deferPublish = false;
};
